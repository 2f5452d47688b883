// Temporary folder and unique temporary file names.
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "file_object.h"
#include "win/errors.h"

namespace mfp {
namespace {

// Numbers for new temporary names: a per-process start, so that programs
// started together seldom try the same names, then counting up.
UINT NextUnique() {
  static std::atomic<unsigned> next{static_cast<unsigned>(getpid()) * 7919u ^ static_cast<unsigned>(time(nullptr))};
  UINT n;
  do n = next.fetch_add(1) & 0xFFFF;
  while (n == 0);
  return n;
}

}  // namespace
}  // namespace mfp

// The temporary folder with its final separator, created on first use.
extern "C" DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  std::string folder = mfp::TempFolder();
  std::string linuxPath;
  if (mfp::MapPath(folder.c_str(), linuxPath)) mfp::MakeDirs(linuxPath);
  if (folder.back() != '\\') folder += '\\';
  return mfp::CopyOut(folder, lpBuffer, nBufferLength);
}

// Makes "<path>\\<up to 3 letters of the prefix><number in hex>.TMP" in a
// buffer of MAX_PATH characters. With uUnique 0 a free number is found and
// the file is created empty, never over an existing one; else the name is
// only made. Answers the number used, 0 on failure.
extern "C" UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lpTempFileName[0] = '\0';
  std::string base = lpPathName;
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  if (lpPrefixString) base.append(lpPrefixString, strnlen(lpPrefixString, 3));
  auto nameFor = [&](UINT n) {
    char tail[16];
    snprintf(tail, sizeof tail, "%X.TMP", n);
    return base + tail;
  };
  auto answer = [&](const std::string& name, UINT n) -> UINT {
    memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return n;
  };
  if (nameFor(0xFFFF).size() >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  uUnique &= 0xFFFF;
  if (uUnique != 0) return answer(nameFor(uUnique), uUnique);

  DWORD attributes = GetFileAttributesA(*lpPathName ? lpPathName : ".");
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
    UINT n = mfp::NextUnique();
    std::string name = nameFor(n);
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      SetLastError(ERROR_SUCCESS);
      return answer(name, n);
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
