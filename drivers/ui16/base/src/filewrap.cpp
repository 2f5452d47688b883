// Win32-style file functions of the user-interface DLL over the 16-bit run
// time.
#include "ui16/filewrap.h"

namespace ui16 {

namespace {

const DWORD kPiece = 0x7FFF;
const int kShare = OF_SHARE_DENY_NONE;

}  // namespace

HFILE OpenFile16(LPCSTR path, DWORD access, DWORD, LPVOID, DWORD creation, DWORD, HANDLE) {
  HFILE h = HFILE_ERROR;
  if (access == kReadAccess && creation == kOpenExisting) {
    h = _lopen(path, OF_READ | kShare);
  } else if (access == kWriteAccess && creation == kCreateAlways) {
    h = _lcreat(path, ATTR_NORMAL);
  } else if (access == kWriteAccess && creation == kOpenExisting) {
    HFILE created = _lcreat(path, ATTR_NORMAL);
    if (created != HFILE_ERROR) {
      _lclose(created);
      h = _lopen(path, OF_READWRITE | kShare);
    }
  }
  return h == 0 ? HFILE_ERROR : h;
}

BOOL ReadFile16(HFILE file, LPVOID buffer, DWORD count, LPDWORD done, LPVOID) {
  BYTE* p = static_cast<BYTE*>(buffer);
  DWORD total = 0;
  while (total < count) {
    const DWORD want = count - total < kPiece ? count - total : kPiece;
    const UINT got = _lread(file, p + total, want);
    if (got == UINT(HFILE_ERROR) || got == 0) break;
    total += got;
  }
  if (done != nullptr) *done = total;
  return total == count;
}

BOOL WriteFile16(HFILE file, LPCVOID buffer, DWORD count, LPDWORD done, LPVOID) {
  const char* p = static_cast<const char*>(buffer);
  DWORD total = 0;
  // Never a write of 0 bytes: for the run time that cuts the file there.
  while (total < count) {
    const DWORD want = count - total < kPiece ? count - total : kPiece;
    const UINT put = _lwrite(file, p + total, want);
    if (put == UINT(HFILE_ERROR) || put == 0) break;
    total += put;
  }
  if (done != nullptr) *done = total;
  return total == count;
}

DWORD SeekFile16(HFILE file, LONG distance, LPLONG, DWORD method) {
  if (method > 2) return DWORD(_llseek(file, 0, 1));
  return DWORD(_llseek(file, distance, int(method)));
}

DWORD FileSize16(HFILE file, LPDWORD) {
  const LONG here = _llseek(file, 0, 1);
  if (here < 0) return DWORD(-1);
  const LONG length = _llseek(file, 0, 2);
  _llseek(file, here, 0);
  return length <= 0 ? DWORD(-1) : DWORD(length);
}

HFILE CloseFile16(HFILE file) { return _lclose(file); }

}  // namespace ui16
