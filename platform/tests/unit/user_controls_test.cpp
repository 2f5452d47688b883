// The predefined controls' behaviour: edit limits in bytes and what each
// edit style lets through, the kinds of button and radio groups, and the
// dialog helpers that read numbers.
#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "user_test_support.h"
#include "win/dialog.h"
#include "win/images.h"
#include "win/scrollbar.h"

namespace {

using mfp::test::MessageLog;
using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// A window left open here is closed by the test itself with DestroyWindow. The dialogs have
// neither a parent window nor a dialog procedure, so the controls meet default handling until a
// test swaps in its own window procedure.
class ControlTest : public UserFixture {
 protected:
  // A dialog with one item of each given description.
  HWND Dialog(const std::vector<mfp::test::DialogItem>& items) {
    // The template bytes go into a member, not a local, so they stay valid for as long as the
    // fixture lives or until the next call replaces them.
    TemplateBuilder b("controls", 200, 150);
    for (const auto& i : items) b.Item(i);
    bytes_ = b.Bytes();
    HWND d = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    EXPECT_NE(d, nullptr) << mfp::LastDialogError();
    return d;
  }
  // The buffer holds 255 bytes and the terminator, so a longer text would come back cut.
  static std::string Text(HWND h) {
    char buf[256];
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
  }
  static void Type(HWND h, const std::string& keys) {
    // The cast matters for 8-bit letters: where char is signed, '\xe9' would widen to a huge
    // WPARAM instead of 0xE9. The message goes straight to the control, past the focus and the
    // dialog's own key handling.
    for (char c : keys) SendMessageA(h, WM_CHAR, static_cast<unsigned char>(c), 0);
  }

 private:
  std::vector<BYTE> bytes_;
};

// Records the notifications a dialog's items send.
std::vector<WPARAM>* notifications = nullptr;
// A test installs this over the dialog's window procedure and passes everything on to DefDlgProcA,
// so the dialog keeps working while it is watched. The stored WPARAM has the item's id in its low
// word and the code in its high word, which is why the expectations use MAKEWPARAM. Nothing is
// recorded while notifications is null, and it has to be null again before the test's vector goes
// away.
LRESULT CALLBACK NotedParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && notifications) notifications->push_back(w);
  return DefDlgProcA(h, m, w, l);
}

// Each row gets a fresh edit, so neither limit nor text carries over. In the backspace row the
// text runs a, ab, abc, ab, a, ad.
TEST_F(ControlTest, EditsLimitTypingInBytesAndFollowTheirStyles) {
  struct Case {
    const char* what;
    DWORD style;
    WPARAM limit;  // 0: the default
    // The template supplies start, the keys are then sent byte by byte, and text is what the edit
    // must hold at the end.
    std::string start, keys, text;
  } cases[] = {
      {"limit cuts typing", 0, 5, "", "abcdefg", "abcde"},
      {"limit counts bytes of 8-bit text", 0, 3, "", "\xe9\xe8\xe0\xe7", "\xe9\xe8\xe0"},
      {"backspace", 0, 0, "", "abc\b\bd", "ad"},
      {"read-only", ES_READONLY, 0, "keep", "xyz\b", "keep"},
      {"numbers only", ES_NUMBER, 0, "", "1a2-3", "123"},
      {"upper case, 1252 letters too", ES_UPPERCASE, 0, "", "ab\xe9", "AB\xc9"},
      {"lower case", ES_LOWERCASE, 0, "", "AbC", "abc"},
      {"single-line drops control keys", 0, 0, "", "a\r\tb", "ab"},
      {"multi-line Enter is a line break", ES_MULTILINE, 0, "", "a\rb", "a\r\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND d = Dialog({{"edit", 10, 5, 5, 100, 12, c.style, c.start}});
    HWND e = GetDlgItem(d, 10);
    // A row with 0 sends no message at all, so the control's own default stays in force.
    if (c.limit) SendMessageA(e, EM_LIMITTEXT, c.limit, 0);
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // caret where it is: the start
    // An empty selection behind the start text makes the keys append instead of replacing
    // something; for "keep" both ends are 4.
    SendMessageA(e, EM_SETSEL, c.start.size(), static_cast<LPARAM>(c.start.size()));
    Type(e, c.keys);
    EXPECT_EQ(Text(e), c.text);
    DestroyWindow(d);
  }
}

TEST_F(ControlTest, EditLimitsSelectionAndNotifications) {
  HWND d = Dialog({{"edit", 10, 5, 5, 100, 12, 0, ""}, {"edit", 11, 5, 20, 100, 40, ES_MULTILINE, ""},
                   {"edit", 12, 5, 70, 100, 12, ES_PASSWORD, ""}});
  HWND e = GetDlgItem(d, 10);
  // Windows 9x's limits, and EM_LIMITTEXT 0 gives them back.
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 0x7FFE);
  // A multi-line edit starts with 65535 bytes, a single-line one with 32766.
  EXPECT_EQ(SendDlgItemMessageA(d, 11, EM_GETLIMITTEXT, 0, 0), 0xFFFF);
  // This limit of 4 stays in force for the rest of the test and decides how much of the
  // replacement below fits.
  SendMessageA(e, EM_LIMITTEXT, 4, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 4);
  // WM_SETTEXT is not cut; a replacement is, and says so.
  std::vector<WPARAM> seen;
  notifications = &seen;
  // The swap comes after creation, so whatever the items sent while the dialog was being built is
  // not in the list.
  SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotedParent));
  SetWindowTextA(e, "abcdef");
  EXPECT_EQ(Text(e), "abcdef");
  // Setting the text from the program does not count as a modification; the replacement further
  // down does.
  EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), FALSE);
  SendMessageA(e, EM_SETSEL, 1, 3);
  // The answer packs the start into the low word and the end into the high word.
  EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), MAKELONG(1, 3));
  // The two ends come back in ascending order, so the selection is bytes 2 to 5, the "cde" of
  // "abcdef".
  SendMessageA(e, EM_SETSEL, 5, 2);  // given backwards
  EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), MAKELONG(2, 5));
  // Anything sent for the new text and the selections is dropped, which leaves only the messages
  // of the replacement.
  seen.clear();
  // Taking out "cde" leaves "ab" and "f", 3 bytes under a limit of 4, so only the X goes in.
  SendMessageA(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(Text(e), "abXf");  // 3 bytes kept: room for one of the three
  // The order is part of the check: the notice of the cut comes before the update and the change.
  EXPECT_EQ(seen,
            (std::vector<WPARAM>{MAKEWPARAM(10, EN_MAXTEXT), MAKEWPARAM(10, EN_UPDATE), MAKEWPARAM(10, EN_CHANGE)}));
  EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), TRUE);
  // An end of -1 stands for the end of the text, here 4.
  SendMessageA(e, EM_SETSEL, 0, -1);
  EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), MAKELONG(0, 4));
  notifications = nullptr;
  // Read-only by message; the password's mask character.
  SendMessageA(e, EM_SETREADONLY, TRUE, 0);
  // The whole text is still selected, so an edit that took this key would be left with just "q".
  Type(e, "q");
  EXPECT_EQ(Text(e), "abXf");
  EXPECT_EQ(SendDlgItemMessageA(d, 12, EM_GETPASSWORDCHAR, 0, 0), '*');
  SetDlgItemTextA(d, 11, "one\r\ntwo\r\nthree");
  EXPECT_EQ(SendDlgItemMessageA(d, 11, EM_GETLINECOUNT, 0, 0), 3);
  DestroyWindow(d);
}

// WS_GROUP on ids 5 and 8 splits the radio buttons into 5 to 7 and 8 alone. Without it on 8, a
// click there would also clear the others.
TEST_F(ControlTest, ButtonsOfEachKind) {
  HWND d = Dialog({
      {"button", 1, 5, 5, 40, 14, BS_PUSHBUTTON, "Push"},
      {"button", 2, 5, 20, 40, 10, BS_CHECKBOX, "Manual"},
      {"button", 3, 5, 35, 40, 10, BS_AUTOCHECKBOX, "Auto"},
      {"button", 4, 5, 50, 40, 10, BS_AUTO3STATE, "Three"},
      {"button", 5, 5, 65, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP, "R1"},
      {"button", 6, 5, 80, 40, 10, BS_AUTORADIOBUTTON, "R2"},
      {"button", 7, 5, 95, 40, 10, BS_AUTORADIOBUTTON, "R3"},
      {"button", 8, 60, 5, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP, "Other group"},
      {"button", 9, 60, 20, 80, 60, BS_GROUPBOX, "Box"},
  });
  auto click = [&](int id) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); };
  auto state = [&](int id) { return IsDlgButtonChecked(d, id); };
  struct Step {
    int click;
    // Index 0 belongs to id 2, so id 6 is found at index 4. The value 2 is BST_INDETERMINATE, the
    // middle stop of the three-state box on its way from checked back to unchecked.
    std::vector<UINT> states;  // of ids 2..8 after the click
  } steps[] = {
      {2, {0, 0, 0, 0, 0, 0, 0}},  // a manual check box only notifies
      {3, {0, 1, 0, 0, 0, 0, 0}},
      {3, {0, 0, 0, 0, 0, 0, 0}},
      {4, {0, 0, 1, 0, 0, 0, 0}},
      {4, {0, 0, 2, 0, 0, 0, 0}},
      {4, {0, 0, 0, 0, 0, 0, 0}},
      {8, {0, 0, 0, 0, 0, 0, 1}},
      {6, {0, 0, 0, 0, 1, 0, 1}},  // a radio group leaves the other group alone
      {7, {0, 0, 0, 0, 0, 1, 1}},
  };
  // The steps share one dialog and build on each other: the 1 of id 8 in the last two rows is left
  // from the step before them. Reordering the rows changes what they should expect.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    click(s.click);
    std::vector<UINT> got;
    for (int id = 2; id <= 8; ++id) got.push_back(state(id));
    EXPECT_EQ(got, s.states);
  }
  // Only checkable kinds hold a check; a 2-state box takes no third state.
  CheckDlgButton(d, 1, BST_CHECKED);
  EXPECT_EQ(state(1), 0u);
  CheckDlgButton(d, 3, BST_INDETERMINATE);
  // The request for state 2 is stored as 1, checked, and is not ignored.
  EXPECT_EQ(state(3), static_cast<UINT>(BST_CHECKED));
  // A group box is created from the button class but answers the dialog as a static does.
  EXPECT_EQ(SendDlgItemMessageA(d, 9, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // A disabled button does not answer a click.
  std::vector<WPARAM> seen;
  notifications = &seen;
  SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotedParent));
  // The same button is clicked once disabled and once enabled. The single entry expected below
  // shows both that the first click was silent and that the recording worked.
  EnableWindow(GetDlgItem(d, 1), FALSE);
  click(1);
  EnableWindow(GetDlgItem(d, 1), TRUE);
  click(1);
  notifications = nullptr;
  EXPECT_EQ(seen, (std::vector<WPARAM>{MAKEWPARAM(1, BN_CLICKED)}));
  DestroyWindow(d);
}

TEST_F(ControlTest, StaticsKeepTheIconAndImageTheyAreGiven) {
  HWND d = Dialog({{"static", 10, 5, 5, 20, 20, SS_ICON, ""}});
  HWND s = GetDlgItem(d, 10);
  HICON info = LoadIconA(nullptr, IDI_ASTERISK), hand = LoadIconA(nullptr, IDI_HAND);
  // STM_SETICON returns the icon it replaces: nothing the first time, then the one set just
  // before.
  EXPECT_EQ(SendMessageA(s, STM_SETICON, reinterpret_cast<WPARAM>(info), 0), 0);
  EXPECT_EQ(SendMessageA(s, STM_SETICON, reinterpret_cast<WPARAM>(hand), 0), reinterpret_cast<LRESULT>(info));
  EXPECT_EQ(SendMessageA(s, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(hand));
  EXPECT_EQ(SendMessageA(s, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(hand));
  // The control holds an icon, so asking for a bitmap yields 0 and not the icon's handle under
  // another type.
  EXPECT_EQ(SendMessageA(s, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  DestroyWindow(d);
}

// The rows sit on the edges of 32 bits. 4294967295 is the largest unsigned value, and one more
// fails instead of wrapping to 0; 2147483648 is one past the largest signed value. Blanks around a
// number are accepted, letters after it are not.
TEST_F(ControlTest, DialogItemNumbers) {
  HWND d = Dialog({{"edit", 10, 5, 5, 100, 12, 0, ""}});
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  } cases[] = {
      {"42", FALSE, TRUE, 42},
      {"  7 ", FALSE, TRUE, 7},
      {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"-5", FALSE, FALSE, 0},
      {"4294967295", FALSE, TRUE, 4294967295u},
      {"4294967296", FALSE, FALSE, 0},
      {"2147483648", TRUE, FALSE, 0},
      {"12abc", FALSE, FALSE, 0},
      {"", FALSE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetDlgItemTextA(d, 10, c.text);
    // 2 is neither TRUE nor FALSE, so the check also fails if the call leaves the flag untouched.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(d, 10, &ok, c.isSigned), c.value);
    EXPECT_EQ(ok, c.translated);
  }
  // The last argument makes the value signed; read as unsigned, the same bits would be 4294967284.
  SetDlgItemInt(d, 10, static_cast<UINT>(-12), TRUE);
  EXPECT_EQ(Text(GetDlgItem(d, 10)), "-12");
  DestroyWindow(d);
}

}  // namespace

namespace {

std::string Text(HWND h) {
  char buf[256];
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

// Dialogs here hold a single list control with id 20, whose class and style the test picks.
class ListControlTest : public UserFixture {
 protected:
  HWND Dialog(const char* cls, DWORD style) {
    bytes_ = TemplateBuilder("lists", 200, 150).Item({cls, 20, 5, 5, 100, 80, style, ""}).Bytes();
    HWND d = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    EXPECT_NE(d, nullptr) << mfp::LastDialogError();
    return d;
  }
  std::vector<BYTE> bytes_;
};

// The three kinds run through the same steps. Their differences are in the table and in the two
// places where the order of the items decides the result.
TEST_F(ListControlTest, ComboSelectionAndItemData) {
  struct Case {
    const char* what;
    DWORD style;
    std::vector<std::string> order;  // after adding "Letter", "a4", "Legal"
    std::string shownAfterSetText;   // WM_SETTEXT "Free text"
  } cases[] = {
      {"drop-list", CBS_DROPDOWNLIST, {"Letter", "a4", "Legal"}, "Legal"},
      {"drop-down", CBS_DROPDOWN, {"Letter", "a4", "Legal"}, "Free text"},
      {"sorted drop-list", CBS_DROPDOWNLIST | CBS_SORT, {"a4", "Legal", "Letter"}, "Legal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND d = Dialog("combobox", c.style);
    HWND combo = GetDlgItem(d, 20);
    // These run parallel to texts: Letter has 1, a4 has 9 and Legal has 5.
    LPARAM values[] = {1, 9, 5};
    const char* texts[] = {"Letter", "a4", "Legal"};
    for (int i = 0; i < 3; ++i) {
      LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
      // The data has to go to the index that CB_ADDSTRING returned, not to i. In the sorted box
      // "a4" lands at 0, ahead of "Letter", and using i would give its 9 to "Letter".
      SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), values[i]);
    }
    std::vector<std::string> order;
    char text[32];
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      order.push_back(text);
    }
    EXPECT_EQ(order, c.order);
    // Adding strings selects nothing.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Item data stays with its item wherever sorting put it.
    LRESULT a4 = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("A4"));
    // The search for "A4" ignores case. The result is used as an index from here on, so a failed
    // search ends the test.
    ASSERT_GE(a4, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(a4), 0), 9);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(a4), 0), a4);
    EXPECT_EQ(Text(combo), texts[1]);
    // The search takes the first item beginning with "le" in any case: "Letter" at 0 when
    // unsorted, "Legal" at 1 in the order a4, Legal, Letter.
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("le")),
              c.order[0] == "Letter" ? 0 : 1);
    // Out of range: errors, and the selection is cleared by CB_SETCURSEL -1.
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 7, 0), CB_ERR);
    // CB_ERR is the normal answer when the selection is cleared, not a sign of failure.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(Text(combo), "");
    // Two texts are set because the kinds part here: a drop-list takes up the one that names an
    // item and keeps it when the next matches none, while a drop-down shows whatever it was given
    // last.
    SetWindowTextA(combo, "Legal");
    SetWindowTextA(combo, "Free text");
    EXPECT_EQ(Text(combo), c.shownAfterSetText);
    // Deleting an item before the current one keeps the current one.
    SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Letter"));
    // "Letter" is at 0 in the unsorted boxes and at 2 in the sorted one.
    LRESULT letter = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // In the unsorted boxes this removes the selected item itself, so no selection is left. In the
    // sorted one it removes "a4", and "Letter" moves from 2 to 1.
    SendMessageA(combo, CB_DELETESTRING, 0, 0);
    LRESULT now = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (letter == 0) {
      EXPECT_EQ(now, CB_ERR);
    } else {
      EXPECT_EQ(now, letter - 1);
    }
    DestroyWindow(d);
  }
}

TEST_F(ListControlTest, ListBoxSelectionsAndKeys) {
  HWND d = Dialog("listbox", LBS_NOTIFY | LBS_MULTIPLESEL);
  HWND list = GetDlgItem(d, 20);
  for (const char* t : {"one", "two", "three"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // Index -1 addresses all items at once. Taking item 1 out again leaves items 0 and 2, hence the
  // count of 2.
  EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, -1), LB_OKAY);
  EXPECT_EQ(SendMessageA(list, LB_SETSEL, FALSE, 1), LB_OKAY);
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 1, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 9, 0), LB_ERR);
  DestroyWindow(d);

  d = Dialog("listbox", LBS_NOTIFY);
  list = GetDlgItem(d, 20);
  for (const char* t : {"one", "two"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 0), LB_ERR);  // not a multiple-selection box
  std::vector<WPARAM> seen;
  notifications = &seen;
  SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotedParent));
  // This puts the selection on the first of two items, so one Down reaches the end and the second
  // has nowhere to go. Only the first is a change, which gives the single entry expected.
  SendMessageA(list, LB_SETCURSEL, 0, 0);  // by message: no notification
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);  // already at the end
  notifications = nullptr;
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(seen, (std::vector<WPARAM>{MAKEWPARAM(20, LBN_SELCHANGE)}));
  DestroyWindow(d);
}

}  // namespace

// What a scroll bar tells its parent: (code, position) of each WM_HSCROLL.
std::vector<std::pair<int, int>>* scrolls = nullptr;
// The position travels in 16 bits, so -50 arrives as 0xFFCE; the cast to short restores the sign
// that HIWORD alone would lose.
LRESULT CALLBACK ScrollParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_HSCROLL && scrolls) scrolls->push_back({LOWORD(w), static_cast<short>(HIWORD(w))});
  return DefDlgProcA(h, m, w, l);
}

TEST_F(ControlTest, ScrollBarsKeepTheirRangeAndTellTheParentWhatTheUserDid) {
  HWND d = Dialog({{"scrollbar", 10, 5, 5, 100, 10, SBS_HORZ, ""}, {"edit", 11, 5, 20, 40, 12, 0, ""}});
  HWND bar = GetDlgItem(d, 10);
  ASSERT_NE(bar, nullptr);
  // The range and a position within it; only SB_CTL bars exist.
  EXPECT_TRUE(SetScrollRange(bar, SB_CTL, -100, 100, TRUE));
  // SetScrollPos returns the previous position, 0, and holds the new one to the range: 250 becomes
  // 100.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 250, TRUE), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);
  // An odd value that no key would lead to by chance; it is compared again after the key presses.
  SetScrollPos(bar, SB_CTL, -7, TRUE);
  int low = 0, high = 0;
  EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &low, &high));
  EXPECT_EQ(low, -100);
  EXPECT_EQ(high, 100);
  // The dialog has no bar of its own and the edit is not a scroll bar, so both calls fail and the
  // position reads as 0.
  EXPECT_FALSE(SetScrollRange(d, SB_HORZ, 0, 10, TRUE));
  EXPECT_FALSE(SetScrollRange(GetDlgItem(d, 11), SB_CTL, 0, 10, TRUE));
  EXPECT_EQ(GetScrollPos(GetDlgItem(d, 11), SB_CTL), 0);

  std::vector<std::pair<int, int>> seen;
  scrolls = &seen;
  SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ScrollParent));
  // Keys, each code followed by the end of the scroll.
  const std::pair<WPARAM, int> keys[] = {{VK_LEFT, SB_LINELEFT},   {VK_RIGHT, SB_LINERIGHT}, {VK_PRIOR, SB_PAGELEFT},
                                         {VK_NEXT, SB_PAGERIGHT}, {VK_HOME, SB_LEFT},       {VK_END, SB_RIGHT}};
  for (const auto& [key, code] : keys) {
    seen.clear();
    SendMessageA(bar, WM_KEYDOWN, key, 0);
    // The size is asserted because the next two lines index into the list.
    ASSERT_EQ(seen.size(), 2u) << key;
    EXPECT_EQ(seen[0].first, code) << key;
    EXPECT_EQ(seen[1].first, SB_ENDSCROLL);
  }
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), -7) << "the parent moves the thumb, not the bar";

  // Presses: the arrows, the trough on either side of the thumb (at 0 of
  // -100..100: the middle), the thumb dragged to the right end.
  RECT r;
  GetClientRect(bar, &r);
  // The arrows are taken as squares, as wide as the bar is high.
  const int arrow = r.bottom, y = r.bottom / 2;
  SetScrollPos(bar, SB_CTL, 0, TRUE);
  // The thumb is a square too, so it can travel the width less three squares. At 0 it has half of
  // that behind it: in a bar 200 by 16 the travel is 152 and the thumb starts at 16 + 76 = 92.
  const int thumb = arrow + (r.right - 3 * arrow) / 2;
  const std::pair<int, int> presses[] = {{1, SB_LINELEFT},
                                         {r.right - 2, SB_LINERIGHT},
                                         {arrow + 2, SB_PAGELEFT},
                                         {r.right - arrow - 2, SB_PAGERIGHT}};
  for (const auto& [x, code] : presses) {
    seen.clear();
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    ASSERT_EQ(seen.size(), 2u) << x;
    EXPECT_EQ(seen[0].first, code) << x;
  }
  seen.clear();
  // The press is one pixel inside the thumb, and the moves below are measured from that same
  // point.
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb + 1, y));
  EXPECT_EQ(GetCapture(), bar);
  // A quarter of the travel to the left is a quarter of the 200 units of range, so 0 becomes about
  // -50. The tolerance of 2 allows for whole pixels.
  SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb + 1 - (r.right - 3 * arrow) / 4, y));
  // The pointer is 40 pixels past the bar, yet the position stops at 100, the end of the range.
  SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 40, y));
  SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(r.right + 40, y));
  // Two moves give two track messages; the release adds the final position and the end of the
  // scroll.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, SB_THUMBTRACK);
  EXPECT_NEAR(seen[0].second, -50, 2);  // a quarter of the way
  EXPECT_EQ(seen[1], std::make_pair(int{SB_THUMBTRACK}, 100));
  EXPECT_EQ(seen[2], std::make_pair(int{SB_THUMBPOSITION}, 100));
  EXPECT_EQ(seen[3].first, SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);
  scrolls = nullptr;
  DestroyWindow(d);
}
