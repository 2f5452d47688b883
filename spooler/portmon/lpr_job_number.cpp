// The LPR job counter under the root.
#include "lpr_job_number.h"

#include <string>

#include "spool_file.h"
#include "win/errors.h"
#include "win/files.h"

namespace tcpmon {
namespace {

constexpr DWORD kAll = 0xFFFFFFFF;

// The counter's text: the last number given, in decimal. Anything else
// (a damaged or foreign file) counts as none given yet.
unsigned LastNumber(const char* text, DWORD size) {
  if (size == 0 || size > 3) return 0;
  unsigned value = 0;
  for (DWORD i = 0; i < size; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

}  // namespace

bool NextLprJobNumber(unsigned& number) {
  std::string folder;
  if (!LprSpoolFolder(folder)) return false;
  HANDLE h = CreateFileA((folder + "\\LPRJOB.NUM").c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED at{};
  bool ok = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, kAll, kAll, &at);
  if (ok) {
    char text[8] = {};
    DWORD got = 0;
    ok = ReadFile(h, text, sizeof text, &got, nullptr);
    if (ok) {
      number = (LastNumber(text, got) + 1) % 1000;
      std::string next = std::to_string(number);
      DWORD written = 0;
      ok = SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 &&
           WriteFile(h, next.data(), static_cast<DWORD>(next.size()), &written, nullptr) &&
           written == next.size() && SetEndOfFile(h);
    }
  }
  DWORD error = GetLastError();
  CloseHandle(h);  // ends the lock
  if (!ok) SetLastError(error ? error : ERROR_WRITE_FAULT);
  return ok;
}

}  // namespace tcpmon
