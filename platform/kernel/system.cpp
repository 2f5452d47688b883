// Version, clocks, code pages and names.
#include "win/system.h"

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "file_object.h"
#include "win/errors.h"
#include "win/strings.h"

namespace {

constexpr DWORD kBuild = 950;  // the first release of Windows 4.0
// One tick is 100 ns. The rate must divide 1000000000 evenly, because QueryPerformanceCounter
// turns nanoseconds into ticks with an integer division.
constexpr LONGLONG kCounterHz = 10000000;

struct timespec Now(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return ts;
}

void FillSystemTime(const struct tm& tm, long nanoseconds, LPSYSTEMTIME st) {
  // struct tm counts years from 1900 and months from 0, so a year of 124 and a month of 0 become
  // 2024 and 1.
  st->wYear = static_cast<WORD>(tm.tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);  // 0 is Sunday on both sides
  st->wDay = static_cast<WORD>(tm.tm_mday);
  st->wHour = static_cast<WORD>(tm.tm_hour);
  st->wMinute = static_cast<WORD>(tm.tm_min);
  st->wSecond = static_cast<WORD>(std::min(tm.tm_sec, 59));  // no leap second in SYSTEMTIME
  st->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

// Copies a name for the two name queries; `countZero` says whether the
// stored count includes the terminating zero (GetUserName) or not.
BOOL DeliverName(const std::string& name, LPSTR buffer, LPDWORD size, bool countZero, DWORD shortError) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A null buffer is handled like a short one, so a caller can ask for the size first. That size
  // counts the zero for both queries: "ANNA" needs 5, while success stores 5 or 4, depending on
  // countZero.
  DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(shortError);
    return FALSE;
  }
  memcpy(buffer, name.c_str(), needed);
  *size = countZero ? needed : needed - 1;
  return TRUE;
}

}  // namespace

// The low byte 4 and the next byte 0 are the same 4.0 that GetVersionEx gives; the set top bit
// marks a system that is not NT.
extern "C" DWORD GetVersion(void) { return 0xC0000004; }

extern "C" BOOL GetVersionEx(LPOSVERSIONINFOA info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 4;
  info->dwMinorVersion = 0;
  // With build 950 (0x3B6) this is 0x040003B6, so a caller that wants the build alone must mask
  // off the high word.
  info->dwBuildNumber = (4u << 24) | kBuild;  // the 9x family repeats the version in the high word
  info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  return TRUE;
}

extern "C" DWORD GetTickCount(void) {
  struct timespec ts = Now(CLOCK_MONOTONIC);
  // The sum is made in 64 bits and then cut to 32, so the count wraps about every 49.7 days:
  // 5000000 s of uptime gives 705032704.
  return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000);
}

extern "C" void Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    sched_yield();
    return;
  }
  if (dwMilliseconds == INFINITE) {
    // pause returns once a signal handler has run; the loop makes the wait endless.
    for (;;) pause();
  }
  struct timespec ts;
  ts.tv_sec = dwMilliseconds / 1000;
  ts.tv_nsec = static_cast<long>(dwMilliseconds % 1000) * 1000000;
  // An interrupted nanosleep writes the time left into ts, so the next round sleeps only the rest
  // and signals do not restart the whole wait.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

extern "C" BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (!lpPerformanceCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct timespec ts = Now(CLOCK_MONOTONIC);
  // Each tick is 100 ns, so 3 s and 250 ns give 30000002.
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * kCounterHz + ts.tv_nsec / (1000000000 / kCounterHz);
  return TRUE;
}

extern "C" BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  lpFrequency->QuadPart = kCounterHz;
  return TRUE;
}

extern "C" void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  struct timespec ts = Now(CLOCK_REALTIME);
  struct tm tm;
  gmtime_r(&ts.tv_sec, &tm);
  FillSystemTime(tm, ts.tv_nsec, lpSystemTime);
}

extern "C" void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  struct timespec ts = Now(CLOCK_REALTIME);
  struct tm tm;
  localtime_r(&ts.tv_sec, &tm);
  FillSystemTime(tm, ts.tv_nsec, lpSystemTime);
}

extern "C" void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  if (lpSystemTimeAsFileTime) *lpSystemTimeAsFileTime = mfp::FileTimeFromTimespec(Now(CLOCK_REALTIME));
}

extern "C" void OutputDebugStringA(LPCSTR lpOutputString) {
  const char* listening = getenv("MFP_DEBUG_OUTPUT");
  if (!lpOutputString || !listening || !*listening) return;
  fputs(lpOutputString, stderr);
  fflush(stderr);
}

extern "C" UINT GetACP(void) { return 1252; }
extern "C" UINT GetOEMCP(void) { return 850; }

extern "C" BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize) {
  // The zeroed array and the size less one keep a terminating zero even when a long host name is
  // cut.
  char host[256] = {};
  if (gethostname(host, sizeof(host) - 1) != 0 || !host[0]) strcpy(host, "localhost");
  // Only the part before the first dot is kept, so "desk.lan" ends as "DESK". Converting before
  // the length cut makes the limit count single-byte characters and not UTF-8 bytes.
  std::string name = mfp::Utf8ToCp1252(std::string(host, strcspn(host, ".")));
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  for (char& c : name) c = static_cast<char>(mfp::UpperCp1252(static_cast<BYTE>(c)));
  return DeliverName(name, lpBuffer, nSize, false, ERROR_BUFFER_OVERFLOW);
}

extern "C" BOOL GetUserName(LPSTR lpBuffer, LPDWORD pcbBuffer) {
  std::string name;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buf[4096];
  // getpwuid_r also returns 0 when the user has no entry, leaving found null, hence both tests.
  // The fallbacks are USER and then the number of the effective user.
  if (getpwuid_r(geteuid(), &pw, buf, sizeof(buf), &found) == 0 && found && found->pw_name[0]) {
    name = found->pw_name;
  } else if (const char* user = getenv("USER"); user && *user) {
    name = user;
  } else {
    name = std::to_string(geteuid());
  }
  return DeliverName(mfp::Utf8ToCp1252(name), lpBuffer, pcbBuffer, true, ERROR_INSUFFICIENT_BUFFER);
}

extern "C" DWORD GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }
