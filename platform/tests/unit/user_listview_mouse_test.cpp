// List views under the mouse: the layout rows are hit, clicks select and
// tell the parent, header clicks name the column; the UI script statements
// that click, count and read their items.
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "user_test_support.h"
#include "win/commctrl.h"
#include "win/uiscript.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// Builds a dialog holding a report list view and drives it by mouse messages and then by UI
// scripts. Fill loads two columns and the number of rows passed when the dialog is created.
// ListDialog turns the list's WM_NOTIFY messages into short strings in the vector g_heard points
// to, and the tests compare these with the clicks they made. g_heard must point to a live vector
// while clicks are recorded and be null otherwise.
constexpr int kList = 40;
// Null means that nothing is recorded. It is a global because the dialog procedure is a plain
// callback; each test clears it before its local vector goes away.
std::vector<std::string>* g_heard = nullptr;

void Fill(HWND list, int items) {
  const char* headers[] = {"Name", "Fax"};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<LPSTR>(headers[c]);
    // Two columns of 60 pixels, so x = 10 is in column 0 and x = 70 in column 1.
    col.cx = 60;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
  }
  for (int i = 0; i < items; ++i) {
    std::string name = "Person " + std::to_string(i);
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = i;
    // The text is a local buffer; SendMessageA returns only after the insert, so it outlives its
    // use.
    it.pszText = name.data();
    it.lParam = 100 + i;
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
  }
}

INT_PTR CALLBACK ListDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // lParam is the last argument of the call that made the dialog: the number of rows.
    Fill(GetDlgItem(dialog, kList), static_cast<int>(lParam));
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  if (message == WM_NOTIFY && g_heard) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // A column click carries a different structure, but it starts with the same header, iItem and
    // iSubItem. These are read only once the code is one of the four below, as other notifications
    // may carry no more than the header.
    auto* n = reinterpret_cast<NMITEMACTIVATE*>(lParam);
    const char* name = hdr->code == NM_CLICK          ? "click"
                       : hdr->code == NM_RCLICK       ? "rclick"
                       : hdr->code == NM_DBLCLK       ? "dblclick"
                       : hdr->code == LVN_COLUMNCLICK ? "column"
                                                      : nullptr;
    // Written as name:item:column, so a left click on row 2 in the first column is "click:2:0".
    if (name) g_heard->push_back(std::string(name) + ":" + std::to_string(n->iItem) + ":" + std::to_string(n->iSubItem));
  }
  return FALSE;
}

class ListViewMouseTest : public UserFixture {
 protected:
  std::vector<BYTE> Template() {
    return TemplateBuilder("People", 200, 120)
        .Item({WC_LISTVIEW, kList, 5, 5, 150, 80, LVS_REPORT | LVS_SINGLESEL | WS_BORDER, ""})
        .Item({"button", IDOK, 40, 100, 50, 14, BS_DEFPUSHBUTTON, "OK"})
        .Bytes();
  }
};

TEST_F(ListViewMouseTest, ClicksSelectTheRowUnderTheMouseAndTellTheParent) {
  std::vector<BYTE> t = Template();
  // Modeless, so the test can send messages itself; 30 rows are more than the list can show at
  // once.
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, ListDialog, 30);
  ASSERT_NE(dialog, nullptr);
  HWND list = GetDlgItem(dialog, kList);
  std::vector<std::string> heard;
  // Set after the dialog is made, so nothing sent during its creation is recorded.
  g_heard = &heard;
  RECT row{};
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)));
  EXPECT_EQ(row.top, 17 + 2 * 16);  // below the header, 16 pixels a row
  // Row 2 starts at 17 + 32 = 49, so y = 52 is inside it.
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, row.top + 3));
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
  // Row 1 starts at 33, which is its first pixel line. The right click selects it too, as the
  // check after the header click shows.
  SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(70, row.top - 16));  // item 1, second column
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 5));             // the header
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1) << "the header selects nothing";
  // Below the last row: the selection goes, and the parent hears of no item.
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 17 + 40 * 16));
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  g_heard = nullptr;
  // -1 stands for no item: a header click gives only its column, and a click below the rows gives
  // column 0.
  EXPECT_EQ(heard, (std::vector<std::string>{"click:2:0", "rclick:1:1", "column:-1:1", "click:-1:0"}));

  // A row out of sight is brought into view before it is hit.
  int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 0);
  // With fewer than 30 rows on a page, the last one starts out of view and the scroll below has
  // work to do.
  ASSERT_LT(page, 30);
  SendMessageA(list, LVM_ENSUREVISIBLE, 29, FALSE);
  // Scrolling goes just far enough to make row 29 the last full row, so the top one is 29 - page +
  // 1.
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 30 - page);
  LVHITTESTINFO hit{};
  // The rectangle is read again because scrolling moved the rows.
  SendMessageA(list, LVM_GETITEMRECT, 29, reinterpret_cast<LPARAM>(&row));
  hit.pt = POINT{5, row.top + 1};
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 29);
  EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEM));
  DestroyWindow(dialog);
}

TEST_F(ListViewMouseTest, ScriptsClickCountAndReadListViewItems) {
  std::string error;
  auto script = mfp::UiScript::Parse(
      "dialog \"People\"\n"
      "expect-count 40 12\n"
      "expect-item 40 11 \"Person 11\"\n"
      "select 40 \"Person 11\"\n"
      "right-click 40 \"Person 3\"\n"
      "double-click 40 4\n"
      "click-column 40 1\n"
      "click OK\n",
      &error);
  ASSERT_NE(script, nullptr) << error;
  std::vector<std::string> heard;
  g_heard = &heard;
  // Returns the driver it replaces, which is put back once the dialog has closed.
  mfp::DialogDriver* before = mfp::SetDialogDriver(script.get());
  std::vector<BYTE> t = Template();
  // Modal: the script runs while this call waits, and its last statement, a click on OK, ends the
  // dialog with IDOK.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), nullptr, ListDialog, 12), IDOK);
  mfp::SetDialogDriver(before);
  g_heard = nullptr;
  EXPECT_EQ(script->Error(), "");
  // An item may be named by text or by index. The double click is heard as a click and then a
  // dblclick, and the two expect statements make no notification.
  EXPECT_EQ(heard, (std::vector<std::string>{"click:11:0", "rclick:3:0", "click:4:0", "dblclick:4:0", "column:-1:1"}));

  // These scripts parse, then fail against the running dialog. Control 1 in the last case is the
  // OK button, whose id IDOK is 1.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"expect-count 40 2\n", "line 1: control 40 has 12 items, not 2"},
      {"expect-item 40 1 \"Nobody\"\n", "line 1: item 1 of control 40 is \"Person 1\", not \"Nobody\""},
      {"right-click 40 \"Nobody\"\n", "line 1: control 40 has no item \"Nobody\""},
      {"click-column 40 5\n", "line 1: control 40 has no column 5"},
      {"right-click 1 0\n", "line 1: control 1 is not a list view"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto bad = mfp::UiScript::Parse(c.text, &error);
    ASSERT_NE(bad, nullptr) << error;
    before = mfp::SetDialogDriver(bad.get());
    // A failed statement ends the dialog with IDCANCEL, so the call returns even though no script
    // line clicks a button.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), nullptr, ListDialog, 12), IDCANCEL);
    mfp::SetDialogDriver(before);
    EXPECT_EQ(bad->Error(), c.error);
  }
  // A malformed number is caught earlier, by Parse, which returns null and fills in error.
  EXPECT_EQ(mfp::UiScript::Parse("expect-item 40 x \"a\"\n", &error), nullptr);
  EXPECT_EQ(error, "line 1: \"x\" is not a number");
}

}  // namespace
