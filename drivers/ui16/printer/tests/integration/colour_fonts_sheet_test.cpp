// The Colour and Fonts pages on the sheet of each printer sample model,
// played as a user would: colour and font choices changed, OK stores the
// record as "Default DevMode" with DM_UPDATE (its bytes the defaults with
// just those fields changed), Cancel stores nothing; in the printer's
// properties (a host's sheet) the Fonts page's default table stored as
// "FontSub" by OK only, shown by the next sheet and changed there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_session_support.h"
#include "sheet_support.h"
#include "ui16/font_faces.h"
#include "ui16/font_sub_table.h"
#include "ui16/stored_values.h"

namespace {

struct ModelCase {
  const char* printer;
  std::string script;                            // from the sheet's first page
  std::function<void(QLDEVMODE&)> expectChange;  // what the choices change in the defaults
  int fontsPage;                                 // -1: the model has no Fonts page
};

class ColourFontsSheetTest : public sheettest::PrinterSheetRoot {
 protected:
  static std::vector<ModelCase> Cases() {
    return {
        {prnjob::kPcl6Printer,
         "page 2\nclick 1209\nexpect-disabled 1316\nclick 5204\npicture \"sheet-colour-c7300.png\"\n"
         "page 3\nclick 1810\n",
         [](QLDEVMODE& r) {
           r.dm.dmColor = 1;
           r.gui.gui_info.bColorPageCheck = 1;
           r.gui.sBitmapFonts = 0x7FFF;
           sheettest::AppliedWithoutCorrection(r);
         },
         3},
        {prnjob::kPsPrinter, "page 2\nclick 1807\nclick 1810\n",
         [](QLDEVMODE& r) {
           r.gui.ulNumResFonts = 0;
           r.gui.sBitmapFonts = 0x7FFF;
         },
         2},
        {prnjob::kImagePrinter,
         "page 2\nclick 1209\nset 1531 \"20\"\nclick 1809\npicture \"sheet-colour-c8800.png\"\n",
         [](QLDEVMODE& r) {
           r.dm.dmColor = 1;
           r.gui.sBrightness = 20;
           r.gui.sBlackText = 1;
         },
         -1},
    };
  }
  static std::string Dialog(const char* caption) { return "dialog \"" + std::string(caption) + "\"\n"; }
  static std::vector<char> StoredTable(const char* printer) {
    LPSTR table = nullptr;
    const DWORD size = GetFontSubs(printer, &table);
    std::vector<char> out(table, table + size);
    if (table) GlobalFreePtr(table);
    return out;
  }
};

TEST_F(ColourFontsSheetTest, OkStoresTheChoicesOfEachModelAndCancelNothing) {
  for (const ModelCase& c : Cases()) {
    SCOPED_TRACE(c.printer);
    Run run = RunOwnSheet(c.printer, Dialog(c.printer) + c.script + "click CANCEL\n", DM_UPDATE, PictureFolder());
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 2);
    EXPECT_TRUE(StoredDefaults(c.printer).empty());

    run = RunOwnSheet(c.printer, Dialog(c.printer) + c.script + "click OK\n", DM_UPDATE, PictureFolder());
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 1);
    QLDEVMODE expected = Defaults(c.printer);
    c.expectChange(expected);
    EXPECT_EQ(DifferingBytes(TakeStoredRecord(c.printer), expected), "") << "bytes that differ from the expected record";
  }
}

TEST_F(ColourFontsSheetTest, ThePrintersPropertiesStoreTheFontTableByOkOnly) {
  for (const ModelCase& c : Cases()) {
    if (c.fontsPage < 0) continue;
    SCOPED_TRACE(c.printer);
    dialogtest::SessionModel model(c.printer, c.printer);
    const std::vector<std::string> defaults = DefaultFontSubLines(c.printer, model.info, model.xpi);
    ASSERT_GE(defaults.size(), 2u);
    const std::string page = Dialog("Printer Properties") + "page " + std::to_string(c.fontsPage) + "\n";
    const std::vector<char> before = StoredTable(c.printer);
    RunHostSheet(c.printer, page + "click 1715\nclick CANCEL\n", DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(StoredTable(c.printer), before);
    EXPECT_TRUE(StoredDefaults(c.printer).empty());

    RunHostSheet(c.printer, page + "click 1715\nclick OK\n", DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    std::vector<char> table = StoredTable(c.printer);
    EXPECT_EQ(FontSubLines(table.data(), DWORD(table.size())), defaults);
    EXPECT_EQ(StoredDefaults(c.printer).size(), sizeof(QLDEVMODE));

    // The next sheet shows the stored table; a line removed is stored.
    RunHostSheet(c.printer,
                 page + "expect-count 1404 " + std::to_string(defaults.size()) + "\nselect 1404 0\nclick 1714\nclick OK\n",
                 DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    table = StoredTable(c.printer);
    EXPECT_EQ(FontSubLines(table.data(), DWORD(table.size())),
              std::vector<std::string>(defaults.begin() + 1, defaults.end()));
  }
}

}  // namespace
