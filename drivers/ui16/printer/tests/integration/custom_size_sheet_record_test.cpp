// The custom paper sizes dialog from the Paper page of a host's sheet on
// each printer sample model: a size typed past the model's limits is set
// to them, a size within stored as "CustomSizes" at the dialog's OK and
// chosen as the document's paper (448, its own size), OK stores "Default
// DevMode" with DM_UPDATE whose bytes are the defaults with just the paper
// changed. Cancel in the dialog and on the sheet stores neither. The test's
// locale measures in inches; the models' limits: C7300 width 76.2 to 297.0
// mm and length 127.0 to 420.0 mm, P6500 and C8800 90.0 to 215.9 mm and
// 140.0 to 355.6 mm. The size is 4 x 9 in: its length lies within 197 to
// 298 mm, so the paper list offers it with every media type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_support.h"
#include "ui16/stored_values.h"

namespace {

struct CustomCase {
  const char* printer;
  const char* leastWidth;  // 2 in raised to the model's minimum
  const char* mostLength;  // 20 in lowered to its maximum
  bool metric;             // the unit switched to millimetres before storing
  std::string entry;       // the size's line in the dialog's list
};

class CustomSizeSheetRecordTest : public sheettest::PrinterSheetRoot {};

TEST_F(CustomSizeSheetRecordTest, ASizeDefinedAndChosenIsStoredOnEachModel) {
  const CustomCase cases[] = {
      {prnjob::kPcl6Printer, "3.00", "16.53", false, "Card (4.00 x 9.00 in)"},
      {prnjob::kPsPrinter, "3.55", "14.00", true, "Card (101.6 x 228.6 mm)"},
      {prnjob::kImagePrinter, "3.55", "14.00", false, "Card (4.00 x 9.00 in)"},
  };
  const std::string sizes = "dialog \"Custom Paper Sizes\"\n", sheet = "dialog \"Printer Properties\"\n";
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.printer);
    // After a refusal the message dialog takes its default answer.
    const std::string define = sheet + "page 1\nclick 5303\n" + sizes +
                               "click 1706\nset 1503 \"Card\"\nset 1504 \"2\"\nset 1505 \"20\"\nclick 1709\n" +
                               sizes + "expect-text 1504 \"" + c.leastWidth + "\"\nset 1504 \"4\"\nclick 1709\n" +
                               sizes + "expect-text 1505 \"" + c.mostLength + "\"\nset 1505 \"9\"\n" +
                               (c.metric ? "click 1746\nexpect-text 1504 \"101.6\"\n" : "") + "click 1709\n" +
                               "expect-item 1403 0 \"" + c.entry + "\"\n";
    RunHostSheet(c.printer, define + "click 5309\n" + sheet + "click CANCEL\n", DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_TRUE(StoredDefaults(c.printer).empty());
    EXPECT_TRUE(StoredSizes(c.printer).empty());

    EXPECT_EQ(RunHostSheet(c.printer, define + "click 5308\n" + sheet + "select 1301 \"Card\"\nclick OK\n", DM_UPDATE),
              1);
    EXPECT_EQ(ScriptError(), "");
    const std::vector<SIZE_INFO> stored = StoredSizes(c.printer);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].tcName, "Card");
    EXPECT_EQ(+stored[0].lWidth, 10160);
    EXPECT_EQ(+stored[0].lLength, 22860);
    EXPECT_EQ(+stored[0].bMetric, c.metric ? 1 : 0);
    if (StoredDefaults(c.printer).empty()) {
      ADD_FAILURE() << "OK stored nothing";
      continue;
    }
    QLDEVMODE expected = Defaults(c.printer);
    expected.dm.dmPaperSize = 448;
    expected.dm.dmPaperWidth = 1016;
    expected.dm.dmPaperLength = 2286;
    EXPECT_EQ(DifferingBytes(TakeStoredRecord(c.printer), expected), "");
  }
}

}  // namespace
