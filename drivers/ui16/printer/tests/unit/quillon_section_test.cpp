// [Quillon] of the settings file: the profile and screen names go into the
// printer's own settings file and come back; without one nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "core_test_support.h"
#include "ui16/printer_folder.h"
#include "ui16/quillon_section.h"

namespace {

class QuillonSectionTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    coretest::InstallPrinter("Office", "VELLORAN C9300", {});
  }
  std::string File() {
    return coretest::ReadFileText(root_ + "/c/Program Files/Velloran Imaging/VELLORAN C9300/0000ABCD.QST");
  }
};

TEST_F(QuillonSectionTest, NamesGoIntoThePrintersSettingsFileAndComeBack) {
  ASSERT_EQ(SetSettingsFileName("Office", "0000ABCD.QST"), DWORD(ERROR_SUCCESS));
  char text[64] = "junk";
  GetProfile("Office", text, sizeof text);
  EXPECT_STREQ(text, "");  // nothing chosen yet
  EXPECT_TRUE(SetProfile("Office", "sRGB Office.icm"));
  EXPECT_TRUE(SetScreen("Office", "Fine screen"));
  GetProfile("Office", text, sizeof text);
  EXPECT_STREQ(text, "sRGB Office.icm");
  GetScreen("Office", text, sizeof text);
  EXPECT_STREQ(text, "Fine screen");
  EXPECT_NE(File().find("[Quillon]"), std::string::npos) << File();

  // A short buffer gets the name cut and terminated.
  char small[5] = "xxxx";
  GetProfile("Office", small, sizeof small);
  EXPECT_STREQ(small, "sRGB");
  // A line break would add keys to the file.
  EXPECT_FALSE(SetScreen("Office", "Fine\r\nOutputFile=C:\\evil"));
  GetScreen("Office", text, sizeof text);
  EXPECT_STREQ(text, "Fine screen");
}

TEST_F(QuillonSectionTest, WithoutASettingsFileNothingIsWrittenOrRead) {
  EXPECT_FALSE(SetProfile("Office", "sRGB.icm"));
  char text[16] = "junk";
  GetScreen("Office", text, sizeof text);
  EXPECT_STREQ(text, "");
}

}  // namespace
