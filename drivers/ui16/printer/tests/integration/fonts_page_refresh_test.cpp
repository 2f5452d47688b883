// The Fonts page after the sheet's record is replaced (the factory
// settings, the printer's settings file, here missing, which leaves the
// record and still refreshes the pages, or a saved set, loaded from the
// Settings page): the page shows the record's switches and the printer's
// table again, and the sheet's OK stores those, not what the page showed
// before the load.
#include <string>
#include <vector>

#include "font_sub_support.h"
#include "sheet_support.h"
#include "settings_files.h"
#include "ui16/stored_values.h"
#include "ui16/printer_folder.h"
#include "win/paths.h"

namespace {

constexpr char kPrinter[] = "Editable C7300";

class FontsPageRefreshTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOC7300");
    coretest::WriteFileBytes(system_ + "/EDITC7300.XPI", xpi.data(), xpi.size());
    coretest::InstallPrinter(kPrinter, "EDITABLE C7300",
                             {{"EDITC7300.XPI", "FAX.DRV", "DRVUI16.DLL", "DRVML.DLL", "EDITABLE.INI"}, "", "",
                              "FAX.DRV"});
    const std::vector<char> start = fontsubtest::Table({{"Arial", "Swiss"}});
    SetFontSubs(kPrinter, start.data(), DWORD(start.size()));
  }
  static void Write(const std::string& windowsPath, const std::string& text) {
    std::string linux;
    ASSERT_TRUE(mfp::MapPath(windowsPath.c_str(), linux));
    mfp::MakeDirs(linux.substr(0, linux.rfind('/')));
    coretest::WriteFileBytes(linux, text.data(), text.size());
  }
  struct Outcome {
    DWORD resident = 0;
    SHORT bitmaps = 0;
    SHORT copies = 0;
    std::vector<char> table;
  };
  // The printer's properties in a host's sheet: `fonts` played on the
  // Fonts page (the fourth), then the set `set` loaded from the Settings
  // page, then OK.
  Outcome Play(const std::string& fonts, const std::string& set) {
    RunHostSheet(kPrinter, "dialog \"Printer Properties\"\npage 3\n" + fonts + "page 5\nselect 1349 \"" + set +
                               "\"\nclick 1720\npage 3\nclick OK\n",
                 DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    const QLDEVMODE r = TakeStoredRecord(kPrinter);
    return {r.gui.ulNumResFonts, r.gui.sBitmapFonts, r.dm.dmCopies, fontsubtest::Stored(kPrinter)};
  }
};

TEST_F(FontsPageRefreshTest, OkAfterALoadStoresTheLoadedFontChoices) {
  char folder[260] = {};
  GetPrinterFolder(kPrinter, folder, sizeof folder);
  ASSERT_NE(folder[0], '\0');
  const std::string settings = "[PrinterSettings]\r\nXPI=EDITC7300.XPI\r\nCopies=3\r\nNumResFonts=2\r\nBitmapFonts=0\r\n";
  Write(std::string(folder) + "\\Team.QLS", settings);
  // The page's switches both turned and the only line removed.
  const std::string edits =
      "expect-checked 1807\nexpect-unchecked 1810\nexpect-count 1404 1\n"
      "select 1404 0\nclick 1714\nexpect-count 1404 0\nclick 1807\nclick 1810\n";
  const struct {
    const char* set;
    SHORT copies;  // 0: not read from a file
  } cases[] = {{"Factory settings", 0}, {"Printer settings", 0}, {"Team", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    const Outcome untouched = Play("", c.set);
    const Outcome edited = Play(edits, c.set);
    EXPECT_EQ(edited.resident, untouched.resident);
    EXPECT_EQ(edited.resident, 2u);
    EXPECT_EQ(edited.bitmaps, untouched.bitmaps);
    EXPECT_EQ(edited.bitmaps, 0);
    EXPECT_EQ(edited.table, untouched.table) << "the table shown before the load was stored";
    EXPECT_FALSE(edited.table.empty());
    if (c.copies) {
      EXPECT_EQ(edited.copies, c.copies);
    }
  }
}

}  // namespace
