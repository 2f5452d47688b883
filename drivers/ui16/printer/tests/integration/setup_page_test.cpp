// The Setup page in the module's own sheet, played by UI scripts on the
// sample printers: a layout chosen and stored with DM_UPDATE (the record's
// bytes checked), Cancel storing nothing, booklet forcing short-edge duplex
// without separators, media 2 closing long- and short-edge duplex, and a
// picture of the page with its preview.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "sheet_support.h"

namespace {

class SetupPageTest : public sheettest::PrinterSheetRoot {
 protected:
  // The sheet's caption is the printer's name, so a script opens with this line to address the
  // right dialog.
  static std::string Dialog(const char* printer) { return "dialog \"" + std::string(printer) + "\"\n"; }
};

TEST_F(SetupPageTest, ALayoutChosenIsStoredWithUpdateAndCancelStoresNothing) {
  for (const char* printer : {prnjob::kPcl6Printer, prnjob::kPsPrinter, prnjob::kImagePrinter}) {
    SCOPED_TRACE(printer);
    // Both runs share these choices, so the closing button is the only difference between them.
    const std::string choose = Dialog(printer) + "select 1306 \"4\"\nselect 1323 \"Up, then right\"\ncheck 1803\n";
    // Cancel runs first, while the printer has no stored defaults, so an empty result proves that
    // this run wrote nothing.
    Run run = RunOwnSheet(printer, choose + "click CANCEL\n", DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 2);
    EXPECT_TRUE(StoredDefaults(printer).empty());

    // Taken before the OK run, as the reference for the fields that must not move.
    const QLDEVMODE before = Defaults(printer);
    run = RunOwnSheet(printer, choose + "click OK\n", DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 1);
    const QLDEVMODE r = TakeStoredRecord(printer);
    // The unary plus passes a copy of the value, since EXPECT_EQ takes its arguments by reference
    // and would otherwise bind to the record's field itself.
    EXPECT_EQ(+r.gui.lPagesPerSheet, 4);
    EXPECT_EQ(+r.gui.sPageOrder, 17);
    EXPECT_EQ(+r.gui.sPageBorders, 1);
    EXPECT_EQ(+r.gui.sBookletPrint, 0);
    // Nothing else of the layout moved.
    EXPECT_EQ(+r.dm.dmPaperSize, +before.dm.dmPaperSize);
    EXPECT_EQ(+r.dm.dmDefaultSource, +before.dm.dmDefaultSource);
    // Compares the whole array, including the bytes after the name's terminating null.
    EXPECT_EQ(std::memcmp(r.dm.dmDeviceName, before.dm.dmDeviceName, sizeof r.dm.dmDeviceName), 0);
  }
}

TEST_F(SetupPageTest, BookletTakesShortEdgeDuplexAndNoSeparators) {
  const char* printer = prnjob::kPcl6Printer;  // its duplex unit is built in
  // The script checks the controls before OK: short edge (1207) is selected and the other two
  // duplex choices are closed, so the user cannot leave booklet with another duplex setting.
  const Run run = RunOwnSheet(printer,
                              Dialog(printer) + "select 1306 \"Booklet\"\nexpect-checked 1207\n"
                                                "expect-disabled 1205\nexpect-disabled 1206\nclick OK\n",
                              DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  const QLDEVMODE r = TakeStoredRecord(printer);
  EXPECT_EQ(+r.gui.sBookletPrint, 1);
  // 99 marks booklet in the pages-per-sheet field; it is not a count of pages.
  EXPECT_EQ(+r.gui.lPagesPerSheet, 99);
  EXPECT_EQ(+r.dm.dmDuplex, 3);
  EXPECT_EQ(+r.gui.sSeparators, 0);
}

TEST_F(SetupPageTest, MediaTwoClosesDuplexAndItsTypeIsStored) {
  const char* printer = prnjob::kPcl6Printer;
  // Long-edge duplex is chosen first, so picking thick paper has to move the selection back to
  // none (1205) as well as disable both duplex buttons.
  const Run run = RunOwnSheet(printer,
                              Dialog(printer) + "check 1206\nselect 1344 \"Thick paper\"\nexpect-disabled 1206\n"
                                                "expect-disabled 1207\nexpect-checked 1205\nclick OK\n",
                              DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  const QLDEVMODE r = TakeStoredRecord(printer);
  EXPECT_EQ(+r.gui.sMediaTypeIndex, 2);
  // The index above is the item's place in the model's media list, while this is the type stored
  // for it: item 2 has type 256.
  EXPECT_EQ(+r.dm.dmMediaType, 256u);
  EXPECT_EQ(+r.dm.dmDuplex, 1);
}

TEST_F(SetupPageTest, ThePagesPictureShowsItsControlsAndPreview) {
  const std::string dir = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures";
  std::filesystem::create_directories(dir);
  const char* printer = prnjob::kPcl6Printer;
  // The pictures are written to dir while the sheet is open, so each page is shown before its
  // picture is taken. Mode 0 and Cancel keep the layout chosen here out of the stored defaults.
  RunOwnSheet(printer,
              Dialog(printer) + "select 1306 \"4\"\ncheck 1803\npicture \"setup-page-4up.png\"\n"
                                "page 1\npicture \"paper-page.png\"\npage 3\npicture \"options-page.png\"\n"
                                "click CANCEL\n",
              0, dir);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_TRUE(std::filesystem::exists(dir + "/setup-page-4up.png"));
}

}  // namespace
