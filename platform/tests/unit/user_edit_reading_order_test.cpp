// The edit's reading order, switched as a user switches it (Ctrl with the
// right or left Shift key, the context menu) under a UI script, and text
// typed as Unicode kept in the character set of the edit's font.
#include <memory>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "user_test_support.h"
#include "win/gdi.h"
#include "win/uiscript.h"

namespace {

using mfp::test::SettingsTemplate;
using mfp::test::UserFixture;
using namespace mfp::test::settings_ids;

// What the dialog saw: the edit's notifications of a switch, and at OK its
// styles and text.
struct Seen {
  BYTE fontCharSet = 0;  // 0: the edit has no font of its own
  std::vector<int> switches;
  LONG exStyle = 0, style = 0;
  std::string text;
};

// The Seen pointer comes in as WM_INITDIALOG's lParam and is kept in DWLP_USER, where each later
// message finds it. Until then the slot reads null, which the WM_COMMAND branch must tolerate.
INT_PTR CALLBACK OrderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* seen = reinterpret_cast<Seen*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    seen = reinterpret_cast<Seen*>(lParam);
    if (seen->fontCharSet) {
      LOGFONTA lf{};
      lf.lfHeight = -11;
      lf.lfCharSet = seen->fontCharSet;
      SendDlgItemMessageA(dialog, kName, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&lf)), 0);
    }
    // TRUE lets the dialog manager give the focus to the first tab stop.
    return TRUE;
  }
  if (message != WM_COMMAND || !seen) return FALSE;
  const int code = HIWORD(wParam);
  // Switches are appended, not just flagged, so order and repeats count: right then left must give
  // exactly {kRtl, kLtr}.
  if (LOWORD(wParam) == kName && (code == EN_ALIGN_RTL_EC || code == EN_ALIGN_LTR_EC)) seen->switches.push_back(code);
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
    // The edit is read before EndDialog, because the modal call destroys the dialog and its
    // controls before it returns to Run.
    HWND edit = GetDlgItem(dialog, kName);
    seen->exStyle = GetWindowLongA(edit, GWL_EXSTYLE);
    seen->style = GetWindowLongA(edit, GWL_STYLE);
    char text[64] = "";
    GetWindowTextA(edit, text, sizeof text);
    seen->text = text;
    // WM_SETFONT leaves the font with its sender, so the one made at WM_INITDIALOG is fetched back
    // while the edit exists and deleted here. An edit that was given none yields null and nothing
    // is deleted.
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0));
    EndDialog(dialog, LOWORD(wParam));
    if (font) DeleteObject(font);
  }
  return TRUE;
}

class EditReadingOrderTest : public UserFixture {
 protected:
  // Runs one modal dialog under a script and returns what its procedure recorded. The first
  // "dialog" line is supplied here, so callers pass only the steps. A step that fails shows up in
  // the script's Error() afterwards.
  Seen Run(const std::string& text, BYTE fontCharSet = 0) {
    std::string error;
    std::unique_ptr<mfp::UiScript> script = mfp::UiScript::Parse("dialog \"Settings\"\n" + text, &error);
    EXPECT_NE(script, nullptr) << error;
    Seen seen;
    // EXPECT_NE does not stop the function, so a script that failed to parse has to leave here
    // before it is used.
    if (!script) return seen;
    seen.fontCharSet = fontCharSet;
    mfp::DialogDriver* before = mfp::SetDialogDriver(script.get());
    std::vector<BYTE> t = SettingsTemplate();
    DialogBoxIndirectParamA(nullptr, t.data(), nullptr, OrderDialogProc, reinterpret_cast<LPARAM>(&seen));
    // The driver is held as a raw pointer, so the previous one goes back before the script is
    // destroyed on return.
    mfp::SetDialogDriver(before);
    EXPECT_EQ(script->Error(), "");
    return seen;
  }
};

constexpr int kRtl = EN_ALIGN_RTL_EC, kLtr = EN_ALIGN_LTR_EC;
// Leaves the script addressing the menu; steps meant for the settings dialog must follow a kBack.
const std::string kMenu = "context-menu 101\ndialog \"Edit menu\"\n";
const std::string kBack = "dialog \"Settings\"\n";

TEST_F(EditReadingOrderTest, CtrlWithAShiftKeyOrTheContextMenuSwitchesTheReadingOrder) {
  const struct {
    const char* what;
    std::string script;
    bool rightToLeft;
    std::vector<int> switches;
  } kCases[] = {
      {"Ctrl and the right Shift", "key 101 ctrl+rshift\n", true, {kRtl}},
      {"then Ctrl and the left Shift", "key 101 ctrl+rshift\nkey 101 ctrl+lshift\n", false, {kRtl, kLtr}},
      {"the right Shift alone", "key 101 rshift\n", false, {}},
      {"Ctrl alone", "key 101 ctrl\n", false, {}},
      {"another key pressed before the Shift is let go", "key 101 ctrl+rshift+left\n", false, {}},
      {"the menu's item", kMenu + "expect-unchecked 32768\nclick 32768\n", true, {kRtl}},
      {"the menu shows the order and switches it back",
       "key 101 ctrl+rshift\n" + kMenu + "expect-checked 32768\nclick 32768\n", false, {kRtl, kLtr}},
      {"the menu closed without a choice", kMenu, false, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // kBack is added to every row, also to those that never left the settings dialog, so the OK
    // click always addresses that dialog.
    const Seen seen = Run(c.script + kBack + "click OK\n");
    // The three style bits must move together: after right then left Shift all of them are clear
    // again, though two switches were recorded.
    EXPECT_EQ((seen.exStyle & WS_EX_RTLREADING) != 0, c.rightToLeft);
    EXPECT_EQ((seen.exStyle & WS_EX_RIGHT) != 0, c.rightToLeft);
    EXPECT_EQ((seen.style & ES_RIGHT) != 0, c.rightToLeft);
    EXPECT_EQ(seen.switches, c.switches);
    EXPECT_EQ(seen.text, "Anna");
  }
}

TEST_F(EditReadingOrderTest, TheMenuSelectsAllAndDeletesTheSelection) {
  // Delete is there only for a selection (the caret put at the end: none).
  const std::string noSelection = "key 101 end\n" + kMenu + "expect-disabled 771\n" + kBack;
  EXPECT_EQ(Run(noSelection + "click OK\n").text, "Anna");
  // The menu is opened twice after the first check: click 177 makes the selection, and only then
  // is 771 expected to be enabled and able to empty the text.
  EXPECT_EQ(Run(noSelection + kMenu + "click 177\n" + kBack + kMenu + "expect-enabled 771\nclick 771\n" + kBack +
                "click OK\n")
                .text,
            "");
}

// Four Hebrew letters, two UTF-8 bytes each, end up as four bytes in the edit. The second row
// types the same letters without a font and expects no bytes at all, not substitutes such as
// question marks.
TEST_F(EditReadingOrderTest, UnicodeIsTypedInTheCharacterSetOfTheEditsFont) {
  const struct {
    const char* what;
    BYTE charSet;
    const char* typed;  // UTF-8
    std::string text;   // the edit's bytes after "Anna"
  } kCases[] = {
      {"Hebrew in a Hebrew font: Windows-1255", HEBREW_CHARSET, "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xf9\xec\xe5\xed"},
      {"Hebrew without a font: refused", 0, "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", ""},
      {"a Western letter", 0, "\xc3\xa9!", "\xe9!"},
      {"the shekel sign in a Hebrew font", HEBREW_CHARSET, "\xe2\x82\xaa", "\xa4"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The expected text keeps "Anna" in front, so typing by script has to add to the text and not
    // replace it.
    EXPECT_EQ(Run(std::string("type 101 \"") + c.typed + "\"\nclick OK\n", c.charSet).text, "Anna" + c.text);
  }
}

}  // namespace
