// The Paper page and its cover-sheet dialog in the module's own sheet:
// copies, collation, orientation, turn and zoom stored with DM_UPDATE
// (copies and zoom held to their bounds; one copy closes collation), and the cover-sheet choices
// committed with the page; with booklet the back cover cannot be chosen.
#include <gtest/gtest.h>

#include <cstring>

#include "sheet_support.h"

namespace {

class PaperPageTest : public sheettest::PrinterSheetRoot {
 protected:
};

TEST_F(PaperPageTest, CopiesOrientationTurnAndZoomAreStoredWithinTheirBounds) {
  const struct {
    const char* copies;
    const char* zoom;
    SHORT storedCopies, storedZoom;
  } cases[] = {{"3", "150", 3, 150}, {"0", "450", 1, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copies);
    const char* printer = prnjob::kPcl6Printer;
    const Run run = RunOwnSheet(printer,
                                std::string("dialog \"Colour C7300\"\npage 1\nset 1501 \"") + c.copies + "\"\n" +
                                    (c.storedCopies > 1 ? "click 5768\n" : "expect-disabled 5768\n") +
                                    "click 5765\ncheck 1802\nset 1506 \"" + c.zoom + "\"\nclick OK\n",
                                DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 1);
    const QLDEVMODE r = TakeStoredRecord(printer);
    EXPECT_EQ(+r.dm.dmCopies, c.storedCopies);
    EXPECT_EQ(+r.dm.dmCollate, c.storedCopies > 1 ? 1 : 0);
    EXPECT_EQ(+r.dm.dmOrientation, 2);
    EXPECT_EQ(+r.gui.sRotate180, 1);
    EXPECT_EQ(+r.gui.sScale, 2);
    EXPECT_EQ(+r.gui.sScaleZoom, c.storedZoom);
  }
}

TEST_F(PaperPageTest, CoverSheetsAreCommittedWithThePageAndBookletClosesTheBackCover) {
  const char* printer = prnjob::kPcl6Printer;
  Run run = RunOwnSheet(printer,
                        "dialog \"Colour C7300\"\npage 1\nclick 5302\ndialog \"Cover Sheets\"\n"
                        "select 1310 \"Printed on its own paper\"\nexpect-enabled 1312\n"
                        "select 1313 \"From the document's paper\"\nexpect-disabled 1314\nclick 1702\n"
                        "dialog \"Colour C7300\"\nclick OK\n",
                        DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  QLDEVMODE r = TakeStoredRecord(printer);
  EXPECT_EQ(+r.gui.sFrontCover, 1);
  EXPECT_EQ(+r.gui.sBackCover, 2);

  run = RunOwnSheet(printer,
                    "dialog \"Colour C7300\"\nselect 1306 \"Booklet\"\npage 1\nclick 5302\n"
                    "dialog \"Cover Sheets\"\nexpect-disabled 1313\nclick 1703\n"
                    "dialog \"Colour C7300\"\nclick CANCEL\n",
                    DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_TRUE(StoredDefaults(printer).empty());
}

}  // namespace
