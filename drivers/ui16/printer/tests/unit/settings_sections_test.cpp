// The stored-value sections of a settings file, written by this build and
// read back by the base's readers; failed writes are reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core_test_support.h"
#include "ui16/ini_values.h"
#include "ui16/settings_sections.h"
#include "win/windowsx.h"

namespace {

// Writes device info, custom sizes and font substitutions to a settings file, then compares what
// the readers return with what went in. The driver functions take the Windows path in kFile, while
// HostFile gives the same file's host path for looking at its raw text or changing its mode, so
// the two must be changed together. Lists and tables come back in blocks that the test frees with
// GlobalFreePtr, even when the count is 0.
constexpr const char* kFile = "C:\\TEMP\\SECTIONS.QST";

class SettingsSectionsTest : public coretest::TraceRoot {
 protected:
  std::string HostFile() { return root_ + "/c/TEMP/SECTIONS.QST"; }
};

TEST_F(SettingsSectionsTest, DeviceInfoComesBack) {
  const DEVICE_INFO info = {0x0000000A, 0x2, 0x13, 256};
  ASSERT_TRUE(ZRB_WriteDeviceInfoToFile(kFile, &info));
  DEVICE_INFO back = {};
  ZRB_ReadDeviceInfoFromFile(kFile, SETTINGS_SECTION_DEVICEINFO, &back);
  EXPECT_EQ(std::memcmp(&back, &info, sizeof info), 0);
  // Pins the stored form, which the round trip alone would not: 0xA is written as eight hex
  // digits, not as 10.
  EXPECT_NE(coretest::ReadFileText(HostFile()).find("Sources=0000000A"), std::string::npos);
}

TEST_F(SettingsSectionsTest, CustomSizesComeBackWithTheDefaultBehind) {
  SIZE_INFO sizes[2] = {};
  sizes[0] = {21000, 29700, 1, "Studio A4"};
  sizes[1] = {850, 1400, 0, ""};
  std::memset(sizes[1].tcName, 'L', sizeof sizes[1].tcName);  // no end inside the field
  ASSERT_TRUE(ZRB_WriteCustomSizesToFile(kFile, sizes, 2));
  LPSIZE_INFO back = nullptr;
  ASSERT_EQ(ZRB_ReadCustomSizesFromFile(kFile, SETTINGS_SECTION_CUSTOMSIZES, nullptr, &back), 2);
  EXPECT_STREQ(back[0].tcName, "Studio A4");
  EXPECT_EQ(coretest::Packed(back[0].lLength), 29700);
  EXPECT_EQ(coretest::Packed(back[0].bMetric), 1);
  // The unended name is cut to leave room for its end, so a field of N bytes comes back as N - 1
  // letters.
  EXPECT_EQ(std::strlen(back[1].tcName), sizeof back[1].tcName - 1);
  EXPECT_EQ(coretest::Packed(back[1].lWidth), 850);
  GlobalFreePtr(back);

  ASSERT_TRUE(ZRB_WriteCustomSizesToFile(kFile, nullptr, 0));  // the section is replaced
  ASSERT_EQ(ZRB_ReadCustomSizesFromFile(kFile, SETTINGS_SECTION_CUSTOMSIZES, nullptr, &back), 0);
  GlobalFreePtr(back);
}

TEST_F(SettingsSectionsTest, FontSubstitutionsComeBackUpToTheTablesEnd) {
  struct Case {
    const char* name;
    std::string table;
    int pairs;
  };
  // The lengths are explicit because the tables hold zero bytes. In the first, 6 + 6 + 16 + 6
  // bytes make two pairs, and two closing zeros bring it to 36.
  const Case cases[] = {
      {"two pairs", std::string("Arial\0Swiss\0Times New Roman\0Dutch\0\0", 36), 2},
      {"empty", std::string("\0", 1), 0},
      {"printer face cut by the size", std::string("Arial\0Swi", 9), 0},
      {"second pair without its end", std::string("Arial\0Swiss\0Cour", 17), 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ZRB_WriteFontSubsToFile(kFile, c.table.data(), LONG(c.table.size()))) << c.name;
    EXPECT_EQ(GetPrivateProfileLong(SETTINGS_SECTION_FONTSUBS, "NumFontSubs", -1, kFile), c.pairs) << c.name;
    LPSTR back = nullptr;
    const LONG size = ZRB_ReadFontSubsFromFile(kFile, SETTINGS_SECTION_FONTSUBS, &back);
    // The size comes back as written even when no pair counts, as with the 9 bytes of the cut
    // table.
    EXPECT_EQ(size, LONG(c.table.size())) << c.name;
    if (c.pairs == 2) {
      EXPECT_STREQ(back, "Arial");
      EXPECT_STREQ(back + 12, "Times New Roman");
    }
    GlobalFreePtr(back);
  }
}

TEST_F(SettingsSectionsTest, AFileThatCannotBeWrittenIsReported) {
  coretest::WriteFileBytes(HostFile(), "[x]\r\n", 5);
  // The mode can only be set on a file that exists, hence the write before it.
  ASSERT_EQ(chmod(HostFile().c_str(), 0400), 0);
  const DEVICE_INFO info = {};
  const SIZE_INFO size = {100, 100, 1, "S"};
  EXPECT_FALSE(ZRB_WriteDeviceInfoToFile(kFile, &info));
  EXPECT_FALSE(ZRB_WriteCustomSizesToFile(kFile, &size, 1));
  EXPECT_FALSE(ZRB_WriteFontSubsToFile(kFile, "A\0B\0", 5));
}

}  // namespace
