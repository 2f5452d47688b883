// The settings sheet's frame, played by UI scripts as a user would: the
// caller's record, the cover-page settings and the stored defaults after
// OK and after Cancel, in the module's own sheet and in a host's; the end of
// the sheet instance; help and the logo link.
#include "sheet.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core_test_support.h"
#include "sheet_fixture.h"
#include "sheet_script.h"
#include "faxrec/store.h"
#include "gui_test_support.h"
#include "page_in_sheet.h"
#include "sheet_test_support.h"
#include "win/handles.h"
#include "win/printerdata.h"
#include "win/uiscript.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace {

using sheettest::kCaption;
using sheettest::kPrinter;

class SheetTest : public sheettest::SheetFixture {
 protected:

  // The record the driver hands over: a global block the sheet frees.
  QLDEVMODE* HandedRecord(DWORD icmMethod = 0) {
    defaults_ = Defaults(kPrinter);
    defaults_.dm.dmICMMethod = icmMethod;
    auto* r = static_cast<QLDEVMODE*>(GlobalAllocPtr(GHND, sizeof(QLDEVMODE)));
    std::memcpy(r, &defaults_, sizeof *r);
    return r;
  }
  void Play(const std::string& text) { player_.Play(text); }
  std::string ScriptError() { return player_.Error(); }

  // The own sheet of an application's settings: GUIPROMPT's and
  // GUICLEANUPPROMPT's answers.
  std::pair<LONG, LONG> RunOwnSheet(const std::string& script, SHORT mode, DWORD icm = 0) {
    QLDEVMODE* r = HandedRecord(icm);
    Play(script);
    const LONG shown = GUIPROMPT(nullptr, r, &r->gui, nullptr, 0, 1, mode);
    seen_ = *r;
    return {shown, GUICLEANUPPROMPT(r, &r->gui)};
  }

  std::vector<BYTE> CoverPageUI() {
    std::vector<BYTE> value(sizeof(FAXCOVERPAGEINFO) + 16);
    DWORD size = DWORD(value.size()), type = 0;
    HKEY key = nullptr;
    if (RegOpenKey(HKEY_CURRENT_USER, FAX_KEY, &key) != ERROR_SUCCESS) return {};
    LONG rc = RegQueryValueEx(key, FAX_VALUE_COVERPAGEUI, nullptr, &type, value.data(), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return {};
    value.resize(size);
    return value;
  }
  std::vector<BYTE> StoredDefaults() { return sheetscript::StoredDefaults("Office Fax", sizeof(QLDEVMODE) + 16); }
  std::string HelpLog() {
    std::ifstream in(root_ + "/run/winhelp.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  QLDEVMODE defaults_{}, seen_{};
  sheetscript::Player player_;
};

// A stored record is the handed one, with what the sheet settles when it
// starts: the model's name and the folder of driver files filled in.
void ExpectSettledRecord(const std::vector<BYTE>& stored, QLDEVMODE expected) {
  ASSERT_EQ(stored.size(), sizeof expected);
  const GUI_INFO* gui = &reinterpret_cast<const QLDEVMODE*>(stored.data())->gui.gui_info;
  EXPECT_STREQ(gui->tcModelName, "VERANTO 7140");
  EXPECT_STREQ(gui->tcDir, "C:\\WINDOWS\\SYSTEM");
  std::memcpy(expected.gui.gui_info.tcModelName, gui->tcModelName, sizeof gui->tcModelName);
  std::memcpy(expected.gui.gui_info.tcDir, gui->tcDir, sizeof gui->tcDir);
  EXPECT_EQ(std::memcmp(stored.data(), &expected, sizeof expected), 0);
}

FAXCOVERPAGEINFO AsCover(const std::vector<BYTE>& value) {
  FAXCOVERPAGEINFO c{};
  std::memcpy(&c, value.data(), std::min(value.size(), sizeof c));
  return c;
}

TEST_F(SheetTest, OkAfterAnEditCommitsTheSenderAndStoresTheRecord) {
  const std::string script = std::string("dialog \"") + kCaption + "\"\npage 1\nset 3151 \"Anna Berg\"\n" +
                             "set 3155 \"+49 30 1234\"\nclick OK\n";
  auto [shown, ended] = RunOwnSheet(script, DM_UPDATE, 257);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ended, 1);

  const std::vector<BYTE> cover = CoverPageUI();
  ASSERT_EQ(cover.size(), sizeof(FAXCOVERPAGEINFO));
  const FAXCOVERPAGEINFO c = AsCover(cover);
  EXPECT_STREQ(c.SenderInfo.UserName, "Anna Berg");
  EXPECT_STREQ(c.SenderInfo.Fax, "+49 30 1234");
  // A missing value read as a zeroed block, whose zoom became 100 at 50, 50.
  EXPECT_EQ(c.sCOVERPAGEIMAGEZOOM, 100);
  EXPECT_EQ(c.sCOVERPAGEIMAGEX, 50);
  EXPECT_EQ(c.sCOVERPAGEIMAGEY, 50);

  // The stored defaults are the handed record, with the colour method 257
  // stored as 1 and no run-time links.
  QLDEVMODE expected = defaults_;
  expected.dm.dmICMMethod = 1;
  const std::vector<BYTE> stored = StoredDefaults();
  ASSERT_EQ(stored.size(), sizeof(QLDEVMODE));
  ExpectSettledRecord(stored, expected);
  EXPECT_EQ(DWORD{seen_.dm.dmICMMethod}, 1u);  // a packed field, compared by value
}

TEST_F(SheetTest, CancelAfterAnEditWritesNothing) {
  FAXCOVERPAGEINFO before{};
  std::strcpy(before.SenderInfo.UserName, "Old Name");
  before.sCOVERPAGEIMAGEZOOM = 80;
  ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEUI, &before, sizeof before));
  const std::string script = std::string("dialog \"") + kCaption + "\"\npage 1\nexpect-text 3151 \"Old Name\"\n" +
                             "set 3151 \"New Name\"\nclick CANCEL\n";
  auto [shown, ended] = RunOwnSheet(script, DM_UPDATE, 257);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ended, 2);
  const std::vector<BYTE> cover = CoverPageUI();
  ASSERT_EQ(cover.size(), sizeof before);
  EXPECT_EQ(std::memcmp(cover.data(), &before, sizeof before), 0);
  EXPECT_TRUE(StoredDefaults().empty());
  EXPECT_EQ(DWORD{seen_.dm.dmICMMethod}, 257u);  // the caller's record is untouched
}

TEST_F(SheetTest, OkWithoutChangesCommitsNothing) {
  auto [shown, ended] = RunOwnSheet(std::string("dialog \"") + kCaption + "\"\npage 1\nclick OK\n", DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(CoverPageUI().empty());
  EXPECT_TRUE(StoredDefaults().empty());
}

TEST_F(SheetTest, ACommitWithoutTheUpdateBitLeavesTheStoredDefaults) {
  auto [shown, ended] =
      RunOwnSheet(std::string("dialog \"") + kCaption + "\"\npage 1\nset 3153 \"Sales\"\nclick OK\n", 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_STREQ(AsCover(CoverPageUI()).SenderInfo.Department, "Sales");
  EXPECT_TRUE(StoredDefaults().empty());
}

TEST_F(SheetTest, TheSendersNumbersAndEmailAreFilteredAndAChangeBackIsNoChange) {
  // Letters leave the numbers (P stays), blanks and commas the address;
  // a name changed and changed back leaves nothing to store for it.
  const std::string script = std::string("dialog \"") + kCaption + "\"\npage 1\n" +
                             "set 3154 \"+1 (555) x12\"\nexpect-text 3154 \"+1 555 12\"\n" +
                             "set 3155 \"12a3P4\"\nexpect-text 3155 \"123P4\"\n" +
                             "set 3156 \"ann b,@x.example\"\nexpect-text 3156 \"annb@x.example\"\n" +
                             "click OK\n";
  auto [shown, ended] = RunOwnSheet(script, DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(shown, 1);
  const FAXCOVERPAGEINFO c = AsCover(CoverPageUI());
  EXPECT_STREQ(c.SenderInfo.Phone, "+1 555 12");
  EXPECT_STREQ(c.SenderInfo.Fax, "123P4");
  EXPECT_STREQ(c.SenderInfo.Email, "annb@x.example");

  auto [again, _] = RunOwnSheet(std::string("dialog \"") + kCaption + "\"\npage 1\nset 3151 \"X\"\n" +
                                    "set 3151 \"\"\nclick OK\n",
                                DM_UPDATE);
  EXPECT_EQ(again, 2);  // nothing changed, nothing committed
}

TEST_F(SheetTest, AnApplicationsSheetHasNoAboutTab) {
  // Its pages: paper, sender, address book; a fourth is not there.
  auto [shown, ended] = RunOwnSheet(std::string("dialog \"") + kCaption + "\"\npage 2\npage 3\n", DM_UPDATE);
  EXPECT_NE(ScriptError().find("line 3"), std::string::npos) << ScriptError();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ended, 2);
}

// A host's sheet: the pages it is given, shown in a sheet of its own.
struct Host : sheetscript::Host {
  Host() { caption = "Office Fax Properties"; }
};

TEST_F(SheetTest, AHostsSheetGetsEveryPageAndEndsTheInstanceWhenItLetsThemGo) {
  QLDEVMODE* r = HandedRecord();
  Host host;
  EXPECT_EQ(GUIPROMPT(nullptr, r, &r->gui, Host::Add, reinterpret_cast<LPARAM>(&host), 1, DM_UPDATE), 2);
  ASSERT_EQ(host.pages.size(), 4u);  // the about tab too
  EXPECT_NE(PromptOfRecord(r), nullptr);
  Play("dialog \"Office Fax Properties\"\npage 3\npage 1\nset 3156 \"anna@example.com\"\nclick OK\n");
  EXPECT_EQ(host.Run(), 1);
  EXPECT_EQ(ScriptError(), "");
  // The record went with the instance (the slot check of TearDown and the
  // sanitizers watch that it went once).
  EXPECT_STREQ(AsCover(CoverPageUI()).SenderInfo.Email, "anna@example.com");
  ExpectSettledRecord(StoredDefaults(), defaults_);
}

TEST_F(SheetTest, AHostThatRefusesPagesLeavesNoPageToAFreedInstance) {
  for (int refuseFrom : {0, 2}) {
    SCOPED_TRACE(refuseFrom);
    QLDEVMODE* r = HandedRecord();
    Host host;
    host.refuseFrom = refuseFrom;
    EXPECT_EQ(GUIPROMPT(nullptr, r, &r->gui, Host::Add, reinterpret_cast<LPARAM>(&host), 1, DM_UPDATE), 2);
    EXPECT_EQ(host.pages.size(), size_t(refuseFrom));
    // The pages it took still work and end the instance when let go.
    for (HPROPSHEETPAGE page : host.pages) DestroyPropertySheetPage(page);
  }
}

TEST_F(SheetTest, ARecordThatIsNotTheInstancesIsLeftAlone) {
  QLDEVMODE* r = HandedRecord();
  Host host;
  ASSERT_EQ(GUIPROMPT(nullptr, r, &r->gui, Host::Add, reinterpret_cast<LPARAM>(&host), 1, 0), 2);
  QLDEVMODE stranger = *r;
  EXPECT_EQ(GUICLEANUPPROMPT(&stranger, &stranger.gui), 2);
  EXPECT_TRUE(Traced("ERROR:  dm=0x"));
  EXPECT_EQ(GUICLEANUPPROMPT(r, &stranger.gui), 2);
  EXPECT_TRUE(Traced("ERROR:  gui=0x"));
  EXPECT_NE(PromptOfRecord(r), nullptr);  // still alive
  for (HPROPSHEETPAGE page : host.pages) DestroyPropertySheetPage(page);
}

TEST_F(SheetTest, HelpIsRecordedWithTheHelpFileAndTheControl) {
  QLDEVMODE* r = HandedRecord();
  Host host;
  ASSERT_EQ(GUIPROMPT(nullptr, r, &r->gui, Host::Add, reinterpret_cast<LPARAM>(&host), 1, 0), 2);
  PROMPT* p = PromptOfRecord(r);
  ASSERT_NE(p, nullptr);
  const std::string helpFile = p->tcHelpFile;
  EXPECT_NE(helpFile.find("ML.HLP"), std::string::npos) << helpFile;
  // The sender page, on its own in a sheet, asked for help three ways.
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_MODELESS | PSH_HASHELP;
  h.pszCaption = "Help";
  h.nPages = 1;
  h.phpage = &host.pages[1];
  HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&h));
  ASSERT_NE(sheet, nullptr);
  HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  ASSERT_EQ(p->hWnd[PAGE_SENDER], page);
  SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
  HELPINFO info{sizeof info, HELPINFO_WINDOW, 3152, GetDlgItem(page, 3152), 0, {0, 0}};
  SendMessageA(page, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageA(page, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(page, 3154)), 0);
  DestroyWindow(sheet);  // the sheet releases the page it was given
  EXPECT_EQ(p->hWnd[PAGE_SENDER], nullptr);
  const std::string log = HelpLog();
  EXPECT_NE(log.find("ML.HLP\" command=0x0001 data=200\n"), std::string::npos) << log;
  EXPECT_NE(log.find("command=0x000c data=3001:101,3109:101,3103:102"), std::string::npos) << log;
  EXPECT_NE(log.find(",3211:309 control=3152\n"), std::string::npos) << log;
  EXPECT_NE(log.find("command=0x000a data=3001:101"), std::string::npos) << log;
  EXPECT_NE(log.find(" control=3154\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ML.HLP\" command=0x0002 data=0\n"), std::string::npos) << log;
  host.pages.erase(host.pages.begin() + 1);  // the closed sheet released it
  for (HPROPSHEETPAGE pageHandle : host.pages) DestroyPropertySheetPage(pageHandle);
}

}  // namespace

namespace {

// A model whose logo links to `url`, and a printer of it.
void InstallLinkPrinter(const std::string& root, const std::string& printer, const std::string& url) {
  const std::string text = "model \"LINK\"\npdl image\npapers 1 9\nsid-logo-url 700\npjl-string 700 \"" + url +
                           "\"\nlanguage 9\n";
  std::vector<uint8_t> xpi;
  std::string error;
  ASSERT_TRUE(xpic::CompileXpi(text, ".", &xpi, &error)) << error;
  coretest::WriteFileBytes(coretest::SystemDir(root) + "/LINK.XPI", xpi.data(), xpi.size());
  coretest::InstallPrinter(printer, "LINK", {{"LINK.XPI", "FAX.DRV"}, "", "", "FAX.DRV"});
}

void SetCommand(HKEY root, const char* command) {
  ASSERT_EQ(RegSetValue(root, "SOFTWARE\\Classes\\http\\shell\\open\\command", REG_SZ, command, 0), ERROR_SUCCESS);
}

using sheettest::AwaitDump;

// The words a started program was given, as proc_argv_dump writes them.
std::vector<std::string> Args(const std::string& dump) { return sheettest::DumpValues(dump, "arg"); }

TEST_F(SheetTest, TheLogoLinkStartsTheRegisteredBrowserWithTheLinkAsOneWord) {
  const std::string url = "http://www.velloran.example/fax?model=7140&lang=en";
  InstallLinkPrinter(root_, "Link Fax", url);
  const std::string dump = root_ + "/browser.dump";
  setenv("PROC_DUMP_FILE", dump.c_str(), 1);
  QLDEVMODE r = Defaults("Link Fax");
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->lpPrnInfo, nullptr);

  // A click on the logo of the paper page, in a sheet of its own.
  auto open = std::make_unique<PageInSheet>(p, 3101, ZRB_GUIPAPERDLGPROC);
  ASSERT_NE(open->sheet, nullptr) << mfp::LastDialogError();
  HWND page = open->page;
  RECT logo;
  GetWindowRect(GetDlgItem(page, IDC_LOGO), &logo);
  POINT inside{logo.left + 2, logo.top + 2};
  ScreenToClient(page, &inside);
  SetCommand(HKEY_CURRENT_USER, "proc_argv_dump --new-window \"%1\"");
  SendMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  EXPECT_EQ(GetCursor(), p->hHandCursor);
  SendMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
  EXPECT_NE(GetCursor(), p->hHandCursor);
  SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
  EXPECT_EQ(Args(AwaitDump(dump)), (std::vector<std::string>{"proc_argv_dump", "--new-window", url}));
  open.reset();

  // A command without "%1" (here the machine's) gets the link as its last word.
  RegDeleteKey(HKEY_CURRENT_USER, "SOFTWARE\\Classes\\http\\shell\\open\\command");
  SetCommand(HKEY_LOCAL_MACHINE, "proc_argv_dump");
  EXPECT_GT(OpenLogoLink(p), 32u);
  EXPECT_EQ(Args(AwaitDump(dump)), (std::vector<std::string>{"proc_argv_dump", url}));

  ReleaseSheetBlocks(p);
  FreePrompt(p);
  unsetenv("PROC_DUMP_FILE");
}

TEST_F(SheetTest, ALogoLinkThatIsNoPlainWebLinkStartsNothing) {
  InstallLinkPrinter(root_, "Odd Fax", "http://x.example/\\\" & touch owned \\\"");
  SetCommand(HKEY_CURRENT_USER, "proc_argv_dump \"%1\"");
  QLDEVMODE r = Defaults("Odd Fax");
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(OpenLogoLink(p), 0u);
  EXPECT_TRUE(Traced("ERROR: The logo link (string 700) is not a web link.\n"));
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

TEST_F(SheetTest, TheModuleExportsTheSheetFunctionsByOrdinal) {
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(GUI_ORD_PROMPT)), GetProcAddress(module_, "GUIPROMPT"));
  EXPECT_NE(GetProcAddress(module_, "GUIPROMPT"), nullptr);
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(GUI_ORD_CLEANUPPROMPT)),
            GetProcAddress(module_, "GUICLEANUPPROMPT"));
  EXPECT_NE(GetProcAddress(module_, "GUICLEANUPPROMPT"), nullptr);
}

}  // namespace
