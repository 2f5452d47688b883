// The temporary directory.
//
// The directory is under the user's private root, so the fixed file names
// the source uses there are the user's own. Its name keeps its case: a
// case-changed path would name another directory on Linux.
#include "temp_path.h"

#include "win/files.h"

std::string MakeTempPath(double* freeKilobytes) {
  char buffer[MAX_PATH] = {};
  DWORD n = GetTempPathA(sizeof buffer, buffer);
  std::string path = n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string("C:\\TEMP\\");
  if (path.back() != '\\') path += '\\';
  if (freeKilobytes) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    *freeKilobytes = 0;
    if (GetDiskFreeSpaceA(path.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
      *freeKilobytes = static_cast<double>(bytesPerSector) * sectorsPerCluster * freeClusters / 1024.0;
  }
  return path;
}
