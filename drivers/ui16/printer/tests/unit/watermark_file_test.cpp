// The [Watermarks] section of a settings file: written and read back,
// invalid entries skipped, hand-edited counts bounded, failed writes
// reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core_test_support.h"
#include "ui16/watermark_list.h"
#include "watermark_support.h"
#include "win/profile.h"
#include "win/windowsx.h"

namespace {

// Checks the watermark section from both sides: records written and read back, and section text
// put together by hand to reach the reader's limits. WriteText and chmod work on the host path,
// the driver functions on kFile, and both must name the same file. Each successful read hands over
// a block with the valid records first and a blank template behind them, also when the count is 0.
// The test frees that block before it reads again.
constexpr const char* kFile = "C:\\TEMP\\SETTINGS.QST";

class WatermarkFileTest : public coretest::TraceRoot {
 protected:
  std::string HostFile() { return root_ + "/c/TEMP/SETTINGS.QST"; }
  void WriteText(const std::string& text) { coretest::WriteFileBytes(HostFile(), text.data(), text.size()); }
  int Read(watermark** list) { return ZRB_ReadWatermarksFromFile(kFile, list); }
};

TEST_F(WatermarkFileTest, RecordsComeBackAsTheyWereWritten) {
  watermark three[3] = {wmtest::Text("DRAFT"), wmtest::Image("Logo", "C:\\PICS\\LOGO.BMP"), wmtest::Text("RENDERED")};
  three[0].bRTL = 1;
  three[0].ulWMColor = 0x00336699;
  std::strcpy(three[2].tcMonoName, "C:\\PF\\0000AB12.WM");
  std::strcpy(three[2].tcColorName, "C:\\PF\\0000AB12.CWM");
  // The rendered file names survive reading only together with a usable size, so the resolution,
  // width and height have to be set here as well.
  three[2].sWMResolution = 300;
  three[2].lWidth = 1200;
  three[2].lHeight = 800;
  ASSERT_TRUE(ZRB_WriteWatermarksToFile(kFile, three, 3));

  watermark* list = nullptr;
  ASSERT_EQ(Read(&list), 3);
  for (int i = 0; i < 3; ++i) {
    // Every field the section keeps; bChanged is the record's own (cleared).
    watermark expected = three[i];
    expected.bChanged = 0;
    if (expected.ulWMType == WM_KIND_IMAGE) expected.sWMAngle = 0;  // kept for text watermarks only
    // The whole record is compared, including the bytes behind each string's end, so the reader
    // must leave nothing stray there.
    EXPECT_EQ(std::memcmp(&list[i], &expected, sizeof expected), 0) << i;
  }
  const watermark blank = NewWatermarkRecord();
  EXPECT_EQ(std::memcmp(&list[3], &blank, sizeof blank), 0);
  GlobalFreePtr(list);

  const std::string text = coretest::ReadFileText(HostFile());
  EXPECT_NE(text.find("WMRTL0=1"), std::string::npos);
  EXPECT_EQ(text.find("WMRTL2"), std::string::npos);  // written only when set
  // Colours are stored as eight hex digits; in decimal this one would read 3368601.
  EXPECT_NE(text.find("WMColor0=00336699"), std::string::npos);
  EXPECT_EQ(text.find("WMFileName0"), std::string::npos);  // no rendered files
  EXPECT_NE(text.find("WMColorFile2=C:\\PF\\0000AB12.CWM"), std::string::npos);
}

TEST_F(WatermarkFileTest, AnInvalidEntryIsSkippedAndTheNextTakesItsPlace) {
  const std::string good0 =
      "WMType0=1\r\nWMString0=ONE\r\nWMAngle0=450\r\nWMCharSet0=0\r\nWMFace0=Arial\r\nWMBold0=0\r\n"
      "WMItalic0=0\r\nWMSize0=72\r\nWMColor0=000000FF\r\nWMOutline0=0\r\n";
  const std::string good2 = "WMType2=2\r\nWMString2=THREE\r\nWMImageName2=C:\\A.BMP\r\n";
  struct Case {
    const char* name;
    std::string second;
  };
  // Each entry 1 fails for one reason: its string is empty, or a single key is left out. None of
  // the text entries has WMCharSet1, so these cases prove nothing about that key.
  const Case cases[] = {
      {"empty string", "WMType1=2\r\nWMString1=\r\nWMImageName1=C:\\B.BMP\r\n"},
      {"text without face", "WMType1=1\r\nWMString1=TWO\r\nWMAngle1=0\r\nWMBold1=0\r\nWMItalic1=0\r\n"
                            "WMSize1=10\r\nWMColor1=0\r\nWMOutline1=0\r\n"},
      {"text without bold", "WMType1=1\r\nWMString1=TWO\r\nWMFace1=Arial\r\nWMAngle1=0\r\nWMItalic1=0\r\n"
                            "WMSize1=10\r\nWMColor1=0\r\nWMOutline1=0\r\n"},
      {"text without colour", "WMType1=1\r\nWMString1=TWO\r\nWMFace1=Arial\r\nWMAngle1=0\r\nWMBold1=0\r\n"
                              "WMItalic1=0\r\nWMSize1=10\r\nWMOutline1=0\r\n"},
      {"image without picture", "WMType1=2\r\nWMString1=TWO\r\n"},
  };
  for (const Case& c : cases) {
    // NumWatermarks counts the entries in the file, the bad one included: 3 are announced and 2
    // come back, with file entry 2 landing at list[1].
    WriteText("[Watermarks]\r\nNumWatermarks=3\r\n" + good0 + c.second + good2);
    watermark* list = nullptr;
    ASSERT_EQ(Read(&list), 2) << c.name;
    EXPECT_STREQ(list[0].tcWMString, "ONE") << c.name;
    EXPECT_STREQ(list[1].tcWMString, "THREE") << c.name;
    // For a picture, tcWMFace reads as the picture's path: the file gives only WMImageName2 and
    // the path shows up here.
    EXPECT_STREQ(list[1].tcWMFace, "C:\\A.BMP") << c.name;  // nothing left of the skipped entry
    // bChanged is 1 in the template and 0 in a record that was read, so this shows that the
    // template follows directly after the two records.
    EXPECT_EQ(coretest::Packed(list[2].bChanged), 1) << c.name;
    GlobalFreePtr(list);
  }
}

TEST_F(WatermarkFileTest, HandEditedValuesStayInsideTheirFields) {
  const std::string longText(400, 'W');
  // Of the 100000 announced entries only the first 256 are looked at, and just entry 0 has keys,
  // so one record results. Its 400 letters are more than either string field can hold.
  WriteText("[Watermarks]\r\nNumWatermarks=100000\r\nWMType0=2\r\nWMString0=" + longText + "\r\nWMImageName0=" +
            longText + "\r\nWMFileName0=C:\\X.WM\r\nWMResolution0=300\r\nWMWidth0=0\r\nWMHeight0=5\r\n");
  watermark* list = nullptr;
  ASSERT_EQ(Read(&list), 1);
  EXPECT_EQ(std::strlen(list[0].tcWMString), sizeof list[0].tcWMString - 1);
  EXPECT_EQ(std::strlen(list[0].tcImageName), size_t(WM_PATH_SIZE - 1));
  // A rendered file without its size is dropped with its numbers.
  EXPECT_EQ(list[0].tcMonoName[0], 0);
  EXPECT_EQ(coretest::Packed(list[0].sWMResolution), 0);
  // A width of 0 is enough to lose the rendered file: the height of 5 and the resolution of 300 go
  // with it.
  EXPECT_EQ(coretest::Packed(list[0].lHeight), 0);
  EXPECT_TRUE(Traced("WARNING: 100000 watermarks in C:\\TEMP\\SETTINGS.QST; the first 256 are read.\n"));
  GlobalFreePtr(list);

  WriteText("[Watermarks]\r\nNumWatermarks=-4\r\n");
  // A negative count is taken as no records, and the template still comes back at list[0].
  ASSERT_EQ(Read(&list), 0);
  EXPECT_EQ(coretest::Packed(list[0].bChanged), 1);
  GlobalFreePtr(list);

  WriteText("[Other]\r\nx=1\r\n");  // no section: no records
  ASSERT_EQ(Read(&list), 0);
  GlobalFreePtr(list);
}

TEST_F(WatermarkFileTest, AFileThatCannotBeWrittenIsReported) {
  WriteText("[Watermarks]\r\nNumWatermarks=0\r\n");
  // The file is written first because the mode needs an existing file; the writer then has to
  // return false instead of dropping the failure.
  ASSERT_EQ(chmod(HostFile().c_str(), 0400), 0);
  const watermark one = wmtest::Text("RO");
  EXPECT_FALSE(ZRB_WriteWatermarksToFile(kFile, &one, 1));
}

}  // namespace
