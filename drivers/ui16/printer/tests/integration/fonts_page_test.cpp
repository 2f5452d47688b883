// The printer build's Fonts page on the printer sheet and its substitution
// editor, played by UI scripts on the PCL6 colour model (resident Courier
// and Swiss). The printer's properties in a host's sheet: the list from
// the printer's stored table, a line added, one for a listed face
// replacing it in place, one removed, a cancelled add, the table stored as
// "FontSub" by the sheet's OK and left alone by its Cancel; no font
// manager, no button. The font manager: found at its own place or named
// by the printer's data inside the driver's folder, started from its
// folder with its path as one word; none, or one named outside the
// driver's folder, and the button is gone. An application's settings in the module's own
// sheet: the resident-font switch and the bitmap fonts in the stored
// record, the table's buttons hidden.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "font_sub_support.h"
#include "program_dump_support.h"
#include "sheet_support.h"
#include "ui16/font_faces.h"
#include "ui16/stored_values.h"

namespace {

const char* const kPrinter = prnjob::kPcl6Printer;

class PrinterFontsPageTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    fonts_ = EnumSystemFonts(nullptr);
    ASSERT_NE(fonts_, nullptr);
  }
  void TearDown() override {
    FreeFontList(fonts_);
    PrinterSheetRoot::TearDown();
  }
  static std::vector<char> Table(const std::vector<std::pair<std::string, std::string>>& pairs) {
    return fontsubtest::Table(pairs);
  }
  static void Store(const std::vector<char>& table) { SetFontSubs(kPrinter, table.data(), DWORD(table.size())); }
  static std::vector<char> Stored() { return fontsubtest::Stored(kPrinter); }
  // The module's own sheet (an application's settings: the switches) on
  // the Fonts page (the fourth), the record handed over with `resident`
  // resident fonts and no bitmap fonts.
  Run RunFontsPage(const std::string& script, DWORD resident) {
    const auto fonts = [resident](QLDEVMODE* r) {
      r->gui.ulNumResFonts = resident;
      r->gui.sBitmapFonts = 0;
    };
    return RunOwnSheetWith(kPrinter, fonts, "dialog \"" + std::string(kPrinter) + "\"\npage 3\n" + script,
                           DM_UPDATE, PictureFolder());
  }
  // The printer's properties in a host's sheet (the substitution table).
  INT_PTR RunTablePage(const std::string& script) {
    return RunHostSheet(kPrinter, Back() + "page 3\n" + script, DM_UPDATE, PictureFolder());
  }
  static std::string Back() { return "dialog \"Printer Properties\"\n"; }
  // A display face of character set 0 that the model's table does not name.
  std::string FreeFace() {
    for (const FaceCharSet& f : DisplayFaces(fonts_))
      if (f.charSet == 0 && f.face != "Arial" && f.face != "Courier New" && f.face.find(" (") == std::string::npos)
        return f.face;
    return {};
  }

  LPFONTLIST fonts_ = nullptr;
};

TEST_F(PrinterFontsPageTest, LinesAreAddedReplacedAndRemovedAndStoredByOk) {
  const std::vector<char> start = Table({{"Arial", "Swiss"}, {"Courier New", "Courier"}});
  const std::string face = FreeFace();
  ASSERT_FALSE(face.empty());
  const std::string script =
      "expect-checked 1807\n"
      "expect-enabled 1712\n"
      "expect-count 1404 2\n"
      "expect-item 1404 0 \"Arial => Swiss\"\n"
      "expect-disabled 1713\n"
      "expect-disabled 1750\n"  // no font manager on this machine
      // A cancelled add keeps list and selection.
      "select 1404 1\n"
      "click 1712\n"
      "dialog 1032\n"
      "click 1703\n" + Back() +
      "expect-count 1404 2\n"
      "expect-enabled 1714\n"
      // A new line for a free face.
      "click 1712\n"
      "dialog 1032\n"
      "expect-text 1717 \"Add\"\n"
      "select 1319 \"" + face + "\"\n"
      "select 1320 \"Courier\"\n"
      "picture \"printer-font-sub-editor.png\"\n"
      "click 1717\n" + Back() +
      "expect-count 1404 3\n"
      // A line for Arial again replaces the first line in place.
      "click 1712\n"
      "dialog 1032\n"
      "select 1319 \"Arial\"\n"
      "select 1320 \"Courier\"\n"
      "click 1717\n" + Back() +
      "expect-count 1404 3\n"
      "expect-item 1404 0 \"Arial => Courier\"\n"
      // The Courier New line removed.
      "select 1404 \"Courier New => Courier\"\n"
      "click 1714\n"
      "expect-count 1404 2\n"
      "picture \"printer-fonts-page.png\"\n";
  Store(start);
  RunTablePage(script + "click CANCEL\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(Stored(), start) << "Cancel stores no table";
  EXPECT_TRUE(StoredDefaults(kPrinter).empty());

  RunTablePage(script + "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  std::vector<std::pair<std::string, std::string>> expected = {{"Arial", "Courier"}, {face, "Courier"}};
  for (const char* resident : {"Courier", "Swiss"})
    if (FontName2CharSet(fonts_, resident) == 0 && face != resident) expected.push_back({resident, ""});
  EXPECT_EQ(Stored(), Table(expected));
}

TEST_F(PrinterFontsPageTest, WithoutResidentFontsTheListWaitsForTheSwitch) {
  const Run run = RunFontsPage(
      "expect-unchecked 1807\n"
      "expect-disabled 1404\n"
      "expect-disabled 1712\n"
      "click 1807\n"
      "expect-enabled 1404\n"
      "click 1810\n"
      "picture \"printer-fonts-page-settings.png\"\n"
      "click OK\n",
      0);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  const QLDEVMODE r = TakeStoredRecord(kPrinter);
  EXPECT_EQ(+r.gui.ulNumResFonts, 2u);
  EXPECT_EQ(+r.gui.sBitmapFonts, 32767);
}

// The program a click on 1750 starts: proc_argv_dump put where each case
// says, the printer's "FontManager" value set or not. Paths with spaces
// and shell characters stay one word; nothing runs through a shell.
TEST_F(PrinterFontsPageTest, TheFontManagerStartsAloneFromItsFolderOrTheButtonIsGone) {
  const std::string drive = root_ + "/c";
  const std::string shellish = "Font Tools & Co; $(touch pwned) 'x'";
  const struct {
    const char* what;
    std::string placed;  // where the program is put (below C:\), empty: nowhere
    std::string value;   // the printer's "FontManager", empty: none
    std::string started; // its path as started, empty: the button is gone
  } cases[] = {
      {"none installed", "", "", ""},
      {"at its own place", "Program Files/Kesh Velloran Font Manager/KeshFmgr.exe", "",
       "C:\\Program Files\\Kesh Velloran Font Manager\\KeshFmgr.exe"},
      {"named in the driver's folder", "WINDOWS/SYSTEM/" + shellish + "/Kesh `id` Mgr.exe",
       "C:\\WINDOWS\\SYSTEM\\" + shellish + "\\Kesh `id` Mgr.exe",
       "C:\\WINDOWS\\SYSTEM\\" + shellish + "\\Kesh `id` Mgr.exe"},
      {"named outside the driver's folder", "Temp/" + shellish + "/KeshFmgr.exe",
       "C:\\Temp\\" + shellish + "\\KeshFmgr.exe", ""},
  };
  const std::string dump = root_ + "/manager.dump";
  setenv("PROC_DUMP_FILE", dump.c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path placed;
    if (!c.placed.empty()) {
      placed = drive + "/" + c.placed;
      std::filesystem::create_directories(placed.parent_path());
      std::filesystem::copy_file(std::string(MFP_BUILD_DIR_PATH) + "/bin/proc_argv_dump", placed,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    mfp::SetPrinterDataByName(kPrinter, "FontManager", REG_SZ, reinterpret_cast<const BYTE*>(c.value.c_str()),
                              DWORD(c.value.size() + 1));
    char before[260] = {};
    GetCurrentDirectoryA(sizeof before, before);
    const std::string script = c.started.empty() ? "expect-hidden 1750\nexpect-disabled 1750\nclick CANCEL\n"
                                                 : "expect-shown 1750\nclick 1750\nclick CANCEL\n";
    RunTablePage(script);
    EXPECT_EQ(ScriptError(), "");
    char after[260] = {};
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(after, before) << "the sheet's current folder was not given back";
    if (!c.started.empty()) {
      const std::string started = coretest::AwaitDump(dump);
      EXPECT_EQ(coretest::DumpValues(started, "arg"), std::vector<std::string>{c.started});
      const std::vector<std::string> cwd = coretest::DumpValues(started, "cwd");
      ASSERT_EQ(cwd.size(), 1u);
      EXPECT_STRCASEEQ(cwd[0].c_str(), c.started.substr(0, c.started.find_last_of('\\')).c_str());
    }
    if (!placed.empty()) {
      EXPECT_FALSE(std::filesystem::exists(placed.parent_path() / "pwned")) << "a path reached a shell";
      std::filesystem::remove(placed);
    }
  }
  unsetenv("PROC_DUMP_FILE");
}

}  // namespace
