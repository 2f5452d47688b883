// What a user's mouse and keys do to a dialog beyond Tab and Enter: a
// click on a tab control's tab (the same tab its picture draws there),
// Alt mnemonics, and drop-down combo boxes opened, walked and closed.
#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "user_test_support.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/snapshot.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// The notifications a dialog's items send, as "id:code" (WM_COMMAND) or
// "id:tab-changing" / "id:tab-change" (WM_NOTIFY).
std::vector<std::string>* heard = nullptr;
// The answer given to TCN_SELCHANGING: true keeps the tab control on its present tab.
bool refuseTabChange = false;

// An empty name means the code is not followed, and Listening drops it; the focus and change
// notices of edits go that way. Codes only have meaning per control class: BN_KILLFOCUS has the
// same number as CBN_DROPDOWN, but buttons send it only with BS_NOTIFY, which no dialog here uses.
std::string CodeName(WORD code) {
  switch (code) {
    case CBN_SELCHANGE: return "selchange";
    case CBN_DROPDOWN: return "dropdown";
    case CBN_CLOSEUP: return "closeup";
    case CBN_SELENDOK: return "endok";
    case CBN_SELENDCANCEL: return "endcancel";
    case BN_CLICKED: return "clicked";
    default: return "";
  }
}

// The dialog procedure of the dialogs below. It is silent while heard is null, so a test can set
// up and take down without filling its list. An Enter that the dialog turns into its default
// command has id 1 and code 0, and so is logged as "1:clicked".
INT_PTR CALLBACK Listening(HWND d, UINT m, WPARAM w, LPARAM l) {
  if (!heard) return FALSE;
  if (m == WM_COMMAND && !CodeName(HIWORD(w)).empty()) {
    heard->push_back(std::to_string(LOWORD(w)) + ":" + CodeName(HIWORD(w)));
    return TRUE;
  }
  if (m == WM_NOTIFY) {
    auto* n = reinterpret_cast<const NMHDR*>(l);
    if (n->code == TCN_SELCHANGING) {
      heard->push_back(std::to_string(n->idFrom) + ":tab-changing");
      // A dialog procedure's return value only says whether the message was handled. The answer
      // itself has to be left in DWLP_MSGRESULT, and TRUE must be returned for it to count.
      SetWindowLongPtrA(d, DWLP_MSGRESULT, refuseTabChange);
      return TRUE;
    }
    // This notice comes after the change and needs no answer, so it falls through to FALSE.
    if (n->code == TCN_SELCHANGE) heard->push_back(std::to_string(n->idFrom) + ":tab-change");
  }
  return FALSE;
}

class DialogInputTest : public UserFixture {
 protected:
  // heard is cleared first, because destroying a dialog can still send notifications and the
  // vector belonged to a test that has ended. Dialogs that a test already destroyed are skipped,
  // the rest go before the base fixture is taken down.
  void TearDown() override {
    heard = nullptr;
    refuseTabChange = false;
    for (HWND d : made_)
      if (IsWindow(d)) DestroyWindow(d);
    UserFixture::TearDown();
  }
  // Each dialog's template bytes and window are kept until the fixture ends, so a test may build
  // many dialogs, one per table row, and leave the last one open.
  HWND Dialog(TemplateBuilder b) {
    bytes_.push_back(b.Bytes());
    HWND d = CreateDialogIndirectParamA(nullptr, bytes_.back().data(), nullptr, Listening, 0);
    EXPECT_NE(d, nullptr) << mfp::LastDialogError();
    made_.push_back(d);
    return d;
  }
  // The point is in the client coordinates of h and may lie outside it. MAKELPARAM keeps 16 bits
  // of each part, so an x of -20 travels as 0xFFEC.
  static void Click(HWND h, POINT p) {
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  // A key as the dialog's loop hands it on: IsDialogMessage first, then
  // the focus, with the characters TranslateMessage posts.
  static void Key(HWND d, WPARAM vk, bool alt = false) {
    // The key goes to whatever window has the focus, so a test has to set the focus first. Bit 29
    // of LPARAM marks Alt as held, which belongs with WM_SYSKEYDOWN.
    MSG m{GetFocus(), static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, alt ? LPARAM{1} << 29 : 0, 0, {}};
    IsDialogMessageA(d, &m);
    // The queue is emptied before returning, so characters from one key cannot turn up during the
    // next step.
    MSG posted;
    while (PeekMessageA(&posted, nullptr, 0, 0, PM_REMOVE)) IsDialogMessageA(d, &posted);
  }
  std::vector<std::vector<BYTE>> bytes_;
  std::vector<HWND> made_;
  std::vector<std::string> log_;
};

// --- tabs -----------------------------------------------------------------

constexpr int kTabs = 50;
// The tab at index 2 has a longer title than the one at index 1, which the width check relies on.
const char* const kTitles[] = {"Paper", "Sender", "Address book", "About"};

HWND Tabs(HWND d) {
  HWND tabs = GetDlgItem(d, kTabs);
  for (int i = 0; i < 4; ++i) {
    // The mask says that only the text is given, and -1 means no image. The const_cast is needed
    // because the structure is also used to read titles back; inserting does not write to it.
    TCITEMA it{TCIF_TEXT, 0, 0, const_cast<char*>(kTitles[i]), 0, -1, 0};
    SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  }
  return tabs;
}

// The rectangles come from the control itself, and the hit tests are then built from them, so the
// test does not depend on the width of the font.
TEST_F(DialogInputTest, TabsLieInOneRowAsWideAsTheirTitles) {
  HWND d = Dialog(TemplateBuilder("tabs", 240, 100).Item({WC_TABCONTROL, kTabs, 5, 5, 230, 80, 0, ""}));
  HWND tabs = Tabs(d);
  std::vector<RECT> r(4);
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r[i])));
  EXPECT_EQ(r[0].left, 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[i].top, 0);
    EXPECT_EQ(r[i].bottom, r[0].bottom) << i;
    // Neighbours share an edge: the right of one is the left of the next, with no gap where a
    // click would be lost.
    if (i) EXPECT_EQ(r[i].left, r[i - 1].right) << "tab " << i << " starts where the one before ends";
  }
  EXPECT_GT(r[2].right - r[2].left, r[1].right - r[1].left) << "the longer title, the wider tab";
  RECT none{};
  // Index 4 is one past the last tab, so there is no rectangle to give.
  EXPECT_FALSE(SendMessageA(tabs, TCM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&none)));

  struct Case {
    const char* what;
    POINT at;
    // -1 is the control's answer for a point on no tab. The right and bottom edges do not belong
    // to a tab, so the last pixel of the second is at right - 1, while its left edge is already
    // its own.
    int tab;
    UINT flags;
  } cases[] = {
      {"middle of the first", {(r[0].left + r[0].right) / 2, r[0].bottom / 2}, 0, TCHT_ONITEM},
      {"first pixel of the second", {r[1].left, 1}, 1, TCHT_ONITEM},
      {"last pixel of the second", {r[1].right - 1, r[1].bottom - 1}, 1, TCHT_ONITEM},
      {"middle of the last", {(r[3].left + r[3].right) / 2, 4}, 3, TCHT_ONITEM},
      {"the margin left of the row", {1, 4}, -1, TCHT_NOWHERE},
      {"right of the last tab", {r[3].right + 3, 4}, -1, TCHT_NOWHERE},
      {"below the row, on the page", {(r[1].left + r[1].right) / 2, r[1].bottom + 2}, -1, TCHT_NOWHERE},
  };
  for (const Case& c : cases) {
    // The flags start at 0 and are filled in by the message, while the tab's index is its return
    // value.
    TCHITTESTINFO info{c.at, 0};
    EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.tab) << c.what;
    EXPECT_EQ(info.flags, c.flags) << c.what;
  }
}

TEST_F(DialogInputTest, ThePictureDrawsEachTabWhereClicksFindIt) {
  HWND d = Dialog(TemplateBuilder("tabs", 240, 100).Item({WC_TABCONTROL, kTabs, 5, 5, 230, 80, 0, ""}));
  HWND tabs = Tabs(d);
  // Tab 0 is chosen so that tabs 1 to 3 are drawn as unselected, which is what the colours below
  // describe.
  SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
  mfp::WindowPicture pic;
  ASSERT_TRUE(mfp::DrawWindowPicture(d, &pic));
  RECT window, tabsOnScreen;
  GetWindowRect(d, &window);
  GetWindowRect(tabs, &tabsOnScreen);
  // Both rectangles are in screen coordinates, so their difference moves a point of the control
  // into the picture. Pixels are 3 bytes each in rows without padding: with the control at (7, 9)
  // in a picture 300 wide, point (1, 2) is at ((2 + 9) * 300 + 8) * 3 = 9924.
  auto pixel = [&](int x, int y) {  // a point of the tab control, in the picture
    const size_t at = (static_cast<size_t>(y + tabsOnScreen.top - window.top) * pic.width +
                       (x + tabsOnScreen.left - window.left)) * 3;
    return RGB(pic.rgb[at], pic.rgb[at + 1], pic.rgb[at + 2]);
  };
  for (int i = 1; i < 4; ++i) {  // the unselected ones: a black right edge, a white top
    RECT r{};
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    // The right edge is exclusive, so the tab's last column is right - 1.
    EXPECT_EQ(pixel(r.right - 1, r.top + 6), RGB(0, 0, 0)) << "right edge of tab " << i;
    EXPECT_EQ(pixel((r.left + r.right) / 2, r.top + 2), RGB(255, 255, 255)) << "top of tab " << i;
  }
}

// The rows run on one dialog and each starts from the selection the one before left: tab 2 after
// the first row, still 2 after the repeated click, the refusal and the miss, then 0. A refused
// change shows the question but no change notice after it.
TEST_F(DialogInputTest, AClickOnATabAsksTheParentAndChoosesIt) {
  HWND d = Dialog(TemplateBuilder("tabs", 240, 100).Item({WC_TABCONTROL, kTabs, 5, 5, 230, 80, WS_TABSTOP, ""}));
  HWND tabs = Tabs(d);
  auto centre = [&](int i) {
    RECT r{};
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  struct Case {
    const char* what;
    POINT at;
    bool refuse;
    int selected;
    std::vector<std::string> told;
  } cases[] = {
      {"another tab", centre(2), false, 2, {"50:tab-changing", "50:tab-change"}},
      {"the selected tab again", centre(2), false, 2, {}},
      {"a tab the parent refuses", centre(1), true, 2, {"50:tab-changing"}},
      {"below the tabs", POINT{centre(0).x, 40}, false, 2, {}},
      {"the first tab", centre(0), false, 0, {"50:tab-changing", "50:tab-change"}},
  };
  // The focus is taken away first, so the last check can only pass if a click brought it to the
  // tabs.
  SetFocus(nullptr);
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // Recording covers just the click, and the answer of the parent is set before it, since the
    // question is put while the click is being handled.
    heard = &got;
    refuseTabChange = c.refuse;
    Click(tabs, c.at);
    heard = nullptr;
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), c.selected) << c.what;
    EXPECT_EQ(got, c.told) << c.what;
  }
  EXPECT_EQ(GetFocus(), tabs) << "a click gives the tabs the focus";
}

// --- mnemonics ------------------------------------------------------------

constexpr int kNameLabel = 9, kName = 10, kDuplex = 11, kPortrait = 12, kLandscape = 13, kApply = 14,
              kOptions = 15, kSpeed = 16, kRaw = 17, kRawEdit = 18, kQuit = 19, kBold = 20, kBack = 21,
              kHidden = 22;

// The order of the items matters as much as their text. A label or group box hands its letter to
// an item that follows it, so the name edit comes right after "&Name:" and the combo box right
// after "&Options". WS_GROUP on "&Apply" ends the group of the two radio buttons. Bold and Back
// share the letter b on purpose of the two rows that look for it.
TemplateBuilder MnemonicDialog() {
  return TemplateBuilder("letters", 240, 170)
      .Item({"static", kNameLabel, 5, 5, 40, 8, SS_LEFT, "&Name:"})
      .Item({"edit", kName, 50, 5, 80, 12, WS_TABSTOP | WS_BORDER, ""})
      .Item({"button", kDuplex, 5, 20, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP, "&Duplex"})
      .Item({"button", kPortrait, 5, 32, 80, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "&Portrait"})
      .Item({"button", kLandscape, 5, 44, 80, 10, BS_AUTORADIOBUTTON, "&Landscape"})
      .Item({"button", kApply, 5, 58, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "&Apply"})
      .Item({"button", kOptions, 5, 75, 120, 30, BS_GROUPBOX, "&Options"})
      .Item({"combobox", kSpeed, 10, 85, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP, ""})
      .Item({"static", kRaw, 5, 110, 40, 8, SS_LEFT | SS_NOPREFIX, "&Raw"})
      .Item({"edit", kRawEdit, 50, 110, 80, 12, WS_TABSTOP | WS_BORDER, ""})
      .Item({"button", kQuit, 5, 125, 70, 14, BS_PUSHBUTTON | WS_TABSTOP, "Save && &Quit"})
      .Item({"button", kBold, 80, 125, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP, "&Bold"})
      .Item({"button", kBack, 140, 125, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, "&Back"})
      .Item({"button", kHidden, 140, 140, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, "&Zap"});
}

// The b rows show the search order. From Quit the next match is Bold; from Back nothing follows
// that fits, so the search wraps round to Bold again. Starting from the first item every time
// would pass over the difference only by luck.
TEST_F(DialogInputTest, MnemonicsActOnTheItemTheirLetterMarks) {
  struct Case {
    const char* what;
    UINT message;
    char letter;
    // The focus the row starts with. It decides where the search for a letter begins and whether a
    // letter without Alt is a mnemonic or typed text.
    int focusFrom;  // 0: no focus in the dialog
    int focusTo;    // the focus afterwards
    std::vector<std::string> told;
    int checked;  // a button checked afterwards, 0: none looked at
  } cases[] = {
      {"a label gives the focus to its edit", WM_SYSCHAR, 'n', kApply, kName, {}, 0},
      {"upper case is the same letter", WM_SYSCHAR, 'N', kApply, kName, {}, 0},
      {"a check box is focused and clicked", WM_SYSCHAR, 'd', kName, kDuplex, {"11:clicked"}, kDuplex},
      {"a radio button is focused and checked", WM_SYSCHAR, 'l', kName, kLandscape, {"13:clicked"}, kLandscape},
      {"a push button is clicked, the focus stays", WM_SYSCHAR, 'a', kName, kName, {"14:clicked"}, 0},
      {"a group box names the first item inside", WM_SYSCHAR, 'o', kName, kSpeed, {}, 0},
      {"\"&&\" is a plain ampersand", WM_SYSCHAR, 's', kName, kName, {}, 0},
      {"the letter after \"&&\" is marked", WM_SYSCHAR, 'q', kName, kName, {"19:clicked"}, 0},
      {"a no-prefix label marks nothing", WM_SYSCHAR, 'r', kName, kName, {}, 0},
      {"a disabled item is passed over", WM_SYSCHAR, 'z', kName, kName, {}, 0},
      {"the next after the focus of two alike", WM_SYSCHAR, 'b', kQuit, kBold, {"20:clicked"}, kBold},
      {"wrapping past the last", WM_SYSCHAR, 'b', kBack, kBold, {"20:clicked"}, kBold},
      {"a letter alone on a button", WM_CHAR, 'd', kApply, kDuplex, {"11:clicked"}, kDuplex},
      {"a letter alone in an edit is typed", WM_CHAR, 'd', kName, kName, {}, 0},
      {"no focus in the dialog", WM_SYSCHAR, 'p', 0, kPortrait, {"12:clicked"}, kPortrait},
  };
  for (const Case& c : cases) {
    // A click toggles a check box or moves a radio button, so each row starts with a new dialog.
    HWND d = Dialog(MnemonicDialog());
    SetFocus(c.focusFrom ? GetDlgItem(d, c.focusFrom) : nullptr);
    std::vector<std::string> got;
    heard = &got;
    // The message is addressed to the item with the focus, or to the dialog itself when there is
    // none. Only the Alt rows carry bit 29.
    MSG m{c.focusFrom ? GetDlgItem(d, c.focusFrom) : d, c.message, static_cast<BYTE>(c.letter),
          c.message == WM_SYSCHAR ? LPARAM{1} << 29 : 0, 0, {}};
    // TRUE is expected in every row, also where no item answers the letter: the dialog has dealt
    // with the message either way.
    EXPECT_TRUE(IsDialogMessageA(d, &m)) << c.what;
    heard = nullptr;
    EXPECT_EQ(GetFocus(), GetDlgItem(d, c.focusTo)) << c.what;
    EXPECT_EQ(got, c.told) << c.what;
    // Rows with 0 here click a push button or nothing at all, so there is no check to look at.
    if (c.checked) EXPECT_EQ(IsDlgButtonChecked(d, c.checked), BST_CHECKED) << c.what;
    DestroyWindow(d);
  }
}

// --- drop-down combo boxes ------------------------------------------------

constexpr int kPaper = 30, kBelow = 31;

// Eight items, with "Letter" at index 1 selected. Starting at 1 leaves room to move both ways and
// makes a return to the old item differ from a jump to the first.
HWND PaperCombo(HWND d) {
  HWND combo = GetDlgItem(d, kPaper);
  for (const char* s : {"A4", "Letter", "Legal", "A5", "B5", "Executive", "Folio", "Statement"})
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  return combo;
}

// The button below is there to take the focus away from the combo box. The box's height of 60
// counts the list as well as the field.
TemplateBuilder ComboDialog(DWORD kind) {
  return TemplateBuilder("paper", 160, 120)
      .Item({"combobox", kPaper, 10, 10, 100, 60, kind | WS_TABSTOP, ""})
      .Item({"button", kBelow, 10, 30, 100, 14, BS_PUSHBUTTON | WS_TABSTOP, "Below"});
}

// The steps of a user at a combo box.
enum Act {
  // The clicks become points relative to the combo box, the keys go through the dialog as a user's
  // would, and the last one moves the focus to the button.
  kClickArrow, kClickField, kClickRow0, kClickRow2, kClickOffList, kClickBeside, kDown, kUp, kEnter, kEscape, kF4,
  kAltDown, kFocusAway
};

// Every step of an open list changes the selection and says so at once, and closing then keeps or
// undoes it. With F4, Down, Down, Up, Enter the selection runs 1, 2, 3, 2 and stays. With Escape
// after two Downs it runs 1, 2, 3 and back to 1, and that return is one more "selchange" between
// "endcancel" and "closeup".
TEST_F(DialogInputTest, DropDownListsOpenWalkAndClose) {
  struct Case {
    const char* what;
    DWORD kind;
    std::vector<Act> acts;
    int selected;
    bool dropped;
    // The whole list is compared, so a missing, extra or misplaced notification fails the row.
    std::vector<std::string> told;
  } cases[] = {
      {"a click on the arrow opens", CBS_DROPDOWNLIST, {kClickArrow}, 1, true, {"30:dropdown"}},
      {"a drop-list opens by its field too", CBS_DROPDOWNLIST, {kClickField}, 1, true, {"30:dropdown"}},
      {"a drop-down's field is its edit", CBS_DROPDOWN, {kClickField}, 1, false, {}},
      {"a drop-down opens by its arrow", CBS_DROPDOWN, {kClickArrow}, 1, true, {"30:dropdown"}},
      {"a simple box never drops", CBS_SIMPLE, {kClickArrow, kF4}, 1, false, {}},
      {"a click on a row chooses it",
       CBS_DROPDOWNLIST,
       {kClickArrow, kClickRow2},
       2,
       false,
       {"30:dropdown", "30:selchange", "30:endok", "30:closeup"}},
      {"the top row",
       CBS_DROPDOWNLIST,
       {kClickArrow, kClickRow0},
       0,
       false,
       {"30:dropdown", "30:selchange", "30:endok", "30:closeup"}},
      {"keys walk the open list, Enter keeps",
       CBS_DROPDOWNLIST,
       {kF4, kDown, kDown, kUp, kEnter},
       2,
       false,
       {"30:dropdown", "30:selchange", "30:selchange", "30:selchange", "30:endok", "30:closeup"}},
      {"Escape brings back the item of the opening",
       CBS_DROPDOWNLIST,
       {kAltDown, kDown, kDown, kEscape},
       1,
       false,
       {"30:dropdown", "30:selchange", "30:selchange", "30:endcancel", "30:selchange", "30:closeup"}},
      {"Alt+Down closes what it opened",
       CBS_DROPDOWNLIST,
       {kAltDown, kDown, kAltDown},
       2,
       false,
       {"30:dropdown", "30:selchange", "30:endok", "30:closeup"}},
      {"a click on the field again closes on what it shows",
       CBS_DROPDOWNLIST,
       {kClickArrow, kDown, kClickField},
       2,
       false,
       {"30:dropdown", "30:selchange", "30:endok", "30:closeup"}},
      {"a click past the list's rows cancels",
       CBS_DROPDOWNLIST,
       {kClickArrow, kDown, kClickOffList},
       1,
       false,
       {"30:dropdown", "30:selchange", "30:endcancel", "30:selchange", "30:closeup"}},
      {"a press beside the field (the box holds the capture) cancels",
       CBS_DROPDOWNLIST,
       {kClickArrow, kDown, kClickBeside},
       1,
       false,
       {"30:dropdown", "30:selchange", "30:endcancel", "30:selchange", "30:closeup"}},
      {"the focus leaving cancels",
       CBS_DROPDOWNLIST,
       {kClickArrow, kDown, kFocusAway},
       1,
       false,
       {"30:dropdown", "30:selchange", "30:endcancel", "30:selchange", "30:closeup"}},
      {"closed, the arrows step the selection", CBS_DROPDOWNLIST, {kDown, kDown}, 3, false,
       {"30:selchange", "30:selchange"}},
      {"closed, Enter is the dialog's", CBS_DROPDOWNLIST, {kEnter}, 1, false, {"1:clicked"}},
  };
  for (const Case& c : cases) {
    HWND d = Dialog(ComboDialog(c.kind));
    HWND combo = PaperCombo(d);
    SetFocus(combo);
    RECT r;
    GetClientRect(combo, &r);
    // Index -1 asks for the height of the field, index 0 for that of a list row.
    const int field = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    // The rectangle is read while the list is closed but already takes in its rows. Room for more
    // than four keeps the click on row 2 well inside.
    ASSERT_GT(r.bottom, field + 4 * row) << "the template leaves room for rows";
    std::vector<std::string> got;
    // Recording starts after the items, the selection and the focus are in place, so only the acts
    // are heard.
    heard = &got;
    for (Act a : c.acts) {
      switch (a) {
        case kClickArrow: Click(combo, POINT{r.right - 6, field / 2}); break;
        case kClickField: Click(combo, POINT{10, field / 2}); break;
        // The middle of a row: with a field of 20 and rows of 16, row 0 is hit at 20 + 1 + 8 = 29
        // and row 2 at 20 + 1 + 32 + 8 = 61.
        case kClickRow0: Click(combo, POINT{10, field + 1 + row / 2}); break;
        case kClickRow2: Click(combo, POINT{10, field + 1 + 2 * row + row / 2}); break;
        // Below the box altogether, so no row is meant and the open list is cancelled.
        case kClickOffList: Click(combo, POINT{10, r.bottom + 3}); break;
        // Left of the box, at a negative x. Such a press reaches the box in real use only through
        // the mouse capture.
        case kClickBeside: Click(combo, POINT{-20, field / 2}); break;
        case kDown: Key(d, VK_DOWN); break;
        case kUp: Key(d, VK_UP); break;
        case kEnter: Key(d, VK_RETURN); break;
        case kEscape: Key(d, VK_ESCAPE); break;
        case kF4: Key(d, VK_F4); break;
        case kAltDown: Key(d, VK_DOWN, true); break;
        case kFocusAway: SetFocus(GetDlgItem(d, kBelow)); break;
      }
    }
    heard = nullptr;
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selected) << c.what;
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, c.dropped) << c.what;
    EXPECT_EQ(got, c.told) << c.what;
    // An open list that did not hold the capture would miss presses elsewhere; one that kept it
    // after closing would swallow them.
    EXPECT_EQ(GetCapture(), c.dropped ? combo : nullptr) << c.what << ": the capture while open, only";
    DestroyWindow(d);
  }
}

TEST_F(DialogInputTest, AnOpenListScrollsToKeepItsSelectionInView) {
  HWND d = Dialog(ComboDialog(CBS_DROPDOWNLIST));
  HWND combo = PaperCombo(d);
  SetFocus(combo);
  // The list is opened by message here, and the arrow keys that follow walk it while it stays
  // open.
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT r;
  GetClientRect(combo, &r);
  const int field = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  // The division drops a row that would show only in part.
  const int rows = (r.bottom - field - 2) / static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  // If all eight items fitted, nothing would scroll and the checks on the top index would prove
  // nothing.
  ASSERT_LT(rows, 8) << "fewer rows than items";
  EXPECT_EQ(SendMessageA(combo, CB_GETTOPINDEX, 0, 0), 0);
  // Six steps from index 1 end at 7, the last item.
  for (int i = 0; i < 6; ++i) Key(d, VK_DOWN);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 7);
  // With 4 rows, for example, the top index is 4 and items 4 to 7 show.
  EXPECT_EQ(SendMessageA(combo, CB_GETTOPINDEX, 0, 0), 8 - rows) << "the last item shows on the last row";
  // Home goes back to the first item, so the list has to scroll up again as well as down.
  Key(d, VK_HOME);
  EXPECT_EQ(SendMessageA(combo, CB_GETTOPINDEX, 0, 0), 0);
}

}  // namespace
