// The user's locale, measurement system and default paper.
#include "ui16/user_locale.h"

#include <cstdlib>

#include "ui16/devmode_public.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/profile.h"
#include "win/registry.h"

// Reads the locale from the registry as hexadecimal text and the measurement setting from the
// profile, and derives a language and a default paper from them. Without a readable value it
// answers 1033.
DWORD GetLocale(void) {
  const DWORD fallback = 1033;
  HKEY key = nullptr;
  if (RegOpenKey(HKEY_CURRENT_USER, "Control Panel\\International", &key) != ERROR_SUCCESS) return fallback;
  char text[32] = {};
  // One byte less than the buffer keeps the last zero, so the text ends even if the stored value
  // has no terminator.
  DWORD type = 0, size = sizeof text - 1;
  const LONG rc = RegQueryValueEx(key, "Locale", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || text[0] == '\0') return fallback;
  char* end = nullptr;
  const unsigned long v = strtoul(text, &end, 16);
  return end == text ? fallback : DWORD(v);
}

// "00000409" parses to 1033, and 1033 & 0x3FF is 9.
int PrimaryLanguage(void) { return int(GetLocale() & 0x3FF); }

// A missing setting counts as 1, which gives Letter.
BOOL MetricLocale(void) { return GetProfileInt("intl", "iMeasure", 1) != 1; }

SHORT GetDefaultPaper(void) {
  TraceEnter("GetDefaultPaper");
  const SHORT paper = MetricLocale() ? DMPAPER_A4 : DMPAPER_LETTER;
  Tracef(1, "<- GetDefaultPaper  paper=%d\n", paper);
  return paper;
}
