// Progress bars, track bars and up-down controls: ranges, positions, steps
// and what a user's step tells the parent.
#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "user_test_support.h"
#include "win/commctrl.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// The scroll and notify messages a dialog gets, as "message:code:pos".
std::vector<std::string>* heard = nullptr;
// A nonzero answer to UDN_DELTAPOS forbids the step. Like `heard`, this outlives a single test, so
// whoever sets it has to set it back.
bool refuseSteps = false;
// Records only while `heard` points at a list. Scroll messages go on to the dialog's own procedure
// afterwards, but a step notice is answered here, because its return value decides whether the
// step happens. The position is read as a short so that a negative one keeps its sign.
LRESULT CALLBACK Listener(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (heard && (m == WM_HSCROLL || m == WM_VSCROLL))
    heard->push_back(std::string(m == WM_HSCROLL ? "h" : "v") + ":" + std::to_string(LOWORD(w)) + ":" +
                     std::to_string(static_cast<short>(HIWORD(w))));
  if (heard && m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS) {
    auto* n = reinterpret_cast<NMUPDOWN*>(l);
    heard->push_back("delta:" + std::to_string(n->iPos) + ":" + std::to_string(n->iDelta));
    return refuseSteps;
  }
  return DefDlgProcA(h, m, w, l);
}

class CommonControlTest : public UserFixture {
 protected:
  // Builds one dialog holding all the controls under test. The edit field has to come right before
  // the up-down control, since UDS_AUTOBUDDY takes the control before it as the buddy.
  // UDS_SETBUDDYINT makes the control write its position into that field, which starts at 7. The
  // listener replaces the window procedure only after creation, so the messages sent while the
  // dialog is built never reach it.
  HWND Dialog() {
    bytes_ = TemplateBuilder("common", 200, 100)
                 .Item({PROGRESS_CLASS, 30, 5, 5, 100, 10, 0, ""})
                 .Item({TRACKBAR_CLASS, 31, 5, 20, 100, 15, 0, ""})
                 .Item({"edit", 32, 5, 40, 40, 12, 0, "7"})
                 .Item({UPDOWN_CLASS, 33, 45, 40, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT, ""})
                 .Bytes();
    HWND d = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    EXPECT_NE(d, nullptr) << mfp::LastDialogError();
    SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Listener));
    return d;
  }
  std::vector<BYTE> bytes_;
};

TEST_F(CommonControlTest, ProgressBarsKeepWithinTheirRange) {
  HWND d = Dialog();
  HWND p = GetDlgItem(d, 30);
  // One message with the answer expected from it and the position it should leave. The steps build
  // on each other, so their order matters: each begins at the position the one before it left.
  struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
    int pos;
  } steps[] = {
      {PBM_GETPOS, 0, 0, 0, 0},           {PBM_SETPOS, 50, 0, 0, 50},    {PBM_DELTAPOS, 70, 0, 50, 100},
      {PBM_SETPOS, 95, 0, 100, 95},       {PBM_STEPIT, 0, 0, 95, 5},     // past the top: on from the bottom
      {PBM_SETRANGE, 0, MAKELPARAM(10, 20), MAKELONG(0, 100), 10},        {PBM_SETPOS, 99, 0, 10, 20},
      {PBM_SETSTEP, 3, 0, 10, 20},        {PBM_STEPIT, 0, 0, 20, 13},
  };
  // Setting messages answer with the old value: 50 + 70 is held at 100 and answers 50. A step past
  // the top carries its excess over to the bottom, so 95 + 10 gives 5. Narrowing the range to
  // 10..20 pulls that 5 up to 10, and later 20 + 3 gives 10 + 3 = 13. PBM_SETSTEP answers the old
  // step, the default 10.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.message) + " " + std::to_string(s.wParam));
    EXPECT_EQ(SendMessageA(p, s.message, s.wParam, s.lParam), s.answer);
    EXPECT_EQ(SendMessageA(p, PBM_GETPOS, 0, 0), s.pos);
  }
  PBRANGE r{};
  // With TRUE the answer is the low limit; the record is filled in as well.
  EXPECT_EQ(SendMessageA(p, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r)), 10);
  EXPECT_EQ(r.iHigh, 20);
  DestroyWindow(d);
}

TEST_F(CommonControlTest, TrackBarKeysMoveAndTellTheParent) {
  HWND d = Dialog();
  HWND t = GetDlgItem(d, 31);
  SendMessageA(t, TBM_SETRANGE, TRUE, MAKELONG(0, 50));
  SendMessageA(t, TBM_SETPAGESIZE, 0, 10);
  SendMessageA(t, TBM_SETPOS, TRUE, 45);
  std::vector<std::string> got;
  // Points at a local list, so it has to go back to null before the test ends, or a later message
  // would write to a dead vector.
  heard = &got;
  // From 45, Right goes to 46, Page Down would reach 56 and is held at 50, Home goes to 0, and
  // Page Up stays there.
  for (WPARAM key : {VK_RIGHT, VK_NEXT, VK_HOME, VK_PRIOR}) SendMessageA(t, WM_KEYDOWN, key, 0);
  heard = nullptr;
  // Each key sends two messages: its own code (1 line down, 3 page down, 6 top, 2 page up) and
  // then 8 for the end of the movement. The position half is 0 for these codes, so a parent has to
  // ask with TBM_GETPOS.
  EXPECT_EQ(got, (std::vector<std::string>{"h:1:0", "h:8:0", "h:3:0", "h:8:0", "h:6:0", "h:8:0", "h:2:0", "h:8:0"}));
  EXPECT_EQ(SendMessageA(t, TBM_GETPOS, 0, 0), 0);  // Page Up at the bottom stays there
  SendMessageA(t, TBM_SETPOS, TRUE, 99);
  EXPECT_EQ(SendMessageA(t, TBM_GETPOS, 0, 0), 50);
  DestroyWindow(d);
}

TEST_F(CommonControlTest, UpDownStepsItsBuddy) {
  HWND d = Dialog();
  HWND u = GetDlgItem(d, 33);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(u, UDM_GETBUDDY, 0, 0)), GetDlgItem(d, 32));
  EXPECT_EQ(SendMessageA(u, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));  // Windows' inverted default
  // The low word is the maximum and the high word the minimum. In the default above, the maximum 0
  // therefore lies below the minimum 100, and an Up key would count downwards.
  SendMessageA(u, UDM_SETRANGE, 0, MAKELONG(9, 1));                  // max 9, min 1
  std::vector<std::string> got;
  heard = &got;
  SendMessageA(u, WM_KEYDOWN, VK_UP, 0);  // 7 read from the buddy, up to 8
  SendMessageA(u, WM_KEYDOWN, VK_UP, 0);
  SendMessageA(u, WM_KEYDOWN, VK_UP, 0);  // stops at the maximum
  refuseSteps = true;
  SendMessageA(u, WM_KEYDOWN, VK_DOWN, 0);  // the parent refuses
  refuseSteps = false;
  heard = nullptr;
  // The parent is asked before each step with the old position and the change, then told the new
  // position by a scroll message with code 4. At the maximum both still arrive, with the position
  // unchanged at 9. After a refusal no scroll message follows.
  EXPECT_EQ(got, (std::vector<std::string>{"delta:7:1", "v:4:8", "delta:8:1", "v:4:9", "delta:9:1", "v:4:9",
                                           "delta:9:-1"}));
  char text[16];
  GetDlgItemTextA(d, 32, text, sizeof text);
  EXPECT_STREQ(text, "9");
  SetDlgItemTextA(d, 32, "3");  // the user typed: the buddy's number is the position
  // Only the low word is the position; the high word reports whether the buddy could be read.
  EXPECT_EQ(LOWORD(SendMessageA(u, UDM_GETPOS, 0, 0)), 3);
  // Answers the position before the change, which is the typed 3 and not the 9 the control last
  // set.
  EXPECT_EQ(SendMessageA(u, UDM_SETPOS, 0, MAKELONG(50, 0)), 3);
  GetDlgItemTextA(d, 32, text, sizeof text);
  EXPECT_STREQ(text, "9");  // kept within the range
  DestroyWindow(d);
}

}  // namespace

namespace {

// A list separate from `heard`, used only by ListViewParent. Null means nothing is recorded, so
// filling the list in Make leaves no entries.
std::vector<std::string>* lvHeard = nullptr;
// Writes each notice as "code:item:old>new", with the states as plain numbers: 1 is focused, 2
// selected, 3 both. Every message still goes on to DefDlgProcA.
LRESULT CALLBACK ListViewParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY && lvHeard) {
    auto* n = reinterpret_cast<NMLISTVIEW*>(l);
    std::string code = n->hdr.code == LVN_ITEMCHANGED     ? "changed"
                       : n->hdr.code == LVN_INSERTITEM    ? "insert"
                       : n->hdr.code == LVN_DELETEITEM    ? "delete"
                       : n->hdr.code == LVN_DELETEALLITEMS ? "clear"
                                                           : "other";
    lvHeard->push_back(code + ":" + std::to_string(n->iItem) + ":" + std::to_string(n->uOldState) + ">" +
                       std::to_string(n->uNewState));
  }
  return DefDlgProcA(h, m, w, l);
}

// Compares the items' lParam values, not their row numbers. The third argument is whatever the
// sender of LVM_SORTITEMS put in wParam; -1 turns the order round. For 10 and 12 the comparison
// gives -1, times -1 is 1, so 12 comes first.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM sign) {
  return static_cast<int>(sign * (a < b ? -1 : a > b ? 1 : 0));
}

class ListViewTest : public UserFixture {
 protected:
  // Makes a dialog with a list of three rows carrying item data 10, 11 and 12 and a second text
  // 555-00 to 555-02. The names are out of alphabetical order and in mixed case on purpose of the
  // checks on finding and sorting. Each test destroys dialog_ itself, and the list goes with it.
  HWND Make(DWORD style) {
    bytes_ = TemplateBuilder("list", 200, 100).Item({WC_LISTVIEW, 40, 5, 5, 150, 80, style, ""}).Bytes();
    dialog_ = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    EXPECT_NE(dialog_, nullptr) << mfp::LastDialogError();
    SetWindowLongPtrA(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListViewParent));
    HWND list = GetDlgItem(dialog_, 40);
    const char* names[] = {"Berg", "anders", "Cole"};
    for (int i = 0; i < 3; ++i) {
      LVITEMA it{};
      it.mask = LVIF_TEXT | LVIF_PARAM;
      it.iItem = i;
      it.pszText = const_cast<LPSTR>(names[i]);
      it.lParam = 10 + i;
      SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
      std::string fax = "555-0" + std::to_string(i);
      // The same record is used again for the second text. The row now comes from wParam, and the
      // mask is cut down to the text.
      it.mask = LVIF_TEXT;
      it.iSubItem = 1;
      it.pszText = fax.data();
      SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    }
    return list;
  }
  std::string Text(HWND list, int i, int sub) {
    char buf[32];
    LVITEMA it{};
    it.iSubItem = sub;
    it.pszText = buf;
    it.cchTextMax = sizeof buf;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    return buf;
  }
  // The mask always covers both bits, so a bit missing from `state` is cleared, not left alone.
  void Select(HWND list, int i, UINT state) {
    LVITEMA it{};
    it.state = state;
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  }
  HWND dialog_ = nullptr;
  std::vector<BYTE> bytes_;
};

TEST_F(ListViewTest, ColumnsItemsAndSubItems) {
  HWND list = Make(LVS_REPORT);
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.pszText = const_cast<LPSTR>("Name");
  c.cx = 80;
  EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&c)), 0);
  c.pszText = const_cast<LPSTR>("Fax");
  EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&c)), 1);
  char buf[4];
  LVCOLUMNA got{};
  got.mask = LVCF_TEXT | LVCF_WIDTH;
  got.pszText = buf;
  got.cchTextMax = sizeof buf;  // cut to fit
  EXPECT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&got)));
  EXPECT_STREQ(buf, "Nam");
  EXPECT_EQ(got.cx, 80);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(list, 1, 0), "anders");
  EXPECT_EQ(Text(list, 1, 1), "555-01");
  // Asking for a sub-item without a text gives an empty string, not an error.
  EXPECT_EQ(Text(list, 1, 5), "");  // a sub-item never set
  LVFINDINFOA f{};
  f.flags = LVFI_STRING;
  f.psz = "ANDERS";
  // -1 starts the search before the first row. The text is compared without regard to case, so
  // ANDERS finds anders.
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&f)), 1);
  f.flags = LVFI_PARAM;
  f.lParam = 12;
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&f)), 2);
  f.lParam = 99;
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&f)), -1);
  // Sorted by the callback on item data, descending; sub-items travel along.
  EXPECT_TRUE(SendMessageA(list, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(ByDataDescending)));
  // Descending data 12, 11, 10 puts Cole first and Berg last.
  EXPECT_EQ(Text(list, 0, 0), "Cole");
  EXPECT_EQ(Text(list, 0, 1), "555-02");
  EXPECT_EQ(Text(list, 2, 0), "Berg");
  DestroyWindow(dialog_);
}

TEST_F(ListViewTest, SelectionStatesAndTheirNotifications) {
  // Both cases do the same three actions; only the style differs. With single selection, choosing
  // row 2 takes both states from row 0 at once (3>0). With multiple selection row 0 first loses
  // just the focus (3>2) and stays selected. The Up key, pressed without Shift, then clears the
  // whole selection, so both cases end with one selected row.
  struct Case {
    const char* what;
    DWORD style;
    std::vector<std::string> heard;
    LRESULT selected;
  } cases[] = {
      {"single selection",
       LVS_REPORT | LVS_SINGLESEL,
       {"changed:0:0>3", "changed:0:3>0", "changed:2:0>3", "changed:2:3>1", "changed:1:0>3", "changed:2:1>0"},
       1},
      {"multiple selection",
       LVS_REPORT,
       {"changed:0:0>3", "changed:0:3>2", "changed:2:0>3", "changed:0:2>0", "changed:2:3>1", "changed:1:0>3",
        "changed:2:1>0"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND list = Make(c.style);
    // A new list for every case. It hides the global `heard`, which the list view's parent doesn't
    // use.
    std::vector<std::string> heard;
    lvHeard = &heard;
    Select(list, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Select(list, 2, LVIS_SELECTED | LVIS_FOCUSED);
    // Row 2 first loses its selection (3>1), then row 1 gains both states, and last row 2 gives up
    // the focus (1>0).
    SendMessageA(list, WM_KEYDOWN, VK_UP, 0);  // focus and selection to item 1
    lvHeard = nullptr;
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), c.selected);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), LVIS_SELECTED);
    DestroyWindow(dialog_);
  }
}

TEST_F(ListViewTest, DeletionsAreToldWithTheItemData) {
  HWND list = Make(LVS_REPORT);
  std::vector<std::string> heard;
  lvHeard = &heard;
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 1, 0));
  // Two rows remain, so index 7 doesn't exist: the answer is FALSE and nothing is sent.
  EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 7, 0));
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
  lvHeard = nullptr;
  // Clearing announces itself first with item -1, then reports each remaining row from the last to
  // the first. Going backwards keeps the index in each notice valid.
  EXPECT_EQ(heard, (std::vector<std::string>{"delete:1:0>0", "clear:-1:0>0", "delete:1:0>0", "delete:0:0>0"}));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
  DestroyWindow(dialog_);
}

}  // namespace

namespace {

std::vector<std::string>* tabHeard = nullptr;
bool refuseTabChange = false;
// While recording, each notice is answered here and not passed on. A nonzero answer to
// TCN_SELCHANGING keeps the present tab; the answer to the other notices is 0.
LRESULT CALLBACK TabParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY && tabHeard) {
    UINT code = reinterpret_cast<NMHDR*>(l)->code;
    tabHeard->push_back(code == TCN_SELCHANGING ? "changing" : code == TCN_SELCHANGE ? "change" : "other");
    return code == TCN_SELCHANGING && refuseTabChange;
  }
  return DefDlgProcA(h, m, w, l);
}

// Uses the fixture for its window set-up only and builds a dialog of its own. The template stays
// in a local vector that outlives the dialog.
TEST_F(CommonControlTest, TabsKeepTheirItemsAndAskBeforeAUserChange) {
  std::vector<BYTE> t = TemplateBuilder("tabs", 200, 100).Item({WC_TABCONTROL, 50, 5, 5, 150, 80, 0, ""}).Bytes();
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, nullptr, 0);
  ASSERT_NE(d, nullptr) << mfp::LastDialogError();
  SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TabParent));
  HWND tabs = GetDlgItem(d, 50);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);
  const char* names[] = {"Paper", "Sender", "About"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA it{};
    it.mask = TCIF_TEXT | TCIF_PARAM;
    it.pszText = const_cast<LPSTR>(names[i]);
    it.lParam = 100 + i;
    EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)), i);
  }
  // Before the first tab the selection was -1; inserting the first one selects it without a
  // message from the caller.
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
  std::vector<std::string> heard;
  tabHeard = &heard;
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 2, 0), 0);  // by message: nobody is told
  SendMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 0);             // already the last
  SendMessageA(tabs, WM_KEYDOWN, VK_LEFT, 0);
  refuseTabChange = true;
  SendMessageA(tabs, WM_KEYDOWN, VK_LEFT, 0);
  refuseTabChange = false;
  tabHeard = nullptr;
  // Right on the last tab sends nothing at all. The first Left asks, then reports the move from 2
  // to 1. The second Left asks, is refused, and no change is reported, so tab 1 stays selected.
  EXPECT_EQ(heard, (std::vector<std::string>{"changing", "change", "changing"}));
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
  char text[4];
  TCITEMA got{};
  got.mask = TCIF_TEXT | TCIF_PARAM;
  got.pszText = text;
  got.cchTextMax = sizeof text;
  EXPECT_TRUE(SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&got)));
  // Four bytes hold three letters and the zero, so the text is cut while the item data comes back
  // whole.
  EXPECT_STREQ(text, "Sen");
  EXPECT_EQ(got.lParam, 101);
  EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 0, 0));
  // The selection follows the tab, not the number: with a tab before it removed, its index drops
  // by one.
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);  // "Sender" moved down to 0
  DestroyWindow(d);
}

}  // namespace
