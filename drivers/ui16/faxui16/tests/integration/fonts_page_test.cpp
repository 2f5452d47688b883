// The fonts page and its substitution editor, played by UI scripts: the
// list shown from the printer's stored table, a pair added, one replaced,
// one removed, the table stored as "FontSub" at apply and read back; the
// resident-font switch of an application's settings; the font manager
// started from its own folder with nothing but its path.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core_test_support.h"
#include "fonts.h"
#include "gui_test_support.h"
#include "page_in_sheet.h"
#include "sheet.h"
#include "sheet_test_support.h"
#include "ui16/stored_values.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/printerdata.h"
#include "win/uiscript.h"
#include "win/windowsx.h"

namespace {

constexpr char kPrinter[] = "Colour Fax";

using sheettest::FontSubs;

class FontsPageTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, kPrinter, "VERANTOC5200");  // resident Courier, Roman, Swiss
    slots_ = mfp::LiveSlotCount();
  }
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(mfp::LiveSlotCount(), slots_);
    GuiTest::TearDown();
  }

  // The fonts page alone in a modal sheet, played by `script`; answers
  // the sheet's answer. `application` shows it as an application's
  // settings.
  INT_PTR RunPage(PROMPT* p, const std::string& script, bool application = false) {
    p->bApplicationSettings = application ? 1 : 0;
    p->bDefaultSettings = application ? 0 : 1;
    std::string error;
    script_ = mfp::UiScript::Parse("dialog \"Fonts Test\"\n" + script, &error);
    EXPECT_NE(script_, nullptr) << error;
    if (!script_) return -1;
    // Pictures are kept in the build folder for people to look at.
    const std::string pictures = std::string(MFP_BUILD_DIR_PATH) + "/faxui16_pictures";
    mkdir(pictures.c_str(), 0700);
    script_->SetPictureFolder(pictures);
    mfp::SetDialogDriver(script_.get());
    return RunPageSheet(p, IDD_FONTS_PAGE, GUIFONTSDLGPROC, "Fonts Test", false);
  }

  std::vector<char> StoredTable() {
    LPSTR table = nullptr;
    const DWORD size = GetFontSubs(kPrinter, &table);
    std::vector<char> out(table, table + size);
    if (table) GlobalFreePtr(table);
    return out;
  }

  // The first display face of character set 0 that has no pair in the
  // table below, so the resident fonts are offered for it.
  static std::string FreeDisplayFace(PROMPT* p) {
    for (const FaceCharSet& f : DisplayFaces(p))
      if (f.charSet == 0 && f.face != "Arial" && f.face != "Courier New" && f.face.find(" (") == std::string::npos)
        return f.face;
    return {};
  }

  std::unique_ptr<mfp::UiScript> script_;
  size_t slots_ = 0;
};

TEST_F(FontsPageTest, PairsAreAddedReplacedAndRemovedAndTheTableIsStoredAtApply) {
  const std::vector<char> stored = FontSubs({{"Arial (Western)", "Swiss"}, {"Arial", "Swiss"}, {"Courier New", "Courier"}});
  SetFontSubs(kPrinter, stored.data(), DWORD(stored.size()));
  QLDEVMODE r = Defaults(kPrinter);
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->lpPrnInfo, nullptr);
  ASSERT_EQ(+p->lpPrnInfo->sNumResidentFonts, +3);
  r.gui.ulNumResFonts = 3;
  const std::string face = FreeDisplayFace(p);
  ASSERT_FALSE(face.empty());
  const std::string script =
      "expect-count 1008 2\n"
      "expect-item 1008 0 \"Arial (Western) => Swiss\"\n"
      "expect-item 1008 1 \"Courier New => Courier\"\n"
      "expect-checked 1039\nexpect-disabled 1031\nexpect-disabled 1032\n"
      // A new pair for a free face.
      "click 1030\n"
      "dialog 1000\n"
      "expect-text 1035 \"Add\"\n"
      "select 1005 \"" + face + "\"\n"
      "expect-count 1006 3\n"
      "select 1006 \"Roman\"\n"
      "picture \"font-sub-editor.png\"\n"
      "click 1035\n"
      "dialog \"Fonts Test\"\n"
      "expect-count 1008 3\n"
      "picture \"fonts-page.png\"\n"
      // The new line edited: its printer face changes.
      "select 1008 2\n"
      "expect-enabled 1031\n"
      "click 1031\n"
      "dialog 1000\n"
      "expect-text 1018 \"" + face + "\"\n"
      "expect-text 1035 \"Change\"\n"
      "select 1006 \"Courier\"\n"
      "click 1035\n"
      "dialog \"Fonts Test\"\n"
      "expect-item 1008 2 \"" + face + " => Courier\"\n"
      // The Courier New line removed.
      "select 1008 \"Courier New => Courier\"\n"
      "click 1032\n"
      "expect-count 1008 2\n"
      "click OK\n";
  EXPECT_EQ(RunPage(p, script), 1);
  EXPECT_EQ(script_->Error(), "");
  // The kept pair with its twin, the new pair as edited, and a delete
  // entry for each resident face that is a display font of its set.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"Arial (Western)", "Swiss"}, {"Arial", "Swiss"}, {face, "Courier"}};
  for (const char* resident : {"Courier", "Roman", "Swiss"})
    if (FontName2CharSet(p, resident) == 0 && face != resident) expected.push_back({resident, ""});
  EXPECT_EQ(StoredTable(), FontSubs(expected));
  EXPECT_EQ(p->sFontSubSize, DWORD(FontSubs(expected).size()));
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

TEST_F(FontsPageTest, ANewPairForAFaceWithALineReplacesThatLine) {
  QLDEVMODE r = Defaults(kPrinter);
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  r.gui.ulNumResFonts = 3;
  const std::string face = FreeDisplayFace(p);
  ASSERT_FALSE(face.empty());
  // The stored table holds the face with Swiss, after a longer face that
  // begins with it.
  const std::vector<char> stored = FontSubs({{face + " Wide", "Courier"}, {face, "Swiss"}});
  if (p->tcFontSub) GlobalFreePtr(p->tcFontSub);
  p->tcFontSub = static_cast<LPSTR>(GlobalAllocPtr(GHND, stored.size() + 2));
  std::memcpy(p->tcFontSub, stored.data(), stored.size());
  p->sFontSubSize = DWORD(stored.size());
  const std::string script = "click 1030\ndialog 1000\nselect 1005 \"" + face +
                             "\"\nselect 1006 \"Roman\"\nclick 1035\n"
                             "dialog \"Fonts Test\"\nexpect-count 1008 2\n"
                             "expect-item 1008 0 \"" + face + " Wide => Courier\"\n"
                             "expect-item 1008 1 \"" + face + " => Roman\"\nclick CANCEL\n";
  EXPECT_EQ(RunPage(p, script), 0);
  EXPECT_EQ(script_->Error(), "");
  EXPECT_TRUE(StoredTable().empty());  // cancelled: nothing stored
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

TEST_F(FontsPageTest, AFaceWhoseSetHasNoResidentFontCannotBeConfirmed) {
  QLDEVMODE r = Defaults(kPrinter);
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  r.gui.ulNumResFonts = 3;
  // The first display face is taken as one of a character set (77) of
  // which the model has no resident font.
  ASSERT_NE(p->lpFontList, nullptr);
  ASSERT_GT(p->lpFontList->sCount, 1);
  p->lpFontList->lpCharSetList[1] = 77;
  const std::string face = FontListName(p->lpFontList, 1);
  EXPECT_EQ(RunPage(p, "click 1030\ndialog 1000\nselect 1005 \"" + face +
                           "\"\nexpect-item 1006 0 \"No printer fonts\"\nexpect-disabled 1035\nclick 3003\n"
                           "dialog \"Fonts Test\"\nexpect-count 1008 0\nclick CANCEL\n"),
            0);
  EXPECT_EQ(script_->Error(), "");
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

TEST_F(FontsPageTest, AnApplicationsSettingsSwitchTheResidentFontsOff) {
  QLDEVMODE r = Defaults(kPrinter);
  r.gui.ulNumResFonts = 3;
  r.gui.sBitmapFonts = 0x7FFF;
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(RunPage(p,
                    "expect-checked 1039\nexpect-enabled 1008\nclick 1039\nexpect-unchecked 1039\nexpect-disabled 1008\n"
                    "expect-disabled 1051\nclick OK\n",
                    true),
            1);
  EXPECT_EQ(script_->Error(), "");
  EXPECT_EQ(DWORD{r.gui.ulNumResFonts}, 0u);
  EXPECT_EQ(+r.gui.sBitmapFonts, +0x7FFF);  // kept as it was
  EXPECT_TRUE(StoredTable().empty());      // the table is not the application's
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

using sheettest::AwaitDump;
using sheettest::DumpValues;

TEST_F(FontsPageTest, TheFontManagerStartsFromItsFolderWithItsPathAlone) {
  QLDEVMODE r = Defaults(kPrinter);
  r.gui.ulNumResFonts = 3;
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  {
    // Not installed: no button.
    PageInSheet open(p, IDD_FONTS_PAGE, GUIFONTSDLGPROC);
    ASSERT_NE(open.page, nullptr);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(open.page, 1037)));
  }
  const std::string folder = root_ + "/c/Program Files/Kesh Velloran Font Manager";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(MFP_BUILD_DIR_PATH) + "/bin/proc_argv_dump", folder + "/KeshFmgr.exe");
  const std::string dump = root_ + "/manager.dump";
  setenv("PROC_DUMP_FILE", dump.c_str(), 1);
  char before[260] = {};
  GetCurrentDirectoryA(sizeof before, before);
  {
    PageInSheet open(p, IDD_FONTS_PAGE, GUIFONTSDLGPROC);
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(open.page, 1037)));
    SendMessageA(open.page, WM_COMMAND, MAKEWPARAM(1037, BN_CLICKED), 0);
    const std::string started = AwaitDump(dump);
    EXPECT_EQ(DumpValues(started, "arg"),
              (std::vector<std::string>{"C:\\Program Files\\Kesh Velloran Font Manager\\KeshFmgr.exe"}));
    ASSERT_EQ(DumpValues(started, "cwd").size(), 1u);
    EXPECT_STRCASEEQ(DumpValues(started, "cwd")[0].c_str(), "C:\\Program Files\\Kesh Velloran Font Manager");
  }
  char after[260] = {};
  GetCurrentDirectoryA(sizeof after, after);
  EXPECT_STREQ(after, before);
  unsetenv("PROC_DUMP_FILE");
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

}  // namespace
