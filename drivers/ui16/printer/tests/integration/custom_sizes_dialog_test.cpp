// The custom paper sizes dialog over the Paper page of a host's sheet: a
// size past the model's limits refused (the field set to the limit,
// nothing stored), a size of its own stored as "CustomSizes" at OK and
// offered as paper 448, deleting the only size, Cancel keeping the stored
// list, and the list opened again after an Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_support.h"
#include "ui16/stored_values.h"

namespace {

class CustomSizesDialogTest : public sheettest::PrinterSheetRoot {
 protected:
  // Plays `dialog` (statements for the custom sizes dialog) from the Paper
  // page of a host's sheet closed with OK.
  void Run(const char* printer, const std::string& dialog) {
    RunHostSheet(printer,
                 "dialog \"Printer Properties\"\npage 1\nclick 5303\ndialog \"Custom Paper Sizes\"\n" + dialog +
                     "dialog \"Printer Properties\"\nclick OK\n",
                 DM_UPDATE);
  }
};

TEST_F(CustomSizesDialogTest, ASizePastTheLimitsIsRefusedAndAGoodOneStored) {
  // VERANTO C7300: width 3.00 to 11.69 in, length 5.00 to 16.53 in; the
  // test's locale measures in inches. After a refusal the message dialog
  // takes its default answer and the script goes on in the sizes dialog.
  const char* printer = prnjob::kPcl6Printer;
  const std::string back = "dialog \"Custom Paper Sizes\"\n";
  Run(printer,
      "expect-disabled 1707\nclick 1706\nexpect-text 1866 \"in\"\nset 1503 \"Card\"\nset 1504 \"2\"\n"
      "set 1505 \"6\"\nclick 1709\n" + back +
      "expect-text 1504 \"3.00\"\nset 1504 \"4\"\nset 1505 \"20\"\nclick 1709\n" + back +
      "expect-text 1505 \"16.53\"\nset 1505 \"6\"\nclick 1709\nexpect-count 1403 1\n"
      "expect-item 1403 0 \"Card (4.00 x 6.00 in)\"\nexpect-enabled 1707\nclick 5308\n");
  EXPECT_EQ(ScriptError(), "");
  const auto sizes = StoredSizes(printer);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_STREQ(sizes[0].tcName, "Card");
  EXPECT_EQ(+sizes[0].lWidth, 10160);
  EXPECT_EQ(+sizes[0].lLength, 15240);
  EXPECT_EQ(+sizes[0].bMetric, 0);
}

TEST_F(CustomSizesDialogTest, DeletingTheOnlySizeAndCancelKeepTheStoredList) {
  const char* printer = prnjob::kPcl6Printer;
  Run(printer, "click 1706\nset 1503 \"Card\"\nset 1504 \"4\"\nset 1505 \"6\"\nclick 1709\nclick 5308\n");
  ASSERT_EQ(StoredSizes(printer).size(), 1u);
  // Deleted, then Cancel: the stored size stays.
  Run(printer, "select 1403 0\nclick 1708\nexpect-count 1403 0\nexpect-disabled 1707\nclick 5309\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(StoredSizes(printer).size(), 1u);
  // Deleted and OK: gone.
  Run(printer, "select 1403 0\nclick 1708\nclick 5308\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_TRUE(StoredSizes(printer).empty());
}

// A delete ended with Escape, then the dialog opened again: the list shows
// the stored sizes, and Edit or Delete act on the size shown.
TEST_F(CustomSizesDialogTest, AfterEscapeEditAndDeleteActOnTheSizeShown) {
  const char* printer = prnjob::kPcl6Printer;
  const struct {
    const char* what;
    const char* act;  // on item 1 of the list opened again
    std::vector<std::string> stored;
  } cases[] = {
      {"edit", "click 1707\nexpect-text 1503 \"Post\"\nexpect-text 1504 \"5.00\"\nset 1503 \"Postcard\"\nclick 1709\n",
       {"Card", "Postcard"}},
      {"delete", "click 1708\nexpect-count 1403 1\nexpect-item 1403 0 \"Card (4.00 x 6.00 in)\"\n", {"Card"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run(printer, "click 1706\nset 1503 \"Card\"\nset 1504 \"4\"\nset 1505 \"6\"\nclick 1709\n"
                 "click 1706\nset 1503 \"Post\"\nset 1504 \"5\"\nset 1505 \"7\"\nclick 1709\nclick 5308\n");
    ASSERT_EQ(StoredSizes(printer).size(), 2u);
    Run(printer, "select 1403 0\nclick 1708\nexpect-count 1403 1\nkey 1403 escape\n"
                 "dialog \"Printer Properties\"\nclick 5303\ndialog \"Custom Paper Sizes\"\n"
                 "expect-count 1403 2\nexpect-item 1403 0 \"Card (4.00 x 6.00 in)\"\n"
                 "expect-item 1403 1 \"Post (5.00 x 7.00 in)\"\nselect 1403 1\n" +
                     std::string(c.act) + "click 5308\n");
    EXPECT_EQ(ScriptError(), "");
    std::vector<std::string> names;
    for (const SIZE_INFO& size : StoredSizes(printer)) names.push_back(size.tcName);
    EXPECT_EQ(names, c.stored);
    SetCustomSizes(printer, nullptr, 0);
  }
}

}  // namespace
