// The LPR spool file in <Windows>\SPOOL\PRINTERS, and the sweep of those
// that ended processes left.
#include "spool_file.h"

#include "trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/system.h"

namespace tcpmon {
namespace {

// The whole range a file can have: the spool file's lock.
constexpr DWORD kAll = 0xFFFFFFFF;

// An empty file may be one whose creator has not locked it yet.
constexpr ULONGLONG kEmptyFileGrace = 60ULL * 10000000ULL;  // one minute in file-time units

ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// Deletes one file of the sweep when no handle holds its lock.
bool DeleteWhenLeft(const std::string& path, const WIN32_FIND_DATAA& found, ULONGLONG now) {
  const bool empty = found.nFileSizeHigh == 0 && found.nFileSizeLow == 0;
  if (empty && now - Ticks(found.ftLastWriteTime) < kEmptyFileGrace) return false;
  // A shared lock is refused while a job's handle holds its exclusive one,
  // in this process or another.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED at{};
  bool left = LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, kAll, kAll, &at);
  bool deleted = left && DeleteFileA(path.c_str());
  CloseHandle(h);
  return deleted;
}

}  // namespace

bool LprSpoolFolder(std::string& folder) {
  char dir[MAX_PATH];
  UINT n = GetWindowsDirectoryA(dir, sizeof dir);
  if (n == 0 || n >= sizeof dir - 20) return false;
  folder = dir;
  if (folder.back() != '\\') folder += '\\';
  folder += "SPOOL";
  CreateDirectoryA(folder.c_str(), nullptr);  // the folders may not exist yet
  folder += "\\PRINTERS";
  CreateDirectoryA(folder.c_str(), nullptr);
  return true;
}

int SweepLeftSpoolFiles(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\LPR*.TMP").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  int deleted = 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string path = folder + "\\" + found.cFileName;
    if (DeleteWhenLeft(path, found, Ticks(now))) {
      Trace("removed %s, left by a print that ended before sending it", path.c_str());
      ++deleted;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return deleted;
}

bool SpoolFile::Create() {
  Discard();
  std::string folder;
  if (!LprSpoolFolder(folder)) return false;
  SweepLeftSpoolFiles(folder);
  char name[MAX_PATH];
  if (GetTempFileNameA(folder.c_str(), "LPR", 0, name) == 0) return false;
  path_ = name;
  // The file GetTempFileName made is new and empty: opened as it is, not
  // cut again, since a file cut to nothing is written to disk when closed
  // (ext4), which the spool file never needs.
  handle_ = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  OVERLAPPED at{};
  if (handle_ == INVALID_HANDLE_VALUE || !LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, kAll, kAll, &at)) {
    DWORD error = GetLastError();
    if (handle_ == INVALID_HANDLE_VALUE) handle_ = nullptr;
    Discard();
    SetLastError(error);
    return false;
  }
  return true;
}

bool SpoolFile::Append(const void* data, DWORD size) {
  if (!handle_) return false;
  const BYTE* p = static_cast<const BYTE*>(data);
  const DWORD total = size;
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(handle_, p, size, &done, nullptr) || done == 0) {
      // The caller is told nothing was taken, so nothing may stay: a retry
      // of the same bytes would otherwise spool them twice.
      DWORD error = GetLastError();
      LONG high = static_cast<LONG>(committed_ >> 32);
      SetFilePointer(handle_, static_cast<LONG>(committed_ & 0xFFFFFFFF), &high, FILE_BEGIN);
      SetEndOfFile(handle_);
      SetLastError(error);
      return false;
    }
    p += done;
    size -= done;
  }
  committed_ += total;
  return true;
}

bool SpoolFile::Rewind(ULONGLONG& size) {
  if (!handle_) return false;
  LONG high = 0;
  if (SetFilePointer(handle_, 0, &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
    return false;
  DWORD highSize = 0;
  DWORD low = GetFileSize(handle_, &highSize);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
  size = (static_cast<ULONGLONG>(highSize) << 32) | low;
  return true;
}

void SpoolFile::Discard() {
  if (handle_) CloseHandle(handle_);
  handle_ = nullptr;
  if (!path_.empty()) DeleteFileA(path_.c_str());
  path_.clear();
  committed_ = 0;
}

}  // namespace tcpmon
