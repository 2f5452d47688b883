// The temporary directory.
//
// The directory is under the user's private root, so the fixed file names
// the source uses there are the user's own. Its name keeps its case: a
// case-changed path would name another directory on Linux.
#include "temp_path.h"

#include "win/errors.h"
#include "win/files.h"

std::string MakeTempPath(double* freeKilobytes) {
  char buffer[MAX_PATH] = {};
  DWORD n = GetTempPathA(sizeof buffer, buffer);
  std::string path = n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string("C:\\TEMP\\");
  if (path.back() != '\\') path += '\\';
  if (freeKilobytes) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    *freeKilobytes = -1;
    if (GetDiskFreeSpaceA(path.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
      *freeKilobytes = static_cast<double>(bytesPerSector) * sectorsPerCluster * freeClusters / 1024.0;
  }
  return path;
}

bool ReplaceTempFile(const char* name, const std::function<bool(const char* temporary)>& fill) {
  const std::string dir = MakeTempPath();
  char temporary[MAX_PATH];
  // GetTempFileNameA creates the new file exclusively, so nothing that
  // stood at its name is written through; its prefix is the start of the
  // file's own name.
  const std::string prefix = std::string(name).substr(0, 3);
  if (!GetTempFileNameA(dir.c_str(), prefix.c_str(), 0, temporary)) return false;
  bool ok = fill(temporary) && MoveFileExA(temporary, (dir + name).c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) {
    const DWORD error = GetLastError();
    DeleteFileA(temporary);
    SetLastError(error);
  }
  return ok;
}
