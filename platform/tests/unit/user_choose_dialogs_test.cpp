// The Color and Font dialogs played by scripts: what they answer after OK,
// Cancel and without a script, values out of range, refused options.
#include <cstring>
#include <memory>
#include <string>

#include "user_test_support.h"
#include "win/commdlg.h"
#include "win/uiscript.h"

namespace {

// Runs each dialog with a script in place of a user. The driver is a global that holds a plain
// pointer, so it is cleared after each run and once more in TearDown, before the base fixture
// takes its windows down.
class ChooseDialogTest : public mfp::test::UserFixture {
 protected:
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
    UserFixture::TearDown();
  }
  // Plays `script` (none when null) over `run`; the script must play whole.
  template <class F>
  BOOL Played(const char* script, F run) {
    std::unique_ptr<mfp::UiScript> s;
    if (script) {
      std::string error;
      s = mfp::UiScript::Parse(script, &error);
      EXPECT_NE(s, nullptr) << error;
      mfp::SetDialogDriver(s.get());
    }
    const BOOL answer = run();
    // Cleared while `s` is still alive; the script is destroyed on return and the driver would
    // otherwise point at freed memory.
    mfp::SetDialogDriver(nullptr);
    if (s) {
      EXPECT_EQ(s->Error(), "");
    }
    return answer;
  }
};

TEST_F(ChooseDialogTest, AColourIsPickedTypedAndKeptAsACustomColour) {
  COLORREF custom[16];
  // All slots start white, so a write to any slot other than the chosen one can be noticed.
  for (COLORREF& c : custom) c = RGB(255, 255, 255);
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.lpCustColors = custom;
  // Index 3 is the slot labelled Custom 4. Red with 128 typed for green gives #FF8000, and the
  // click on 712 stores that in the slot. The 999 comes after the storing, so it changes the
  // result but not custom[3].
  const BOOL ok = Played(
      "dialog \"Color\"\nselect 1121 3\nexpect-text 709 \"#FFFFFF\"\nselect 1120 \"Red\"\n"
      "expect-text 709 \"#FF0000\"\nset 707 \"128\"\nexpect-text 709 \"#FF8000\"\nclick 712\n"
      "select 1121 \"Custom 4: #FF8000\"\n"
      "set 708 \"999\"\nclick OK\n",
      [&] { return ChooseColorA(&cc); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 255));  // a field beyond 255 reads 255
  EXPECT_EQ(custom[3], RGB(255, 128, 0));
  EXPECT_EQ(custom[0], RGB(255, 255, 255));
}

TEST_F(ChooseDialogTest, ColourAnswersWithoutAScriptAndAfterCancel) {
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.rgbResult = RGB(1, 2, 3);
  cc.Flags = CC_RGBINIT;
  // With no script the dialog answers OK at once and hands back its starting colour.
  EXPECT_TRUE(Played(nullptr, [&] { return ChooseColorA(&cc); }));
  EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
  cc.Flags = 0;  // without CC_RGBINIT the dialog starts at black
  EXPECT_TRUE(Played(nullptr, [&] { return ChooseColorA(&cc); }));
  EXPECT_EQ(cc.rgbResult, RGB(0, 0, 0));
  cc.rgbResult = RGB(9, 9, 9);
  EXPECT_FALSE(Played("dialog \"Color\"\nset 706 \"40\"\nclick CANCEL\n", [&] { return ChooseColorA(&cc); }));
  EXPECT_EQ(cc.rgbResult, RGB(9, 9, 9));
  // Cancel and failure both answer FALSE; only the extended error tells them apart, and it is 0
  // for Cancel.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  cc.Flags = CC_ENABLEHOOK;
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_NOHOOK));
  // The hook flag is still set, so this also shows that the record size is checked before the
  // flags.
  cc.lStructSize = 8;
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

TEST_F(ChooseDialogTest, AFontIsChosenWithStyleSizeAndEffects) {
  LOGFONT lf{};
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS;
  const BOOL ok = Played(
      "dialog \"Font\"\nselect 1136 \"Courier New\"\nset 1138 \"14\"\nselect 1137 \"Bold Italic\"\n"
      "check 1040\nselect 1139 \"Navy\"\nexpect-text 1092 \"Courier New, Bold Italic, 14 pt\"\nclick OK\n",
      [&] { return ChooseFontA(&cf); });
  EXPECT_TRUE(ok);
  EXPECT_STREQ(lf.lfFaceName, "Courier New");
  // 14 * 96 / 72 = 18.67, rounded to 19. The minus sign means the height of the characters, not of
  // the whole line.
  EXPECT_EQ(lf.lfHeight, -19);  // 14 points at 96 dots an inch
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  // The point size is kept in tenths of a point.
  EXPECT_EQ(cf.iPointSize, 140);
  EXPECT_EQ(cf.rgbColors, RGB(0, 0, 128));
  EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(ChooseDialogTest, AFontStartsFromTheCallersAndRefusesSizesOutsideTheLimits) {
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Times New Roman");
  lf.lfHeight = -16;  // 12 points
  lf.lfUnderline = 1;
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &lf;
  cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_LIMITSIZE;
  cf.nSizeMin = 8;
  // Sizes from 8 to 12 points are allowed. The starting height of 16 pixels gives 16 * 72 / 96 =
  // 12 points, just inside.
  cf.nSizeMax = 12;
  // 20 points is refused (the message box takes its OK), 10 taken.
  const BOOL ok = Played(
      "dialog \"Font\"\nexpect-text 1136 \"Times New Roman\"\nexpect-text 1138 \"12\"\nexpect-checked 1041\n"
      "set 1138 \"20\"\nclick OK\nexpect-text 1138 \"20\"\nset 1138 \"10\"\nclick OK\n",
      [&] { return ChooseFontA(&cf); });
  EXPECT_TRUE(ok);
  EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
  EXPECT_EQ(cf.iPointSize, 100);
  EXPECT_EQ(lf.lfUnderline, 1);
  // The caller left the weight at 0, and it comes back as regular, 400.
  EXPECT_EQ(lf.lfWeight, 400);
  cf.Flags = CF_ENABLETEMPLATE;
  EXPECT_FALSE(ChooseFontA(&cf));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_NOTEMPLATE));
}

}  // namespace
