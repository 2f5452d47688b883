// Base types and calling-convention words of the Windows programming model,
// declared for a native 64-bit Linux build.
//
// Widths follow Windows, not the Linux C model: LONG and DWORD are 32 bits
// everywhere (a Linux `long` is 64). Handles are pointer-sized opaque values;
// a 32-bit slot inside a stored record holds a handle-table number instead
// (see win/handles.h).
#pragma once

#include <cstddef>
#include <cstdint>

#define FAR
#define NEAR
#define far
#define near
#define huge
#define PASCAL
#define WINAPI
#define CALLBACK
#define APIENTRY
#define CDECL
#define EXPORT
#define _loadds

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int INT;
typedef unsigned int UINT;
typedef int BOOL;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef uint16_t WCHAR;
typedef BYTE BOOLEAN;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef float FLOAT;
typedef void VOID;
typedef size_t SIZE_T;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef INT* LPINT;
typedef UINT* LPUINT;
typedef BOOL* LPBOOL;
typedef SHORT* LPSHORT;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef DWORD COLORREF;
typedef WORD ATOM;

// Opaque handle kinds. Distinct struct types keep them from mixing silently.
#define MFP_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  typedef struct name##__* name

typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;
MFP_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
MFP_DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
MFP_DECLARE_HANDLE(HWND);
MFP_DECLARE_HANDLE(HDC);
MFP_DECLARE_HANDLE(HGDIOBJ__);
typedef void* HGDIOBJ;
MFP_DECLARE_HANDLE(HPEN);
MFP_DECLARE_HANDLE(HBRUSH);
MFP_DECLARE_HANDLE(HFONT);
MFP_DECLARE_HANDLE(HBITMAP);
MFP_DECLARE_HANDLE(HRGN);
MFP_DECLARE_HANDLE(HPALETTE);
MFP_DECLARE_HANDLE(HICON);
MFP_DECLARE_HANDLE(HCURSOR);
MFP_DECLARE_HANDLE(HMENU);
MFP_DECLARE_HANDLE(HRSRC);
MFP_DECLARE_HANDLE(HHOOK);
MFP_DECLARE_HANDLE(HTASK);
typedef HANDLE HFILE_HANDLE;
typedef int HFILE;  // 16-bit run-time file handle (a small integer, -1 on error)

#define HFILE_ERROR ((HFILE)-1)
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define MAX_PATH 260

#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xFF))
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | ((WORD)((BYTE)(b))) << 8))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

#pragma pack(push, 1)
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT, *PPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *LPSIZE, *PSIZE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT, *PRECT;
typedef const RECT* LPCRECT;

// 16-bit forms, as records of the 16-bit modules store them.
typedef struct tagPOINTS {
  SHORT x;
  SHORT y;
} POINTS, *LPPOINTS;

typedef struct tagRECTS {
  SHORT left;
  SHORT top;
  SHORT right;
  SHORT bottom;
} RECTS, *LPRECTS;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;
#pragma pack(pop)

typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

// Accepted by the Create* functions; only lives in memory. Security
// descriptors and handle inheritance have no meaning here.
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES;

static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16 && sizeof(POINTS) == 4 && sizeof(RECTS) == 8);
static_assert(sizeof(SYSTEMTIME) == 16 && sizeof(LARGE_INTEGER) == 8);
