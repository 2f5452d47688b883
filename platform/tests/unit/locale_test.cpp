/*
 * Checks the locale calls against a WIN.INI that each test sets up through the profile fixture.
 * The [intl] country picks the locale and its table row, single keys in that section override the
 * row, and without the section the United States answer. Sizes and error codes of GetLocaleInfo
 * are pinned as well.
 */
#include <cstring>
#include <string>

#include "profile_support.h"
#include "win/errors.h"
#include "win/locale.h"
#include "win/profile.h"

namespace mfp::test {
namespace {

class LocaleTest : public ProfileFixture {
 protected:
  // GetLocaleInfo counts the terminating null, so the text is n - 1 characters and an empty value
  // gives n = 1. A failure returns 0, is reported here, and yields a text that matches no expected
  // answer.
  std::string Info(LCID locale, LCTYPE type) {
    char buf[128];
    int n = GetLocaleInfo(locale, type, buf, sizeof buf);
    EXPECT_GT(n, 0) << std::hex << locale << " " << type;
    return n > 0 ? std::string(buf, size_t(n - 1)) : "<failed>";
  }
};

TEST_F(LocaleTest, WithoutWinIniTheUnitedStates) {
  struct Case {
    LCTYPE type;
    const char* answer;
  } cases[] = {
      {LOCALE_IMEASURE, "1"},       {LOCALE_SDECIMAL, "."},         {LOCALE_ICOUNTRY, "1"},
      {LOCALE_SCOUNTRY, "United States"}, {LOCALE_SLIST, ","},     {LOCALE_STHOUSAND, ","},
      {LOCALE_IDEFAULTANSICODEPAGE, "1252"}, {LOCALE_IDEFAULTCODEPAGE, "437"}, {LOCALE_ILANGUAGE, "0409"},
      {LOCALE_SENGCOUNTRY, "United States"}, {LOCALE_SABBREVLANGNAME, "ENU"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, c.type), c.answer) << c.type;
    EXPECT_EQ(Info(LOCALE_SYSTEM_DEFAULT, c.type), c.answer) << c.type;
  }
  EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0409u);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

TEST_F(LocaleTest, SizeQueriesAndErrors) {
  char buf[32];
  memset(buf, 'x', sizeof buf);
  // "United States" is 13 characters plus the null. A size of zero asks for the length, with or
  // without a buffer, and must leave the buffer untouched.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, nullptr, 0), 14);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, buf, 0), 14);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, buf, 14), 14);
  EXPECT_STREQ(buf, "United States");
  SetLastError(0);
  // One byte short: the call fails with 0 instead of cutting the text. The last error is cleared
  // before each failing call so that an earlier code cannot pass for the new one.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, buf, 13), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, nullptr, 14), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, buf, sizeof buf), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfo(0x0411, LOCALE_SDECIMAL, buf, sizeof buf), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// The locale is what WIN.INI [intl] says, read anew on every call.
TEST_F(LocaleTest, WinIniChoosesTheLocale) {
  ASSERT_TRUE(WriteProfileString("intl", "iCountry", "49"));
  // Country 49 alone switches the whole locale to 0x0407.
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), "0");  // from the row: no key
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), ",");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SLIST), ";");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY), "Germany");
  EXPECT_EQ(Info(0x0407, LOCALE_SNATIVECTRYNAME), "Deutschland");

  // The user's own settings win, unless the table is asked for.
  ASSERT_TRUE(WriteProfileSection("intl", "iCountry=49\0iMeasure=1\0sDecimal=.\0sCountry=Bavaria\0"));
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), "1");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), ".");
  // Naming the user's locale by its number takes the overrides too, just as LOCALE_USER_DEFAULT
  // does.
  EXPECT_EQ(Info(0x0407, LOCALE_SCOUNTRY), "Bavaria");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE), ",");
  // Another locale answers its table values only.
  EXPECT_EQ(Info(0x0409, LOCALE_SDECIMAL), ".");
  // The user's sDecimal is "." at this point, so the comma shows that the override does not leak
  // into another locale.
  EXPECT_EQ(Info(0x040C, LOCALE_SDECIMAL), ",");
  EXPECT_EQ(Info(0x000C, LOCALE_ILANGUAGE), "040c");  // French, neutral sub-language

  // The profile readers the system uses agree.
  char buf[8];
  GetProfileString("intl", "sDecimal", ".", buf, sizeof buf);
  EXPECT_STREQ(buf, ".");
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 1u);
}

TEST_F(LocaleTest, UnknownCountryKeepsTheUnitedStatesId) {
  PutFile("C:\\WINDOWS\\WIN.INI", "[intl]\r\niCountry=81\r\nsDecimal=\r\n");
  // No locale is found for country 81, so the identifier stays 0x0409, yet the country code is
  // still answered from the file.
  EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), "81");
  // A key that is there but empty answers empty.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0), 1);
}

}  // namespace
}  // namespace mfp::test
