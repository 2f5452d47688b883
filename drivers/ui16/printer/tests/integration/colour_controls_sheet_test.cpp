// Which of the Colour page's controls are shown and enabled, by the
// model's corrections, the correction chosen and colour or monochrome: a
// PCL6 model with three kinds of correction (none, ICC matching with
// rendering intents, user-defined), the stock PCL6 model with one kind
// only, and the image-language sample, each played in its printer's sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_support.h"

namespace {

constexpr char kMixed[] = "Mixed C7300";

struct ControlsCase {
  const char* what;
  const char* printer;
  std::string choose;              // statements on the page before the checks
  std::vector<int> shownEnabled;   // shown and enabled
  std::vector<int> shownDisabled;  // shown, but disabled
  std::vector<int> hidden;
};

class ColourControlsSheetTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    WriteVariant("verantoc7300.xpt", "color-correction value=2 name=822\ncolor-correction value=4 name=823",
                 "string 822 \"Matched\"\nstring 823 \"Mine\"",
                 "MIXED.XPI");
    coretest::InstallPrinter(kMixed, "MIXED C7300",
                             {{"MIXED.XPI", "FAX.DRV", "DRVUI16.DLL", "DRVML.DLL"}, "", "", "FAX.DRV"});
  }
  static std::string Checks(const ControlsCase& c) {
    std::string out;
    for (int id : c.shownEnabled) out += "expect-shown " + std::to_string(id) + "\nexpect-enabled " + std::to_string(id) + "\n";
    for (int id : c.shownDisabled)
      out += "expect-shown " + std::to_string(id) + "\nexpect-disabled " + std::to_string(id) + "\n";
    for (int id : c.hidden) out += "expect-hidden " + std::to_string(id) + "\n";
    return out;
  }
};

// Correction label 1132 (1892 is its twin for models without ICC or
// user-defined corrections), box 1316, details 1711, intent label 1964 and
// box 1331, information icon 1670, tone group 1128 with edits 1530, 1531.
TEST_F(ColourControlsSheetTest, TheControlsFollowTheCorrectionsTheChoiceAndColour) {
  const ControlsCase cases[] = {
      {"three kinds, no correction chosen", kMixed, "", {1132, 1316}, {1711}, {1892, 1964, 1331, 1670}},
      {"three kinds, ICC matching", kMixed,
       "select 1316 \"ICC colour matching\"\npicture \"colour-page-mixed-icc.png\"\n", {1132, 1316, 1964, 1331}, {},
       {1892, 1711, 1670}},
      {"three kinds, user-defined", kMixed, "select 1316 \"User-defined\"\n", {1132, 1316, 1711}, {},
       {1892, 1964, 1331, 1670}},
      {"three kinds, monochrome", kMixed,
       "select 1316 \"User-defined\"\nclick 1209\npicture \"colour-page-mixed-monochrome.png\"\n", {1670},
       {1132, 1316, 1711}, {1892, 1964, 1331}},
      {"three kinds, colour again", kMixed, "select 1316 \"User-defined\"\nclick 1209\nclick 1208\n",
       {1132, 1316, 1711}, {}, {1670}},
      {"one kind only", prnjob::kPcl6Printer, "", {}, {}, {1132, 1892, 1316, 1711, 1964, 1331, 1670}},
      {"one kind only, monochrome", prnjob::kPcl6Printer, "click 1209\n", {}, {},
       {1132, 1892, 1316, 1711, 1964, 1331}},
      {"the image language in colour", prnjob::kImagePrinter, "", {1304}, {}, {1128, 1530, 1531, 1670}},
      {"the image language in monochrome", prnjob::kImagePrinter, "click 1209\n", {1304, 1128, 1530, 1612, 1531, 1613},
       {}, {1316, 1711, 1670}},
  };
  for (const ControlsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Run run = RunOwnSheet(c.printer,
                                "dialog \"" + std::string(c.printer) + "\"\npage 2\n" + c.choose + Checks(c) +
                                    "click CANCEL\n",
                                DM_UPDATE, PictureFolder());
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 2);
  }
}

}  // namespace
