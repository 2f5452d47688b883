// The lstr* functions and Windows-1252 character classes.
#include <cstring>

#include "win/strings.h"

namespace {

using mfp::LowerCp1252;
using mfp::UpperCp1252;

// Implements the string calls over single bytes of the code page, with the case tables LowerCp1252
// and UpperCp1252 as the one source of case. The templates MapString, MapBuffer and Compare take
// the mapping as a parameter, and the exported functions are thin instances of them. Characters go
// through Byte before a table lookup or comparison, because a plain char may be negative above
// 0x7F.
BYTE Byte(CHAR c) { return static_cast<BYTE>(c); }

// Lower-case letters of the code page without an upper-case partner in it.
bool IsCaselessLower(BYTE c) { return c == 0x83 || c == 0xAA || c == 0xB5 || c == 0xBA || c == 0xDF; }

// The modifier letter circumflex: a letter of neither case.
bool IsCaselessLetter(BYTE c) { return c == 0x88; }

// A byte is upper case exactly when lowering changes it, so digits and punctuation are neither
// case.
bool IsUpperByte(BYTE c) { return LowerCp1252(c) != c; }
bool IsLowerByte(BYTE c) { return UpperCp1252(c) != c || IsCaselessLower(c); }

// A "string" pointer whose value fits in 16 bits carries one character.
bool IsCharValue(const void* p) { return reinterpret_cast<uintptr_t>(p) <= 0xFFFF; }

template <BYTE (*Map)(BYTE)>
LPSTR MapString(LPSTR s) {
  if (IsCharValue(s)) {
    // Only the low byte is mapped, and the result comes back as a pointer value: 0x61 ('a') gives
    // 0x41 ('A'). A null pointer also takes this path and is never dereferenced.
    uintptr_t c = Map(static_cast<BYTE>(reinterpret_cast<uintptr_t>(s)));
    return reinterpret_cast<LPSTR>(c);
  }
  for (char* p = s; *p; ++p) *p = static_cast<char>(Map(Byte(*p)));
  return s;
}

// Works by count, not by terminator: zero bytes inside the n bytes do not stop it, and the caller
// must own all n.
template <BYTE (*Map)(BYTE)>
DWORD MapBuffer(LPSTR s, DWORD n) {
  if (!s) return 0;
  for (DWORD i = 0; i < n; ++i) s[i] = static_cast<char>(Map(Byte(s[i])));
  return n;
}

template <BYTE (*Fold)(BYTE)>
int Compare(LPCSTR a, LPCSTR b) {
  // Null equals null and sorts before any string, even an empty one.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (;; ++a, ++b) {
    BYTE x = Fold(Byte(*a)), y = Fold(Byte(*b));
    // Order follows unsigned byte values after folding, not a locale: without folding "B" (0x42)
    // sorts before "a" (0x61).
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

BYTE Same(BYTE c) { return c; }

}  // namespace

extern "C" LPSTR lstrcpy(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  // memmove allows the two strings to overlap, and the extra byte copies the terminator.
  return static_cast<LPSTR>(memmove(lpString1, lpString2, strlen(lpString2) + 1));
}

extern "C" LPSTR lstrcpyn(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (!lpString1 || !lpString2) return nullptr;
  if (iMaxLength <= 0) return lpString1;
  // The limit includes the terminator: 4 with "hello" copies "hel". strnlen reads no further than
  // needed, so a longer source need not be terminated.
  size_t n = strnlen(lpString2, static_cast<size_t>(iMaxLength) - 1);
  memmove(lpString1, lpString2, n);
  lpString1[n] = '\0';
  return lpString1;
}

extern "C" LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  // Both lengths are taken before any byte moves, so appending a string to itself works: "ab"
  // becomes "abab".
  memmove(lpString1 + strlen(lpString1), lpString2, strlen(lpString2) + 1);
  return lpString1;
}

extern "C" int lstrlen(LPCSTR lpString) { return lpString ? static_cast<int>(strlen(lpString)) : 0; }

extern "C" int lstrcmp(LPCSTR lpString1, LPCSTR lpString2) { return Compare<Same>(lpString1, lpString2); }

extern "C" int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2) { return Compare<LowerCp1252>(lpString1, lpString2); }

extern "C" LPSTR CharUpper(LPSTR lpsz) { return MapString<UpperCp1252>(lpsz); }
extern "C" LPSTR CharLower(LPSTR lpsz) { return MapString<LowerCp1252>(lpsz); }
extern "C" DWORD CharUpperBuff(LPSTR lpsz, DWORD cchLength) { return MapBuffer<UpperCp1252>(lpsz, cchLength); }
extern "C" DWORD CharLowerBuff(LPSTR lpsz, DWORD cchLength) { return MapBuffer<LowerCp1252>(lpsz, cchLength); }
extern "C" LPSTR AnsiUpper(LPSTR lpsz) { return CharUpper(lpsz); }
extern "C" LPSTR AnsiLower(LPSTR lpsz) { return CharLower(lpsz); }

extern "C" LPSTR CharNext(LPCSTR lpsz) {
  if (!lpsz) return nullptr;
  // Stays on the terminator, so repeated calls cannot run past the end.
  return const_cast<LPSTR>(*lpsz ? lpsz + 1 : lpsz);
}

extern "C" LPSTR CharPrev(LPCSTR lpszStart, LPCSTR lpszCurrent) {
  if (!lpszStart || !lpszCurrent) return nullptr;
  // Never steps back before the start of the string.
  return const_cast<LPSTR>(lpszCurrent > lpszStart ? lpszCurrent - 1 : lpszStart);
}

extern "C" LPSTR AnsiNext(LPCSTR lpsz) { return CharNext(lpsz); }
extern "C" LPSTR AnsiPrev(LPCSTR lpszStart, LPCSTR lpszCurrent) { return CharPrev(lpszStart, lpszCurrent); }

extern "C" BOOL IsCharUpper(CHAR ch) { return IsUpperByte(Byte(ch)); }
extern "C" BOOL IsCharLower(CHAR ch) { return IsLowerByte(Byte(ch)); }
extern "C" BOOL IsCharAlpha(CHAR ch) {
  BYTE c = Byte(ch);
  return IsUpperByte(c) || IsLowerByte(c) || IsCaselessLetter(c);
}
extern "C" BOOL IsCharAlphaNumeric(CHAR ch) { return IsCharAlpha(ch) || (ch >= '0' && ch <= '9'); }
// Each character is one byte here, which is why CharNext and CharPrev move by exactly one.
extern "C" BOOL IsDBCSLeadByte(BYTE TestChar) { return FALSE; }
