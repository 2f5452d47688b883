// Version, clocks, code pages and the names of the machine and its user.
//
// The system sees Windows 4.0 of the 9x family, so every module takes its
// Windows 9x branch.
#pragma once

#include "win/types.h"

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256
#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif

typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, OSVERSIONINFO, *LPOSVERSIONINFOA, *LPOSVERSIONINFO;

// The extended form the Windows 9x family does not know: GetVersionEx
// refuses its size, and callers that try it first fall back to the short one.
typedef struct _OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXA, OSVERSIONINFOEX, *LPOSVERSIONINFOEXA, *LPOSVERSIONINFOEX;

static_assert(sizeof(OSVERSIONINFOA) == 148 && sizeof(OSVERSIONINFOEXA) == 156);

extern "C" {
// 0xC0000004: major 4 in the low byte, minor 0 in the next, and the top bits
// of the high word set as the 9x family reports them.
DWORD GetVersion(void);
// Fills a 148-byte OSVERSIONINFO (4.0, build 950, VER_PLATFORM_WIN32_WINDOWS).
// Any other dwOSVersionInfoSize fails with ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionEx(LPOSVERSIONINFOA lpVersionInformation);

DWORD GetTickCount(void);  // milliseconds of a monotonic clock; wraps at 2^32
void Sleep(DWORD dwMilliseconds);  // INFINITE never returns; 0 yields
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);  // 10 MHz
void GetSystemTime(LPSYSTEMTIME lpSystemTime);  // UTC
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
// UTC in the form of the file times (100 ns since 1601), comparable with
// what GetFileTime and the searches report.
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// Debugger output. Nothing listens on Linux unless MFP_DEBUG_OUTPUT is set
// to a non-empty value; then each text goes to standard error as it stands.
void OutputDebugStringA(LPCSTR lpOutputString);

UINT GetACP(void);    // 1252
UINT GetOEMCP(void);  // 850

// The host name up to its first dot, in capitals, at most
// MAX_COMPUTERNAME_LENGTH characters. *nSize: room in, characters stored
// (without the zero) out; when short, FALSE with ERROR_BUFFER_OVERFLOW and
// *nSize the room needed, zero included.
BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize);
// The login name in Windows-1252. *pcbBuffer: room in, characters stored
// with the zero out; when short, FALSE with ERROR_INSUFFICIENT_BUFFER and
// *pcbBuffer the room needed.
BOOL GetUserName(LPSTR lpBuffer, LPDWORD pcbBuffer);

DWORD GetCurrentProcessId(void);
}

#define GetVersionExA GetVersionEx
#define GetComputerNameA GetComputerName
#define GetUserNameA GetUserName
#define OutputDebugString OutputDebugStringA
