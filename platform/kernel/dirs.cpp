// Folders: full names, the current folder, the Windows and system folders,
// free disk space.
#include <fcntl.h>
#include <sys/statvfs.h>

#include <cerrno>

#include <cstring>

#include "file_object.h"
#include "win/errors.h"
#include "win/root_files.h"

namespace mfp {
namespace {

constexpr const char* kWindowsDirectory = "C:\\WINDOWS";
constexpr const char* kSystemDirectory = "C:\\WINDOWS\\SYSTEM";

// Answers a fixed folder, creating it under the root on first use.
UINT FixedFolder(const char* folder, LPSTR buffer, UINT size) {
  std::string linuxPath;
  if (MapPath(folder, linuxPath)) MakeDirs(linuxPath);
  return CopyOut(folder, buffer, size);
}

}  // namespace
}  // namespace mfp

extern "C" DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  if (lpFilePart) *lpFilePart = nullptr;
  std::string full;
  if (!mfp::NormalizeWindowsPath(lpFileName, full)) return 0;
  // A trailing separator stays, and then there is no file part.
  size_t n = strlen(lpFileName);
  bool endsInSeparator = lpFileName[n - 1] == '\\' || lpFileName[n - 1] == '/';
  if (endsInSeparator && full.back() != '\\') full += '\\';
  DWORD answer = mfp::CopyOut(full, lpBuffer, nBufferLength);
  if (answer < nBufferLength && lpFilePart && !endsInSeparator) {
    size_t slash = full.rfind('\\');
    if (slash != std::string::npos && slash + 1 < full.size()) *lpFilePart = lpBuffer + slash + 1;
  }
  return answer;
}

extern "C" DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  return mfp::CopyOut(mfp::CurrentDirectory(), lpBuffer, nBufferLength);
}

extern "C" BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  return mfp::SetCurrentDirectoryPath(lpPathName) ? TRUE : FALSE;
}

extern "C" UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return mfp::FixedFolder(mfp::kWindowsDirectory, lpBuffer, uSize);
}

extern "C" UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return mfp::FixedFolder(mfp::kSystemDirectory, lpBuffer, uSize);
}

// Sizes in 512-byte sectors grouped in clusters; the cluster grows until the
// cluster counts fit in 32 bits, so that their product stays right.
extern "C" BOOL GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                                  LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters) {
  std::string windowsPath, linuxPath;
  if (!mfp::MapFilePath(lpRootPathName ? lpRootPathName : "\\", windowsPath, linuxPath)) return FALSE;
  mfp::UniqueFd folder(mfp::OpenBeneath(linuxPath, O_PATH | O_DIRECTORY));
  struct statvfs vfs;
  if (!folder || fstatvfs(folder.get(), &vfs) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) SetLastError(ERROR_PATH_NOT_FOUND);
    else mfp::FailFromErrno();
    return FALSE;
  }
  const uint64_t sector = 512;
  uint64_t cluster = vfs.f_frsize > sector ? vfs.f_frsize : sector;
  uint64_t freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  uint64_t totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  while (totalBytes / cluster > 0xFFFFFFFFULL) cluster *= 2;
  if (lpSectorsPerCluster) *lpSectorsPerCluster = static_cast<DWORD>(cluster / sector);
  if (lpBytesPerSector) *lpBytesPerSector = static_cast<DWORD>(sector);
  if (lpNumberOfFreeClusters) *lpNumberOfFreeClusters = static_cast<DWORD>(freeBytes / cluster);
  if (lpTotalNumberOfClusters) *lpTotalNumberOfClusters = static_cast<DWORD>(totalBytes / cluster);
  return TRUE;
}
