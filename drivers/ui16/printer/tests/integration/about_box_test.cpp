// The about box opened from the sheet's About button by a UI script, on
// variants of the PostScript sample with one, two and three notice lines:
// the first notice in 1896, the version line in 1897 (over a second
// notice), a third notice in 1898; its caption and close button from the
// language module; closing it leaves the sheet open.
#include <gtest/gtest.h>

#include <string>

#include "sheet_support.h"

namespace {

class AboutBoxTest : public sheettest::PrinterSheetRoot {
 protected:
  // A printer `name` of the PostScript sample whose notice list is
  // `notices` (string 12 added as a third notice).
  void InstallNotices(const char* name, const char* notices) {
    std::string text = coretest::ReadFileText(coretest::SourceDir() + "/resources/models/verantop6500.xpt");
    const std::string stock = "copyright 10 11\n";
    const size_t at = text.find(stock);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, stock.size(), std::string("copyright ") + notices + "\n");
    text += "\nstring 12 \"Made for the office\"\n";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(xpic::CompileXpi(text, coretest::SourceDir() + "/resources/models", &bytes, &error)) << error;
    const std::string file = std::string("N") + std::to_string(++installed_) + ".XPI";
    coretest::WriteFileBytes(system_ + "/" + file, bytes.data(), bytes.size());
    coretest::InstallPrinter(name, "NOTICES P6500", {{file, "FAX.DRV", "DRVUI16.DLL", "DRVML.DLL"}, "", "", "FAX.DRV"});
  }
  int installed_ = 0;
};

TEST_F(AboutBoxTest, TheModelsNoticesAndTheVersionLineAreShown) {
  const struct {
    const char* printer;
    const char* notices;
    const char* third;
  } cases[] = {
      {"One Notice", "10", ""},
      {"Two Notices", "10 11", ""},
      {"Three Notices", "10 11 12", "Made for the office"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    InstallNotices(c.printer, c.notices);
    const std::string sheet = std::string("dialog \"") + c.printer + "\"\n";
    const Run run = RunOwnSheet(c.printer,
                                sheet + "click 1701\ndialog \"About\"\n"
                                        "expect-text 1896 \"VERANTO P6500 PostScript\"\n"
                                        "expect-text 1897 \"Printer Version 1.08\"\n"
                                        "expect-text 1898 \"" + c.third + "\"\n"
                                        "expect-text 1899 \"\"\nexpect-text 1732 \"Close\"\n"
                                        "picture \"about-box.png\"\nclick 1732\n" +
                                    sheet + "expect-enabled 1701\nclick CANCEL\n",
                                DM_UPDATE, PictureFolder());
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 2);
    EXPECT_TRUE(StoredDefaults(c.printer).empty());
  }
}

}  // namespace
