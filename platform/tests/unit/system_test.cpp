/*
 * Checks the system calls for version, clocks and names, mostly against facts fetched
 * independently from the C library and POSIX, such as time, getpid, gethostname and getpwuid.
 * Version numbers and code pages are compared with fixed values instead. The refusal cases look at
 * the answer and, where it matters, at the last error and the size handed back.
 */
#include "win/system.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <string>

#include "win/errors.h"

namespace {

TEST(Version, AnswersWindows4OfThe9xFamily) {
  DWORD v = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(v)), 4);
  EXPECT_EQ(HIBYTE(LOWORD(v)), 0);
  EXPECT_NE(v & 0x80000000u, 0u) << "the high bit marks the 9x family";

  OSVERSIONINFO info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(info.dwMinorVersion, 0u);
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
  // On the 9x family the high word of the build number repeats the major and minor version, so
  // only the low word is compared.
  EXPECT_EQ(LOWORD(info.dwBuildNumber), 950);
}

TEST(Version, RefusesOtherRecordSizes) {
  OSVERSIONINFOEX ex = {};
  ex.dwOSVersionInfoSize = sizeof(ex);
  // Cleared first so that an error code left by an earlier call can't satisfy the check below.
  SetLastError(0);
  EXPECT_FALSE(GetVersionEx(reinterpret_cast<LPOSVERSIONINFO>(&ex)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  OSVERSIONINFO zero = {};
  EXPECT_FALSE(GetVersionEx(&zero));
  EXPECT_FALSE(GetVersionEx(nullptr));
}

TEST(Clocks, TicksAndCountersAdvance) {
  DWORD t0 = GetTickCount();
  LARGE_INTEGER c0, c1, freq;
  ASSERT_TRUE(QueryPerformanceCounter(&c0));
  Sleep(30);
  DWORD t1 = GetTickCount();
  ASSERT_TRUE(QueryPerformanceCounter(&c1));
  ASSERT_TRUE(QueryPerformanceFrequency(&freq));
  EXPECT_EQ(freq.QuadPart, 10000000);
  // The unsigned difference stays right even if the tick count wraps to zero between the readings.
  // One millisecond of slack is allowed; for the counter that makes 10000000 * 29 / 1000 = 290000
  // counts.
  EXPECT_GE(t1 - t0, 29u) << "Sleep waits at least as long as asked";
  EXPECT_GE(c1.QuadPart - c0.QuadPart, freq.QuadPart * 29 / 1000);
  Sleep(0);
}

// SYSTEMTIME holds the full year and months from 1, struct tm years since 1900 and months from 0:
// March 1998 becomes tm_year 98 and tm_mon 2.
struct tm ToTm(const SYSTEMTIME& st) {
  struct tm tm = {};
  tm.tm_year = st.wYear - 1900;
  tm.tm_mon = st.wMonth - 1;
  tm.tm_mday = st.wDay;
  tm.tm_hour = st.wHour;
  tm.tm_min = st.wMinute;
  tm.tm_sec = st.wSecond;
  // -1 lets mktime work out whether daylight saving applies; 0 would put a summer local time an
  // hour off.
  tm.tm_isdst = -1;
  return tm;
}

TEST(Clocks, SystemAndLocalTimeAgreeWithTheCLibrary) {
  time_t before = time(nullptr);
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  time_t after = time(nullptr);

  struct tm u = ToTm(utc);
  time_t asUtc = timegm(&u);
  EXPECT_GE(asUtc, before);
  EXPECT_LE(asUtc, after);
  // timegm has filled in tm_wday from the date; ToTm leaves it at zero.
  EXPECT_EQ(utc.wDayOfWeek, u.tm_wday);
  EXPECT_LT(utc.wMilliseconds, 1000);

  struct tm l = ToTm(local);
  time_t asLocal = mktime(&l);
  EXPECT_GE(asLocal, before);
  EXPECT_LE(asLocal, after);

  // The same moment as a file time: 100 ns steps since 1601.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // Widened before the shift, because a 32-bit value can't be shifted by 32 places.
  unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  long long seconds = static_cast<long long>(ticks / 10000000ULL) - 11644473600LL;
  EXPECT_GE(seconds, before);
  // Read anew, since `after` was taken before the file time and may be a second behind.
  EXPECT_LE(seconds, time(nullptr));
}

TEST(Names, CodePagesAndProcess) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 850u);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(Names, ComputerNameIsTheShortHostNameInCapitals) {
  char host[256] = {};
  gethostname(host, sizeof(host) - 1);
  std::string expected(host, strcspn(host, "."));
  expected = expected.substr(0, MAX_COMPUTERNAME_LENGTH);
  for (char& c : expected) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));

  char small[2];
  DWORD size = sizeof(small);
  SetLastError(0);
  // Two bytes hold one letter and the zero, so a one-letter host name would fit and has no refusal
  // to check. For print-1.lan the refusal answers 8, the success further down 7.
  if (expected.size() >= sizeof(small)) {
    EXPECT_FALSE(GetComputerName(small, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(size, expected.size() + 1) << "the room needed, zero included";
  }
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  size = sizeof(name);
  ASSERT_TRUE(GetComputerName(name, &size));
  EXPECT_EQ(std::string(name), expected);
  EXPECT_EQ(size, expected.size()) << "characters stored, zero not counted";
}

TEST(Names, UserNameIsTheLoginName) {
  struct passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  std::string expected = pw->pw_name;

  char small[1];
  DWORD size = sizeof(small);
  SetLastError(0);
  EXPECT_FALSE(GetUserName(small, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Unlike the computer name, this size counts the zero on success too, and a short buffer gives a
  // different error code.
  EXPECT_EQ(size, expected.size() + 1);

  char name[UNLEN + 1];
  size = sizeof(name);
  ASSERT_TRUE(GetUserName(name, &size));
  EXPECT_EQ(std::string(name), expected);
  EXPECT_EQ(size, expected.size() + 1) << "characters stored, zero counted";
  EXPECT_FALSE(GetUserName(name, nullptr));
}

}  // namespace
