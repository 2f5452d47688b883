// The environment as the system sees it: the Linux environment of the
// process (so that started programs inherit it), with names found without
// regard to case, and with the Windows variables the system reads:
//  - TEMP and TMP always hold a Windows path: a Linux value that is one
//    ("D:\\SCRATCH") is kept, any other (such as "/tmp") reads as the
//    temporary folder;
//  - windir reads as "C:\\WINDOWS" unless set.
#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "file_object.h"
#include "win/errors.h"

extern char** environ;

namespace mfp {
namespace {

std::mutex g_envMutex;

constexpr const char* kDefaultTemp = "C:\\TEMP";

bool IsWindowsPathValue(const char* v) {
  return v && isalpha(static_cast<unsigned char>(v[0])) && v[1] == ':' && (v[2] == '\\' || v[2] == '/');
}

// The Linux variable of that name without regard to case, the exact name
// first. Called with g_envMutex held.
const char* FindLinux(const char* name, std::string* actualName = nullptr) {
  if (const char* v = getenv(name)) {
    if (actualName) *actualName = name;
    return v;
  }
  size_t n = strlen(name);
  for (char** e = environ; e && *e; ++e) {
    if (strncasecmp(*e, name, n) == 0 && (*e)[n] == '=') {
      if (actualName) actualName->assign(*e, n);
      return *e + n + 1;
    }
  }
  return nullptr;
}

std::string TempFolderLocked() {
  for (const char* name : {"TMP", "TEMP"}) {
    const char* v = FindLinux(name);
    std::string norm;
    if (IsWindowsPathValue(v) && NormalizeWindowsPath(v, norm) && norm.size() < MAX_PATH - 14) return norm;
  }
  return kDefaultTemp;
}

bool LookupLocked(const char* name, std::string& value) {
  const char* v = FindLinux(name);
  if (strcasecmp(name, "TEMP") == 0 || strcasecmp(name, "TMP") == 0) {
    value = IsWindowsPathValue(v) ? v : TempFolderLocked();
    return true;
  }
  if (strcasecmp(name, "windir") == 0 && !v) {
    value = "C:\\WINDOWS";
    return true;
  }
  if (!v) return false;
  value = v;
  return true;
}

bool IsWindowsVariable(const char* entry) {
  for (const char* name : {"TEMP=", "TMP=", "windir="})
    if (strncasecmp(entry, name, strlen(name)) == 0) return true;
  return false;
}

}  // namespace

std::string TempFolder() {
  std::lock_guard<std::mutex> lock(g_envMutex);
  return TempFolderLocked();
}

}  // namespace mfp

extern "C" DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
  if (!lpName || !*lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string value;
  {
    std::lock_guard<std::mutex> lock(mfp::g_envMutex);
    if (!mfp::LookupLocked(lpName, value)) {
      if (lpBuffer && nSize) lpBuffer[0] = '\0';
      SetLastError(ERROR_ENVVAR_NOT_FOUND);
      return 0;
    }
  }
  return mfp::CopyOut(value, lpBuffer, nSize);
}

extern "C" BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue) {
  if (!lpName || !*lpName || strchr(lpName, '=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(mfp::g_envMutex);
  std::string actual;
  while (mfp::FindLinux(lpName, &actual)) unsetenv(actual.c_str());  // every case of the name
  if (lpValue && setenv(lpName, lpValue, 1) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

// The 16-bit environment block: "NAME=value" strings, each ending in a NUL,
// the block ending in an empty one. It lives at one fixed place, at most
// 32 KB as a DOS environment; it is rebuilt on each call, the Windows
// variables first, then the others as far as they fit.
extern "C" LPSTR GetDOSEnvironment(void) {
  static char block[32 * 1024];
  std::lock_guard<std::mutex> lock(mfp::g_envMutex);
  size_t used = 0;
  auto add = [&](const std::string& entry) {
    if (used + entry.size() + 2 > sizeof block) return;  // room for its NUL and the final one
    memcpy(block + used, entry.c_str(), entry.size() + 1);
    used += entry.size() + 1;
  };
  for (const char* name : {"TEMP", "TMP", "windir"}) {
    std::string value;
    mfp::LookupLocked(name, value);
    add(std::string(name) + "=" + value);
  }
  for (char** e = environ; e && *e; ++e)
    if (strchr(*e, '=') && !mfp::IsWindowsVariable(*e)) add(*e);
  block[used] = '\0';
  return block;
}
