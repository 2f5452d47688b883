// Decimal numbers of the dialogs with either decimal separator, and the
// checks of a field's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "number_fields.h"
#include "scan_settings.h"
#include "test_support.h"
#include "win/dialog.h"
#include "win/profile.h"
#include "win/user.h"

namespace {

// Values are in hundredths, and -32767 stands for text that is not a number or is too large.
// Digits after the second decimal are dropped, so 3.256 gives 325. The point is accepted in every
// locale, a comma only when it is the separator. Empty text counts as 0.
TEST(ParseDecimal, TakesTheSeparatorAndThePoint) {
  struct Case {
    const char* text;
    char separator;
    int value;
  } cases[] = {
      {"  007", '.', 700}, {"3,25", ',', 325}, {"3.25", ',', 325},  {"3.256", '.', 325}, {"7.5", '.', 750},
      {"12.345", '.', 1234}, {"abc", '.', -32767}, {"", '.', 0},   {"0", '.', 0},       {"8,50", ',', 850},
      {"1,5", '.', -32767},  {"3.", '.', 300},     {"3.x", '.', -32767}, {"9999999999", '.', -32767},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text, c.separator), c.value) << c.text;
}

TEST(FormatDecimal, TwoDecimalsWithTheSeparator) {
  // The last two digits are the decimals and are padded with zeros, so 5 is written as 0.05.
  EXPECT_EQ(FormatDecimal(850, '.'), "8.50");
  EXPECT_EQ(FormatDecimal(5, '.'), "0.05");
  EXPECT_EQ(FormatDecimal(1100, '.'), "11.00");
  EXPECT_EQ(FormatDecimal(2159, ','), "21,59");
  // What the dialogs write reads back in either locale.
  for (char sep : {'.', ','})
    for (int v : {0, 5, 50, 850, 2159, 99999}) EXPECT_EQ(ParseDecimal(FormatDecimal(v, sep).c_str(), sep), v);
}

TEST(NumberChars, SignsOnlyFirst) {
  EXPECT_EQ(IsBadNumberChar('5', 3), 0);
  EXPECT_EQ(IsBadNumberChar('-', 0), 0);
  EXPECT_EQ(IsBadNumberChar('+', 0), 0);
  // These calls return 1 for a bad character, and a sign is good only at position 0.
  EXPECT_EQ(IsBadNumberChar('-', 1), 1);
  EXPECT_EQ(IsBadNumberChar('x', 0), 1);
  // Returns the index of the first character not accepted, or -1 if there is none. Unlike the
  // single-character check, it refuses a leading minus but accepts a leading plus.
  EXPECT_EQ(FirstBadDecimalChar("1,5", ','), -1);
  EXPECT_EQ(FirstBadDecimalChar("1.5", ','), -1);
  EXPECT_EQ(FirstBadDecimalChar("1,5", '.'), 1);
  EXPECT_EQ(FirstBadDecimalChar("-1", '.'), 0);
  EXPECT_EQ(FirstBadDecimalChar("+1", '.'), -1);
}

// A dialog with one edit field (id 10) for the checks.
class FieldCheck : public mfp::test::RootFixture {
 protected:
  // The base fixture is set up before the dialog is made, and TearDown goes the other way round:
  // the window is destroyed first.
  void SetUp() override {
    RootFixture::SetUp();
    ASSERT_TRUE(LoadKeyNames());
    bytes_ = mfp::test::TemplateBuilder("fields", 100, 40)
                 .Item({"edit", 10, 5, 5, 60, 12, WS_BORDER, ""})
                 .Bytes();
    dialog_ = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    RootFixture::TearDown();
  }
  // Stores the separator in the user profile, where the checks pick it up, so a test calls this
  // before its first check.
  void Separator(const char* sep) { ASSERT_TRUE(WriteProfileStringA("intl", "sDecimal", sep)); }
  std::string Field() {
    char text[32];
    GetDlgItemTextA(dialog_, 10, text, sizeof text);
    return text;
  }
  // The check takes the text as an argument but corrects the edit field, so both are given the
  // same text first. It returns 1 for an accepted value and 0 otherwise; the limits are in
  // hundredths.
  int Decimal(const char* text, int min, int max) {
    SetDlgItemTextA(dialog_, 10, text);
    return CheckDecimalField(dialog_, 10, text, min, max);
  }

  std::vector<BYTE> bytes_;
  HWND dialog_ = nullptr;
};

TEST_F(FieldCheck, ACommaLocaleKeepsItsOwnDecimals) {
  Separator(",");
  EXPECT_EQ(Decimal("0,50", 0, 1000), 1);
  EXPECT_EQ(Field(), "0,50");  // nothing cut
  EXPECT_EQ(Decimal("1.5", 0, 1000), 1);
  EXPECT_EQ(Decimal("1;5", 0, 1000), 0);
  EXPECT_EQ(Field(), "1");  // cut before the character it does not take
  // The bad character is the very first, so nothing before it can be kept, and the field shows 1
  // instead of being left empty.
  EXPECT_EQ(Decimal("x", 0, 1000), 0);
  EXPECT_EQ(Field(), "1");
  EXPECT_EQ(DecimalLimitsMessage(0, 1000), "Illegal Number [0,00, 10,00]");
}

TEST_F(FieldCheck, OutOfRangeShowsTheLimits) {
  Separator(".");
  EXPECT_EQ(DecimalLimitsMessage(0, 1000), "Illegal Number [0.00, 10.00]");
  // Every character is fine here, but 12 is 1200 hundredths, above the limit of 1000.
  EXPECT_EQ(Decimal("12", 0, 1000), 0);
  EXPECT_EQ(Decimal("-1", 0, 1000), 0);
  EXPECT_EQ(Field(), "1");  // a sign at the start is cut as the first character
  EXPECT_EQ(NumberLimitsMessage(1, 255), "Illegal Number [1, 255]");
  SetDlgItemTextA(dialog_, 10, "300");
  // Being static, the counter can be used by a lambda that captures nothing.
  static int corrected = 0;
  // The text is a valid number outside 1 to 255, so the callback runs, once.
  EXPECT_EQ(CheckNumberField(dialog_, 10, "300", 1, 255, [](HWND) { ++corrected; }), 0);
  EXPECT_EQ(corrected, 1);
  SetDlgItemTextA(dialog_, 10, "2-5");
  // The minus at index 1 is not a sign, so the field is cut to the 2 before it. No callback is
  // given, and none is required.
  EXPECT_EQ(CheckNumberField(dialog_, 10, "2-5", 1, 255, nullptr), 0);
  EXPECT_EQ(Field(), "2");
  // The whole-number check does accept a leading minus when the range allows it, unlike the
  // decimal check above.
  EXPECT_EQ(CheckNumberField(dialog_, 10, "-3", -5, 5, nullptr), 1);
}

}  // namespace
