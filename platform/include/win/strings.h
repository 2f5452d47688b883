// 8-bit text: wsprintf, the lstr* functions, character classes and the
// Windows-1252 code page.
//
// Text inside the system is Windows-1252, counted in bytes. Case rules and
// character classes follow that code page (so "É" and "é" match without
// case); comparisons are in byte order after case folding, not the
// linguistic order of a Windows locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "win/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_1252 1252
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

// The most wsprintf writes, terminating zero included.
#define WSPRINTF_LIMIT 1024

extern "C" {
// Formatting with the Windows subset: %s %c %d %i %u %x %X, the size
// prefixes l (LONG/DWORD, 32 bits like int on this build) and h (16 bits;
// %hs a narrow string), %S %ls %C %lc for wide text, flags '-' '0' '#',
// width and precision ('*' takes an int), %%. A null string prints
// "(null)". Output stops at WSPRINTF_LIMIT - 1 characters; the answer is
// the number of characters stored, without the terminating zero.
int wsprintf(LPSTR lpOut, LPCSTR lpFmt, ...);
int wvsprintf(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);

// NULL arguments answer NULL (nothing is written), as Windows does.
LPSTR lstrcpy(LPSTR lpString1, LPCSTR lpString2);
// Copies at most iMaxLength - 1 characters and always terminates (a
// iMaxLength of 1 gives the empty string; 0 or less writes nothing).
LPSTR lstrcpyn(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2);
int lstrlen(LPCSTR lpString);  // 0 for NULL
// Negative, 0 or positive; NULL sorts before every string.
int lstrcmp(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2);

// A pointer whose value fits in 16 bits is a single character
// (CharUpper((LPSTR)'a') answers (LPSTR)'A'); otherwise the string is
// converted in place and the pointer answered.
LPSTR CharUpper(LPSTR lpsz);
LPSTR CharLower(LPSTR lpsz);
DWORD CharUpperBuff(LPSTR lpsz, DWORD cchLength);
DWORD CharLowerBuff(LPSTR lpsz, DWORD cchLength);
LPSTR AnsiUpper(LPSTR lpsz);
LPSTR AnsiLower(LPSTR lpsz);
LPSTR CharNext(LPCSTR lpsz);  // stays on the terminating zero
LPSTR CharPrev(LPCSTR lpszStart, LPCSTR lpszCurrent);
LPSTR AnsiNext(LPCSTR lpsz);
LPSTR AnsiPrev(LPCSTR lpszStart, LPCSTR lpszCurrent);
BOOL IsCharAlpha(CHAR ch);
BOOL IsCharAlphaNumeric(CHAR ch);
BOOL IsCharUpper(CHAR ch);
BOOL IsCharLower(CHAR ch);
BOOL IsDBCSLeadByte(BYTE TestChar);  // FALSE: Windows-1252 has no lead bytes

// CP_ACP, CP_THREAD_ACP and 1252 are Windows-1252 (its five unassigned
// bytes map to U+0081, U+008D, U+008F, U+0090, U+009D and back, as Windows
// maps them); CP_UTF8 is UTF-8 with UTF-16 surrogate pairs. Characters
// Windows-1252 lacks become the default character ('?'), never a best fit.
// Other code pages fail with ERROR_INVALID_PARAMETER.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);
}

// The 32-bit code calls the same functions by their A names.
#define wsprintfA wsprintf
#define wvsprintfA wvsprintf
#define lstrcpyA lstrcpy
#define lstrcpynA lstrcpyn
#define lstrcatA lstrcat
#define lstrlenA lstrlen
#define lstrcmpA lstrcmp
#define lstrcmpiA lstrcmpi
#define CharUpperA CharUpper
#define CharLowerA CharLower
#define CharUpperBuffA CharUpperBuff
#define CharLowerBuffA CharLowerBuff
#define CharNextA CharNext
#define CharPrevA CharPrev
#define IsCharAlphaA IsCharAlpha
#define IsCharAlphaNumericA IsCharAlphaNumeric
#define IsCharUpperA IsCharUpper
#define IsCharLowerA IsCharLower

namespace mfp {

// wsprintf with a known destination size: never writes past `size` bytes
// and always terminates when size > 0. Answers the characters stored.
// (No printf format check: %ld takes a 32-bit LONG here, which the
// compiler's printf rules would flag.)
int wsprintfn(LPSTR out, size_t size, LPCSTR fmt, ...);
int wvsprintfn(LPSTR out, size_t size, LPCSTR fmt, va_list args);

// The character of one Windows-1252 byte (the code page's one table; the
// five unassigned bytes answer the C1 controls of the same value).
char32_t Cp1252ToUnicode(BYTE b);

// Windows-1252 case mapping of one byte.
BYTE UpperCp1252(BYTE c);
BYTE LowerCp1252(BYTE c);

// Conversions at the edges of the system (tools, scripts, file names on
// Linux). Invalid UTF-8 and characters Windows-1252 lacks become '?'.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);

// Windows-1252 text for a terminal or a listing, as UTF-8: control bytes
// (0x00-0x1F, 0x7F) and the five bytes the code page leaves unassigned are
// written "\xHH", so a name cannot move the cursor, start an escape
// sequence or make a line of its own.
std::string ShownText(std::string_view text);

}  // namespace mfp
