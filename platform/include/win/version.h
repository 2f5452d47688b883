// Version information of a module file: the version resource (RT_VERSION,
// id 1) that the resource compiler writes, read without running the
// module's entry, and its values found by path.
//
// - GetFileVersionInfoSize answers the size of the file's version block (0
//   with ERROR_RESOURCE_TYPE_NOT_FOUND when it has none, or the error of
//   loading it); the handle is set to 0.
// - GetFileVersionInfo copies the block (at most `dwLen` bytes; FALSE when
//   the buffer is smaller than the block).
// - VerQueryValue finds a value in a block: "\\" the fixed information,
//   "\\VarFileInfo\\Translation" the language and code-page pairs,
//   "\\StringFileInfo\\<language><code page>\\<name>" a text (keys compare
//   without case). The block's lengths are checked against the block: a
//   malformed block, or a path it does not hold, answers FALSE.
#pragma once

#include "win/types.h"

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS, dwFileVersionLS;
  DWORD dwProductVersionMS, dwProductVersionLS;
  DWORD dwFileFlagsMask, dwFileFlags;
  DWORD dwFileOS, dwFileType, dwFileSubtype;
  DWORD dwFileDateMS, dwFileDateLS;
} VS_FIXEDFILEINFO;

extern "C" {
DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);
}

#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define GetFileVersionInfo GetFileVersionInfoA
#define VerQueryValue VerQueryValueA
