// Communications-device calls: no handle of this platform is a line.
#include "win/comm.h"

#include "win/errors.h"
#include "win/kobject.h"

namespace {

BOOL NotALine(HANDLE handle) {
  if (mfp::LookupHandle(handle)) SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

}  // namespace

extern "C" {

BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat) {
  if (lpErrors) *lpErrors = 0;
  if (lpStat) *lpStat = COMSTAT{};
  return NotALine(hFile);
}

BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS) { return NotALine(hFile); }

BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS) { return NotALine(hFile); }

}  // extern "C"
