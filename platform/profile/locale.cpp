// GetLocaleInfo and the default locale ids, answered from WIN.INI [intl].
#include "win/locale.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "locale_table.h"
#include "profile_answers.h"
#include "profile_file.h"
#include "win/errors.h"
#include "win/profile.h"

using mfp::locale::LocaleRow;

namespace {

// Answers locale queries by laying the user's WIN.INI [intl] settings over a row of the built-in
// table. The country setting picks the user's row, which also supplies the default language ids.
// GetLocaleInfo takes the table's text first, then lets a user setting replace it, but only for
// the user's own locale and only when the caller has not asked for plain defaults.
constexpr const char* kIntl = "intl";

// The row of the user's locale: [intl] "iCountry", default 1.
const LocaleRow& UserRow() {
  // A country without a row falls back to the United States: 49 picks Germany, 999 picks row 1.
  // Callers therefore need no null check.
  const LocaleRow* row = mfp::locale::RowForCountry(GetProfileInt(kIntl, "iCountry", 1));
  return row ? *row : mfp::locale::DefaultRow();
}

// The [intl] key through which the user sets an item, or null.
const char* IntlKey(LCTYPE item) {
  // Items not listed here come from the table even for the user's locale. Each item listed also
  // needs a case in TableAnswer, which is asked first.
  switch (item) {
    case LOCALE_ICOUNTRY: return "iCountry";
    case LOCALE_SCOUNTRY: return "sCountry";
    case LOCALE_SLIST: return "sList";
    case LOCALE_IMEASURE: return "iMeasure";
    case LOCALE_SDECIMAL: return "sDecimal";
    case LOCALE_STHOUSAND: return "sThousand";
    default: return nullptr;
  }
}

// The user's own setting of an item, when [intl] holds its key.
std::optional<std::string> UserSetting(LCTYPE item) {
  const char* key = IntlKey(item);
  if (!key) return std::nullopt;
  mfp::ini::Document document;
  // The result can be ignored because a failed load leaves an empty document, and the table's
  // answer then stands.
  mfp::profile::LoadProfile(mfp::profile::kWinIni, document);
  std::optional<std::string> value = document.Value(kIntl, key);
  // Unquote returns a view into this same string, so a separate string is built before the
  // assignment. Quotes let a blank survive trimming: sThousand=" " yields one space.
  if (value) *value = std::string(mfp::profile::Unquote(*value));
  return value;
}

std::optional<std::string> TableAnswer(const LocaleRow& row, LCTYPE item) {
  char number[16];
  switch (item) {
    case LOCALE_ILANGUAGE:
    case LOCALE_IDEFAULTLANGUAGE:
      // Four hex digits with leading zeros, so 0x0409 gives "0409"; the country code below is
      // plain decimal.
      snprintf(number, sizeof number, "%04x", unsigned(row.language));
      return number;
    case LOCALE_ICOUNTRY:
    case LOCALE_IDEFAULTCOUNTRY:
      snprintf(number, sizeof number, "%u", unsigned(row.country));
      return number;
    case LOCALE_SLANGUAGE: return std::string(row.engLanguage) + " (" + row.engCountry + ")";
    case LOCALE_SENGLANGUAGE: return row.engLanguage;
    case LOCALE_SABBREVLANGNAME: return row.abbrevLanguage;
    case LOCALE_SCOUNTRY:
    case LOCALE_SENGCOUNTRY: return row.engCountry;
    case LOCALE_SNATIVECTRYNAME: return row.nativeCountry;
    case LOCALE_SABBREVCTRYNAME: return row.abbrevCountry;
    case LOCALE_IDEFAULTCODEPAGE: return row.oemCodePage;
    case LOCALE_IDEFAULTANSICODEPAGE: return "1252";
    case LOCALE_SLIST: return row.list;
    case LOCALE_IMEASURE: return row.measure;
    case LOCALE_SDECIMAL: return row.decimal;
    case LOCALE_STHOUSAND: return row.thousand;
    default: return std::nullopt;
  }
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

extern "C" int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR buffer, int size) {
  if (size < 0 || (size > 0 && !buffer)) return Fail(ERROR_INVALID_PARAMETER);
  bool noOverride = (type & LOCALE_NOUSEROVERRIDE) != 0;
  // Both flag bits are removed so that the switches compare the bare item.
  LCTYPE item = type & ~(LCTYPE(LOCALE_NOUSEROVERRIDE) | LCTYPE(LOCALE_USE_CP_ACP));

  const LocaleRow& user = UserRow();
  LANGID language = LANGIDFROMLCID(locale);
  // The neutral and default ids all mean the user's row, and so does that row's explicit id: with
  // iCountry=49, asking for 0x0407 also sees the user's settings.
  bool isUser = language == LANG_NEUTRAL || language == LANG_USER_DEFAULT ||
                language == LANG_SYSTEM_DEFAULT || language == user.language;
  const LocaleRow* row = isUser ? &user : mfp::locale::RowForLanguage(language);
  if (!row) return Fail(ERROR_INVALID_PARAMETER);

  std::optional<std::string> answer = TableAnswer(*row, item);
  // An unknown item fails here, before WIN.INI is read for an override.
  if (!answer) return Fail(ERROR_INVALID_FLAGS);
  if (isUser && !noOverride)
    if (std::optional<std::string> own = UserSetting(item)) answer = own;

  // The count includes the terminator: "," needs 2. Size 0 returns that count, while size 1 fails
  // and leaves the buffer untouched.
  int needed = static_cast<int>(answer->size()) + 1;
  if (size == 0) return needed;
  if (size < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  memcpy(buffer, answer->c_str(), static_cast<size_t>(needed));
  return needed;
}

extern "C" LCID GetUserDefaultLCID(void) { return MAKELCID(UserRow().language, SORT_DEFAULT); }

// The system default follows the user's country setting too; there is no separate system locale.
extern "C" LCID GetSystemDefaultLCID(void) { return GetUserDefaultLCID(); }

extern "C" LANGID GetUserDefaultLangID(void) { return LANGIDFROMLCID(GetUserDefaultLCID()); }

extern "C" LANGID GetSystemDefaultLangID(void) { return GetUserDefaultLangID(); }
