// The LPR spool file in <Windows>\SPOOL\PRINTERS.
#include "spool_file.h"

#include "win/errors.h"
#include "win/files.h"

namespace tcpmon {

bool SpoolFile::Create() {
  Discard();
  char dir[MAX_PATH];
  UINT n = GetWindowsDirectoryA(dir, sizeof dir);
  if (n == 0 || n >= sizeof dir - 20) return false;
  std::string folder = dir;
  if (folder.back() != '\\') folder += '\\';
  folder += "SPOOL";
  CreateDirectoryA(folder.c_str(), nullptr);  // the folders may not exist yet
  folder += "\\PRINTERS";
  CreateDirectoryA(folder.c_str(), nullptr);
  char name[MAX_PATH];
  if (GetTempFileNameA(folder.c_str(), "LPR", 0, name) == 0) return false;
  path_ = name;
  handle_ = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    handle_ = nullptr;
    DWORD error = GetLastError();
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

bool SpoolFile::Reopen(ULONGLONG& size) {
  if (handle_) CloseHandle(handle_);
  handle_ = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    handle_ = nullptr;
    return false;
  }
  DWORD high = 0;
  DWORD low = GetFileSize(handle_, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
  size = (static_cast<ULONGLONG>(high) << 32) | low;
  return true;
}

bool SpoolFile::Read(void* buffer, DWORD size, DWORD& got) {
  got = 0;
  return handle_ && ReadFile(handle_, buffer, size, &got, nullptr);
}

void SpoolFile::Discard() {
  if (handle_) CloseHandle(handle_);
  handle_ = nullptr;
  if (!path_.empty()) DeleteFileA(path_.c_str());
  path_.clear();
  committed_ = 0;
}

}  // namespace tcpmon
