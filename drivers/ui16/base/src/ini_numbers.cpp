// Numbers in profile files: the decimal and hexadecimal readers and the
// three writers of the settings INI files.
#include <cstdio>

#include "ui16/ini_values.h"
#include "win/profile.h"

namespace {

// Converts numbers to the text of profile entries and back. The readers first format the default
// as text, so a missing key passes through the same parser as a stored value. Parsing ends at the
// first character that is no digit, and no error is reported.
const int kValueSize = 128;  // at most 127 characters are read

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ReadText(LPCSTR section, LPCSTR key, const char* fallback, char* out, LPCSTR file) {
  GetPrivateProfileString(section, key, fallback, out, kValueSize, file);
}

}  // namespace

BOOL WritePrivateProfileInt(LPCSTR section, LPCSTR key, SHORT value, LPCSTR file) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(value));
  return WritePrivateProfileString(section, key, text, file);
}

BOOL WritePrivateProfileLong(LPCSTR section, LPCSTR key, LONG value, LPCSTR file) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", long(value));
  return WritePrivateProfileString(section, key, text, file);
}

// Writes eight digits with leading zeros and no prefix: 255 becomes 000000FF.
BOOL WritePrivateProfileHex(LPCSTR section, LPCSTR key, DWORD value, LPCSTR file) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(value));
  return WritePrivateProfileString(section, key, text, file);
}

// Text without a leading number gives 0, not the default: "12abc" reads as 12, "abc" as 0.
LONG GetPrivateProfileLong(LPCSTR section, LPCSTR key, LONG defaultValue, LPCSTR file) {
  char fallback[16], text[kValueSize];
  std::snprintf(fallback, sizeof fallback, "%ld", long(defaultValue));
  ReadText(section, key, fallback, text, file);
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  DWORD value = 0;  // wraps modulo 2^32 as the 32-bit run time does
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + DWORD(*p - '0');
  // Negating the unsigned value lets "-2147483648" come out right, though its positive counterpart
  // does not fit a LONG.
  return LONG(negative ? 0u - value : value);
}

DWORD GetPrivateProfileHex(LPCSTR section, LPCSTR key, DWORD defaultValue, LPCSTR file) {
  char fallback[16], text[kValueSize];
  std::snprintf(fallback, sizeof fallback, "%08lX", static_cast<unsigned long>(defaultValue));
  ReadText(section, key, fallback, text, file);
  const char* p = text;
  while (IsBlank(*p)) ++p;
  // Without this skip, "0x1F" would end at the x and read as 0.
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
  DWORD value = 0;
  // Beyond eight digits the upper ones are shifted out: "123456789" gives 0x23456789.
  for (int d; (d = HexDigit(*p)) >= 0; ++p) value = (value << 4) | DWORD(d);
  return value;
}
