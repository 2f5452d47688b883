// The locales the platform knows: Western locales of code page 1252, keyed
// by the Windows country code that WIN.INI [intl] "iCountry" holds.
#pragma once

#include "win/locale.h"

namespace mfp::locale {

struct LocaleRow {
  WORD country;             // iCountry (the telephone country code)
  LANGID language;          // language id of the locale
  const char* engLanguage;  // LOCALE_SENGLANGUAGE
  const char* abbrevLanguage;
  const char* engCountry;  // LOCALE_SCOUNTRY / LOCALE_SENGCOUNTRY
  const char* nativeCountry;  // Windows-1252 text
  const char* abbrevCountry;
  const char* decimal;
  const char* thousand;
  const char* list;
  const char* measure;  // "0" metric, "1" U.S.
  const char* oemCodePage;
};

// The row of a country code, or null.
const LocaleRow* RowForCountry(UINT country);
// The row of a language id (sub-language 0 takes the first row of the
// primary language), or null.
const LocaleRow* RowForLanguage(LANGID language);
// The United States row.
const LocaleRow& DefaultRow();

}  // namespace mfp::locale
