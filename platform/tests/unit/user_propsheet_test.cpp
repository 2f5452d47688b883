// Property sheets: pages told of activation, apply and reset, Apply
// enabled by PSM_CHANGED, an invalid page kept in view, Cancel after Apply,
// host-sheet pages released exactly once (also when the sheet is refused),
// and whole sessions played by UI scripts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "user_test_support.h"
#include "win/prsht.h"
#include "win/uiscript.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// Runs a two-page property sheet, mostly under a script installed as the dialog driver, and checks
// what its pages were told. PageProc and PageCallback are plain functions, so they report through
// theLog, which SetUp points at the fixture's log_ before a sheet exists. Tests then compare the
// order of events, the count of releases per page and the result of PropertySheetA. Sheets are
// built either from page records or from page handles, and the handle form is where ownership
// matters.
constexpr int kPaperEdit = 201, kPaperCheck = 202, kSenderEdit = 301;
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;

// Static, because a page record holds just a pointer to these bytes and they must stay valid for
// as long as a sheet may use them.
const std::vector<BYTE>& PaperPage() {
  static const std::vector<BYTE> t = TemplateBuilder("Paper", 180, 90, kPageStyle)
                                         .Item({"edit", kPaperEdit, 10, 10, 80, 12, WS_TABSTOP, "A4"})
                                         .Item({"button", kPaperCheck, 10, 30, 80, 10, BS_AUTOCHECKBOX, "Duplex"})
                                         .Bytes();
  return t;
}
const std::vector<BYTE>& SenderPage() {
  static const std::vector<BYTE> t = TemplateBuilder("Sender", 200, 80, kPageStyle)
                                         .Item({"edit", kSenderEdit, 10, 10, 80, 12, WS_TABSTOP, ""})
                                         .Bytes();
  return t;
}

// What the pages were told, as "page:event" in order, and the releases.
struct Log {
  std::vector<std::string> events;
  // Counted by page name, so a page released twice shows as 2 and one never released has no entry;
  // comparing the whole map catches both.
  std::map<std::string, int> releases;
};
Log* theLog = nullptr;

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // The page's name is its record's lParam; WM_INITDIALOG brings the record.
  if (message == WM_INITDIALOG)
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
  auto name = reinterpret_cast<const char*>(GetWindowLongPtrA(page, DWLP_USER));
  // Messages such as WM_SETFONT reach a page before WM_INITDIALOG, while DWLP_USER is still zero,
  // and there is no name to log them under.
  if (!name) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      theLog->events.push_back(std::string(name) + ":init");
      return TRUE;
    case WM_COMMAND:
      // Any edit or click reports the page as changed, which is what enables Apply. Setting edit
      // 201 to "Letter" raises EN_CHANGE, and the script then finds button 12321 enabled.
      if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == BN_CLICKED)
        SendMessageA(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
      return TRUE;
    case WM_NOTIFY: {
      auto* n = reinterpret_cast<PSHNOTIFY*>(lParam);
      static const std::map<UINT, const char*> names = {{PSN_SETACTIVE, "active"}, {PSN_KILLACTIVE, "leave"},
                                                        {PSN_APPLY, "apply"},      {PSN_RESET, "reset"},
                                                        {PSN_QUERYCANCEL, "querycancel"}};
      auto it = names.find(n->hdr.code);
      // Codes outside the table leave no event, so the expected lists hold these five
      // notifications and ":init" only.
      if (it == names.end()) return FALSE;
      theLog->events.push_back(std::string(name) + ":" + it->second);
      LRESULT answer = PSNRET_NOERROR;
      char text[32] = "";
      // The paper page has no control 301, so its text is never "bad" and it accepts every apply.
      GetDlgItemTextA(page, kSenderEdit, text, sizeof text);
      if (n->hdr.code == PSN_APPLY && std::string(text) == "bad") answer = PSNRET_INVALID;
      // A dialog procedure's return value only says that the message was handled; the answer to a
      // notification travels in DWLP_MSGRESULT. PSNRET_NOERROR is 0, which also permits
      // activation, leaving and cancelling.
      SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// A zero answer to PSPCB_CREATE keeps the page from being made, which the name "refuse" triggers.
// The answer to PSPCB_RELEASE carries no meaning; that call is only counted.
UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEA* p) {
  const char* name = reinterpret_cast<const char*>(p->lParam);
  if (message == PSPCB_RELEASE) ++theLog->releases[name];
  if (message == PSPCB_CREATE) return std::string(name) != "refuse";
  return 1;
}

// The record keeps the addresses of `t` and `name` and copies neither, so both must outlive the
// sheet. The callers pass static templates and string literals.
PROPSHEETPAGEA Page(const std::vector<BYTE>& t, const char* name) {
  PROPSHEETPAGEA p{};
  p.dwSize = sizeof p;
  // PSP_DLGINDIRECT makes pResource a template in memory instead of a resource, and without
  // PSP_USECALLBACK the callback would be ignored and no release counted.
  p.dwFlags = PSP_DLGINDIRECT | PSP_USECALLBACK;
  p.pResource = t.data();
  p.pfnDlgProc = PageProc;
  p.lParam = reinterpret_cast<LPARAM>(name);
  p.pfnCallback = PageCallback;
  return p;
}

class PropertySheetTest : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    theLog = &log_;
  }
  void TearDown() override {
    // Takes away a driver that a test may have left installed, before the next test starts.
    mfp::SetDialogDriver(nullptr);
    // The callbacks use theLog without checking it, so a test must have ended its sheet by now.
    theLog = nullptr;
    UserFixture::TearDown();
  }
  // An own sheet of the two pages, played by `script` (empty: none).
  INT_PTR Run(const std::string& script, DWORD flags = 0) {
    PROPSHEETPAGEA pages[] = {Page(PaperPage(), "paper"), Page(SenderPage(), "sender")};
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    // PSH_PROPTITLE extends the caption "Fax" to "Fax Properties", the name a script's dialog
    // statement must use here. RunRefused leaves the flag out, so its errors say "Fax".
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_PROPTITLE | flags;
    h.pszCaption = "Fax";
    h.nPages = 2;
    h.ppsp = pages;
    // Declared outside the if block because the driver is a bare pointer: the script has to live
    // until PropertySheetA has returned and the driver is cleared.
    std::unique_ptr<mfp::UiScript> s;
    if (!script.empty()) {
      std::string error;
      s = mfp::UiScript::Parse(script, &error);
      EXPECT_NE(s, nullptr) << error;
      mfp::SetDialogDriver(s.get());
    }
    INT_PTR r = PropertySheetA(&h);
    mfp::SetDialogDriver(nullptr);
    if (s) {
      EXPECT_EQ(s->Error(), "");
    }
    return r;
  }
  // A sheet captioned "Fax" whose script fails: it is cancelled; the
  // script's error.
  std::string RunRefused(const std::string& script) {
    std::string error;
    auto s = mfp::UiScript::Parse(script, &error);
    EXPECT_NE(s, nullptr) << error;
    if (!s) return error;
    mfp::SetDialogDriver(s.get());
    PROPSHEETPAGEA pages[] = {Page(PaperPage(), "paper"), Page(SenderPage(), "sender")};
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE;
    h.pszCaption = "Fax";
    h.nPages = 2;
    h.ppsp = pages;
    EXPECT_EQ(PropertySheetA(&h), 0);  // cancelled
    mfp::SetDialogDriver(nullptr);
    return s->Error();
  }
  Log log_;
};

TEST_F(PropertySheetTest, OkAppliesEveryPageMadeAndReleasesEachOnce) {
  // The sheet starts on the paper page, and Apply stays disabled until the first edit. "page 1"
  // then moves to the sender page before OK is clicked.
  EXPECT_EQ(Run("dialog \"Fax Properties\"\n"
                "expect-disabled 12321   # Apply, until a page changes\n"
                "set 201 \"Letter\"\n"
                "expect-enabled 12321\n"
                "page 1\n"
                "set 301 \"Bob\"\n"
                "click OK\n"),
            1);
  // The sender page is made only when it is first shown, hence its init after "paper:leave". OK
  // first makes the page in view give up activation, then applies the pages in their order.
  EXPECT_EQ(log_.events, (std::vector<std::string>{"paper:init", "paper:active", "paper:leave", "sender:init",
                                                    "sender:active", "sender:leave", "paper:apply", "sender:apply"}));
  EXPECT_EQ(log_.releases, (std::map<std::string, int>{{"paper", 1}, {"sender", 1}}));
}

TEST_F(PropertySheetTest, AClickOnATabSwitchesPagesAsTheKeysDo) {
  // The second case clicks the tab already in front, which raises no leave or active event. In the
  // first case both pages were made, so Cancel resets both, though only the page in view is asked
  // about it.
  struct Case {
    const char* script;
    std::vector<std::string> events;
  } cases[] = {
      {"click-tab 1\nset 301 \"Bob\"\nclick-tab 0\nexpect-text 201 \"A4\"\nclick CANCEL\n",
       {"paper:init", "paper:active", "paper:leave", "sender:init", "sender:active", "sender:leave", "paper:active",
        "paper:querycancel", "paper:reset", "sender:reset"}},
      {"click-tab 0\nclick CANCEL\n", {"paper:init", "paper:active", "paper:querycancel", "paper:reset"}},
  };
  for (const Case& c : cases) {
    // Assigning a fresh value keeps the address of log_, so theLog still points at it.
    log_ = Log{};
    EXPECT_EQ(Run(c.script), 0) << c.script;
    EXPECT_EQ(log_.events, c.events) << c.script;
  }
  EXPECT_EQ(RunRefused("click-tab 5\n"), "line 1: dialog \"Fax\" shows no tab 5");
}

TEST_F(PropertySheetTest, WithoutAScriptTheSheetEndsByOk) {
  EXPECT_EQ(Run(""), 1);
  // The sender page was never made, so it gets no apply.
  EXPECT_EQ(log_.events, (std::vector<std::string>{"paper:init", "paper:active", "paper:leave", "paper:apply"}));
  EXPECT_EQ(log_.releases.size(), 2u);  // the page never shown is released too
}

TEST_F(PropertySheetTest, CancelResetsAndAnswersWhetherApplyRan) {
  struct Case {
    const char* script;
    // Cancel answers 0 if nothing was applied, but 1 once Apply has run, since those changes
    // stand. Clicking 12321 also disables Apply again.
    INT_PTR result;
    std::vector<std::string> events;
  } cases[] = {
      {"set 201 \"x\"\nclick CANCEL\n", 0, {"paper:init", "paper:active", "paper:querycancel", "paper:reset"}},
      {"set 201 \"x\"\nclick 12321\nexpect-disabled 12321\nclick CANCEL\n",
       1,
       {"paper:init", "paper:active", "paper:leave", "paper:apply", "paper:querycancel", "paper:reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    log_ = Log{};
    EXPECT_EQ(Run(c.script), c.result);
    EXPECT_EQ(log_.events, c.events);
  }
}

TEST_F(PropertySheetTest, AnInvalidPageIsShownAndTheSheetStays) {
  // The first OK applies paper, then sender, which answers PSNRET_INVALID, so the sheet stays and
  // brings the sender page to the front. The script can then correct the text and click OK again.
  EXPECT_EQ(Run("page 1\n"
                "set 301 \"bad\"\n"
                "page 0\n"
                "click OK\n"
                "expect-text 301 \"bad\"   # found on the page shown: the invalid one\n"
                "set 301 \"good\"\n"
                "click OK\n"),
            1);
  // Page switches add events of their own, so only the applies are kept. The second OK asks both
  // pages again, including paper, which had already accepted.
  std::vector<std::string> applies;
  for (const std::string& e : log_.events)
    if (e.find(":apply") != std::string::npos) applies.push_back(e);
  EXPECT_EQ(applies, (std::vector<std::string>{"paper:apply", "sender:apply", "paper:apply", "sender:apply"}));
}

TEST_F(PropertySheetTest, HostSheetPagesAreReleasedExactlyOnce) {
  struct Case {
    const char* what;
    bool missingPage;
    const char* firstName;
    INT_PTR result;
  } cases[] = {
      {"a whole sheet", false, "paper", 1},
      {"a page missing: the sheet is refused", true, "paper", -1},
      {"the first page refuses to be made", false, "refuse", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_ = Log{};
    PROPSHEETPAGEA first = Page(PaperPage(), c.firstName), second = Page(SenderPage(), "sender");
    // The second page waits in the third slot. A whole sheet copies it to slot 1 and passes two
    // pages, so its handle is given once; the faulty sheet passes all three slots with the gap in
    // the middle.
    HPROPSHEETPAGE pages[3] = {CreatePropertySheetPageA(&first), nullptr, CreatePropertySheetPageA(&second)};
    ASSERT_NE(pages[0], nullptr);
    if (!c.missingPage) pages[1] = pages[2];
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.pszCaption = "Printer";
    h.nPages = 2;
    // With no PSH_PROPSHEETPAGE flag the sheet reads an array of handles from phpage instead of
    // page records.
    h.phpage = pages;
    if (c.missingPage) {
      pages[1] = nullptr;
      h.nPages = 3;
    }
    EXPECT_EQ(PropertySheetA(&h), c.result);
    // The sheet takes over the handles even when it answers -1, so both pages are released once in
    // every case, also the one behind the gap and the one that refused.
    std::map<std::string, int> expected = {{c.firstName, 1}, {"sender", 1}};
    EXPECT_EQ(log_.releases, expected);
  }
  // A page never given to a sheet is released by its owner.
  log_ = Log{};
  PROPSHEETPAGEA lone = Page(PaperPage(), "lone");
  HPROPSHEETPAGE page = CreatePropertySheetPageA(&lone);
  EXPECT_TRUE(DestroyPropertySheetPage(page));
  EXPECT_EQ(log_.releases, (std::map<std::string, int>{{"lone", 1}}));
  PROPSHEETPAGEA small = lone;
  // A size of 8 is too small for a page record, so no page is made.
  small.dwSize = 8;
  EXPECT_EQ(CreatePropertySheetPageA(&small), nullptr);
}

TEST_F(PropertySheetTest, ScriptStatementsForPagesNameTheirLine) {
  // The pages count from 0, so this sheet has only 0 and 1.
  EXPECT_EQ(RunRefused("page 7\n"), "line 1: dialog \"Fax\" cannot show page 7");
}

}  // namespace

namespace {

TEST_F(PropertySheetTest, TabWalksFromTheSheetsButtonsIntoThePageShown) {
  PROPSHEETPAGEA pages[] = {Page(PaperPage(), "paper"), Page(SenderPage(), "sender")};
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  h.pszCaption = "Fax";
  h.nPages = 2;
  h.ppsp = pages;
  // With PSH_MODELESS the call returns at once with the sheet's window instead of a result, so the
  // test has to destroy the sheet itself.
  HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&h));
  ASSERT_NE(sheet, nullptr);
  HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  HWND ok = GetDlgItem(sheet, IDOK), cancel = GetDlgItem(sheet, IDCANCEL), edit = GetDlgItem(page, kPaperEdit);
  // Apply is disabled until a page changes, the check box no tab stop.
  EXPECT_EQ(GetNextDlgTabItem(sheet, cancel, FALSE), edit);
  // The ring is edit, OK, Cancel and back to edit, crossing between the sheet and its child page
  // in both directions.
  EXPECT_EQ(GetNextDlgTabItem(sheet, edit, FALSE), ok);
  EXPECT_EQ(GetNextDlgTabItem(sheet, ok, TRUE), edit);
  EXPECT_EQ(GetNextDlgTabItem(sheet, GetDlgItem(page, kPaperCheck), FALSE), ok);
  SetFocus(cancel);
  // Built by hand and handed straight to IsDialogMessageA, which consumes the Tab key and moves
  // the focus from Cancel to the edit.
  MSG tab{cancel, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(sheet, &tab));
  EXPECT_EQ(GetFocus(), edit);
  // Another page shown: its items take the hidden one's place.
  SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
  // The page's window is asked for again because each page is a window of its own and `page` still
  // means the hidden one.
  HWND sender = GetDlgItem(reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), kSenderEdit);
  EXPECT_EQ(GetNextDlgTabItem(sheet, cancel, FALSE), sender);
  EXPECT_EQ(GetNextDlgTabItem(sheet, sender, FALSE), ok);
  DestroyWindow(sheet);
}

}  // namespace
