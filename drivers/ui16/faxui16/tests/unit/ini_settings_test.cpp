// The driver INI readers: key order and number forms, the model-name gate,
// and INI files that claim more than the record or the lists hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core_test_support.h"
#include "ui16/exception_data.h"
#include "ui16/ini_settings.h"
#include "win/profile.h"
#include "win/windowsx.h"

namespace {

// A Windows path that has to name the same file as the one Write creates in the system directory
// under root_.
const char kIni[] = "C:\\WINDOWS\\SYSTEM\\TEST.INI";
// Write spells this name out again in the section header, so the two must change together.
const char kSection[] = "PrinterSettings";

// Each test writes an INI file under its own root and hands the readers the Windows path of it.
// Traced then checks what they reported.
class IniSettingsTest : public coretest::TraceRoot {
 protected:
  // The body holds only "Key=value" lines ending in CRLF; the header is added here. The whole file
  // is replaced, so no key survives from an earlier call.
  void Write(const std::string& body) {
    const std::string text = "[PrinterSettings]\r\n" + body;
    coretest::WriteFileBytes(coretest::SystemDir(root_) + "/TEST.INI", text.data(), text.size());
  }
  // A record read from the section; `pdl` 3 reads exception data.
  QLDEVMODE Read(const std::string& body, int pdl = 0, QLDEVMODE start = DefaultDevMode, int* answer = nullptr) {
    Write(body);
    // start is a by-value copy: the reader changes it in place and the caller's record stays as it
    // was. FALSE means that the margins are read from the file too.
    const int rc = ZRB_ReadDevModeFromFile(kIni, kSection, &start, FALSE, pdl);
    if (answer != nullptr) *answer = rc;
    return start;
  }
};

TEST_F(IniSettingsTest, NumberForms) {
  Write("Dec=  -12abc\r\nBig=4294967297\r\nHex=0x1F\r\nHexNoPrefix=ff zz\r\nWord=abc\r\nPlus=+7\r\n");
  // Leading blanks are skipped and the number ends at the first character that is no digit, so "
  // -12abc" gives -12.
  EXPECT_EQ(GetPrivateProfileLong(kSection, "Dec", 5, kIni), -12);
  EXPECT_EQ(GetPrivateProfileLong(kSection, "Big", 5, kIni), 1);  // modulo 2^32
  EXPECT_EQ(GetPrivateProfileLong(kSection, "Plus", 5, kIni), 7);
  // A key that is present but has no digits gives 0. The default of 5 is for a missing key.
  EXPECT_EQ(GetPrivateProfileLong(kSection, "Word", 5, kIni), 0);
  EXPECT_EQ(GetPrivateProfileLong(kSection, "Missing", -40000, kIni), -40000);
  EXPECT_EQ(GetPrivateProfileHex(kSection, "Hex", 5, kIni), 0x1Fu);
  // The 0x prefix is optional, and the blank ends the number: "ff zz" gives 0xFF.
  EXPECT_EQ(GetPrivateProfileHex(kSection, "HexNoPrefix", 5, kIni), 0xFFu);
  EXPECT_EQ(GetPrivateProfileHex(kSection, "Missing", 0xCAFEF00D, kIni), 0xCAFEF00Du);

  EXPECT_TRUE(WritePrivateProfileInt(kSection, "I", -3, kIni));
  EXPECT_TRUE(WritePrivateProfileLong(kSection, "L", 100000, kIni));
  EXPECT_TRUE(WritePrivateProfileHex(kSection, "H", 0xAB, kIni));
  // Reads the file's text rather than asking the readers, because the exact form matters: hex
  // values are written as eight upper-case digits without a prefix.
  const std::string text = coretest::ReadFileText(coretest::SystemDir(root_) + "/TEST.INI");
  EXPECT_NE(text.find("I=-3\r\n"), std::string::npos);
  EXPECT_NE(text.find("L=100000\r\n"), std::string::npos);
  EXPECT_NE(text.find("H=000000AB\r\n"), std::string::npos);
}

TEST_F(IniSettingsTest, AnotherModelsSectionChangesNothing) {
  QLDEVMODE start = DefaultDevMode;
  std::strcpy(GuiInfo(&start)->tcModelName, "VERANTO 7140");
  // Neither of the answers 0 and 1, so a call that left it alone would be noticed.
  int rc = -1;
  QLDEVMODE r = Read("ModelName=VERANTO C5200\r\nCopies=5\r\n", 0, start, &rc);
  EXPECT_EQ(rc, 0);
  // The whole record is compared, so Copies=5 or any other key taken before the mismatch was found
  // would fail here.
  EXPECT_EQ(std::memcmp(&r, &start, sizeof r), 0);
  EXPECT_TRUE(Traced("ERROR: model name mismatch. tcModelName='VERANTO 7140'  model_name='VERANTO C5200'\n"));

  r = Read("ModelName=VERANTO 7140\r\nCopies=5\r\n", 0, start, &rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(r.dm.dmCopies, 5);
  // Begins from start again and not from the last result, so the 5 copies read above cannot carry
  // over.
  r = Read("Copies=6\r\n", 0, start, &rc);  // no model name: applied
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(r.dm.dmCopies, 6);
}

// One section with keys of many kinds, read into a record with some fields set beforehand: keys
// that are present must land in their own field, and fields without a key must keep their value.
TEST_F(IniSettingsTest, KeysReachTheirFieldsAndAbsentKeysKeepThem) {
  QLDEVMODE start = DefaultDevMode;
  start.dm.dmPaperWidth = 1234;
  start.gui.lBindLong = 70000;  // above 16 bits: an absent 32-bit key keeps it
  // The watermark type decides which watermark keys count. As a file watermark the record takes
  // WMFileName but leaves WMColor alone.
  start.gui.ulWMType = QL_WMTYPE_FILE;
  const QLDEVMODE r = Read(
      "PaperSize=9\r\nBackPaperSize=-1\r\nSeparatorPaper=-7\r\nContrast=-20\r\nWMColor=00FF8040\r\n"
      "WMFileName=C:\\WM\\logo.WM\r\nDefaultFont=Letter Gothic\r\nOverlayFile=ABCDEFGHIJKLMNOPQ\r\n"
      "MediaTypeIndex=3\r\nResolutionIndex=1\r\nTextOption2=5\r\nGeneralOption3=4\r\nPoster=2\r\n"
      "ColorCommandLength15=-32768\r\nPJLValueIndex31=9\r\nInsertPages7=12\r\nInsertPageOffset=-40\r\n",
      0, start);
  EXPECT_EQ(r.dm.dmPaperSize, 9);
  EXPECT_EQ(r.dm.dmPaperWidth, 1234);  // the size alone changes
  EXPECT_EQ(r.gui.sBackPaperSize, -1);
  EXPECT_EQ(r.gui.sSeparatorPaper, -7);
  EXPECT_EQ(coretest::Packed(r.gui.sContrast), -20);
  EXPECT_EQ(r.gui.lBindLong, 70000);
  EXPECT_EQ(r.gui.ulWMColor, 0u);  // only read for a text watermark
  EXPECT_STREQ(r.gui.wcWMFileName, "C:\\WM\\logo.WM");
  EXPECT_STREQ(r.gui.wcDefaultFont, "Letter Gothic");
  // The 17 letters are cut to 12 and a terminator. Both strings are built with a length of 13, so
  // the terminator is compared as well.
  EXPECT_EQ(std::string(r.gui.wcOverlayFile, 13), std::string("ABCDEFGHIJKL\0", 13));  // cut, terminated
  EXPECT_EQ(coretest::Packed(r.gui.sMediaTypeIndex), 3);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sResolution), 1);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sTextOption[2]), 5);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sGeneralOption[3]), 4);
  EXPECT_EQ(coretest::Packed(r.gui.sPosterGrowth), 2);
  // -32768 has the bit pattern 0x8000; the cast to WORD compares the bits without a sign.
  EXPECT_EQ(WORD(r.gui.gui_info.ColorCommand[15].sColorCmdLength), 0x8000);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sPJLValueIndex[31]), 9);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sInsertPages[7]), 12);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sInsertPages[8]), 0);  // the list's end stays
  EXPECT_EQ(r.gui.sInsertPageOffset, 0);         // the key does not reach the record
  EXPECT_EQ(r.dm.dmCopies, 1);

  QLDEVMODE text = DefaultDevMode;
  // With a text watermark the same WMColor line is now read, as hex without a prefix, while
  // WMAngle=450 is decimal.
  text.gui.ulWMType = QL_WMTYPE_TEXT;
  const QLDEVMODE t = Read("WMColor=00FF8040\r\nWMString=DRAFT\r\nWMFace=Arial\r\nWMAngle=450\r\n", 0, text);
  EXPECT_EQ(t.gui.ulWMColor, 0x00FF8040u);
  EXPECT_STREQ(t.gui.wcWMString, "DRAFT");
  EXPECT_STREQ(t.gui.wcWMFace, "Arial");
  EXPECT_EQ(t.gui.ulWMAngle, 450u);
}

TEST_F(IniSettingsTest, KeepMarginsKeepsTheMarginsAndFeatureBitTwo) {
  QLDEVMODE start = DefaultDevMode;
  start.gui.sMarginLeft = 11;
  start.gui.ulLanguageFeatures = 0x02;
  Write("MarginLeft=99\r\nMargins=2\r\nLanguageFeatures=0x0101\r\n");
  QLDEVMODE kept = start;
  // TRUE asks to keep the margins: MarginLeft and Margins in the file are passed over and the
  // record's 11 and 0 stay.
  ZRB_ReadDevModeFromFile(kIni, kSection, &kept, TRUE, 0);
  EXPECT_EQ(coretest::Packed(kept.gui.sMarginLeft), 11);
  EXPECT_EQ(kept.gui.sMargins, 0);
  // The file's bits are taken and the record's bit 0x02 is added back: 0x0101 | 0x02 = 0x0103. The
  // read with FALSE below loses that bit and gives 0x0101.
  EXPECT_EQ(coretest::Packed(kept.gui.ulLanguageFeatures), 0x0103u);
  QLDEVMODE read = start;
  ZRB_ReadDevModeFromFile(kIni, kSection, &read, FALSE, 0);
  EXPECT_EQ(coretest::Packed(read.gui.sMarginLeft), 99);
  EXPECT_EQ(read.gui.sMargins, 2);
  EXPECT_EQ(coretest::Packed(read.gui.ulLanguageFeatures), 0x0101u);
}

TEST_F(IniSettingsTest, ExceptionDataStaysInsideItsArea) {
  // Thirty blank styles of 14 bytes and a block of twenty pages claim far
  // more than the 98 bytes; the bytes behind the area are the run-time
  // links of the record.
  std::string body = "StyleCount=30\r\nBlockCount=2\r\n";
  // Keys are numbered from 0, so the last style is StyleType29 with StyleBin29.
  for (int i = 0; i < 30; ++i) body += "StyleType" + std::to_string(i) + "=2\r\nStyleBin" + std::to_string(i) + "=4\r\n";
  body += "BlockPageCount0=20\r\n";
  for (int j = 0; j < 20; ++j) body += "BlockPage0-" + std::to_string(j) + "=" + std::to_string(j + 1) + "\r\n";
  QLDEVMODE start = DefaultDevMode;
  // Recognisable patterns in the record outside the exception data, so that a write past the end
  // of that area shows up as a changed byte.
  GuiInfo(&start)->State.lpPrint = 0x11111111;
  std::memset(GuiInfo(&start)->bFuture, 0x5A, sizeof GuiInfo(&start)->bFuture);
  QLDEVMODE r = Read(body, 3, start);
  // The sum is 178 bytes counted from the start of bFuture; a single stray byte within them fails
  // the test.
  EXPECT_EQ(std::memcmp(GuiInfo(&r)->bFuture, GuiInfo(&start)->bFuture, 156 + 8 + 2 + 4 + 4 + 4), 0);
  ExceptionSet set;
  DecodeExceptionData(GuiInfo(&r)->ExceptionData, &set);
  // The data was cut between two styles and not inside one, so the decoder finds it complete.
  EXPECT_FALSE(set.truncated);
  EXPECT_EQ(set.nStyles, 6);  // 2 + 6 x 14 = 86 bytes; a seventh would pass 98
  EXPECT_EQ(set.nBlocks, 0);  // no room left for a block of pages
  // Index 5 is the last style kept; its bin shows that it was stored whole.
  EXPECT_EQ(set.styles[5].sBin, 4);
  EXPECT_TRUE(Traced("ERROR: exception styles 6 to 29 do not fit, dropped.\n"));

  // A block keeps at most 8 pages.
  r = Read("StyleCount=1\r\nStyleType0=1\r\nBlockCount=1\r\nBlockPageCount0=20\r\nBlockPage0-0=3\r\nBlockPage0-7=9\r\n"
           "BlockPage0-8=10\r\n",
           3);
  DecodeExceptionData(GuiInfo(&r)->ExceptionData, &set);
  ASSERT_EQ(set.nBlocks, 1);
  // The count is lowered to 8 together with the list, so page index 7 is the last one and the
  // ninth page, BlockPage0-8, is left out.
  EXPECT_EQ(set.blocks[0].bPageCount, 8);
  EXPECT_EQ(set.blocks[0].wPages[0], 3);
  EXPECT_EQ(set.blocks[0].wPages[7], 9);
  EXPECT_TRUE(Traced("ERROR: exception block 0 lists 20 pages, only 8 are kept.\n"));

  // Negative counts are refused: the data stays as it was.
  QLDEVMODE before = r;
  r = Read("StyleCount=-1\r\nBlockCount=-5\r\n", 3, before);
  EXPECT_EQ(std::memcmp(GuiInfo(&r)->ExceptionData, GuiInfo(&before)->ExceptionData, QL_EXCEPTIONDATA_SIZE), 0);
  EXPECT_TRUE(Traced("ERROR: negative exception counts refused."));
  // No BlockCount key here: block 0 is the one already in the record, and only its page count is
  // bad.
  r = Read("BlockPageCount0=-1\r\n", 3, before);
  EXPECT_EQ(std::memcmp(GuiInfo(&r)->ExceptionData, GuiInfo(&before)->ExceptionData, QL_EXCEPTIONDATA_SIZE), 0);
  EXPECT_TRUE(Traced("ERROR: exception block 0 page count -1 refused.\n"));
  // Without exception keys the data read back is the same.
  r = Read("Copies=2\r\n", 3, before);
  EXPECT_EQ(std::memcmp(GuiInfo(&r)->ExceptionData, GuiInfo(&before)->ExceptionData, QL_EXCEPTIONDATA_SIZE), 0);
}

TEST_F(IniSettingsTest, DeviceInfoKeys) {
  Write("Sources=0x0000000F\r\nOptions=13\r\nTotalMemory=128\r\n");
  // Four different start values, so a field without a key can be seen to keep its own: there is no
  // key for dwDestinations, which stays 2.
  DEVICE_INFO di = {1, 2, 3, 4};
  ZRB_ReadDeviceInfoFromFile(kIni, kSection, &di);
  EXPECT_EQ(di.dwSources, 0xFu);
  EXPECT_EQ(di.dwDestinations, 2u);
  // Options is read as hex even without a prefix, so "13" gives 0x13, which is 19. TotalMemory is
  // decimal.
  EXPECT_EQ(di.dwOptions, 0x13u);
  EXPECT_EQ(di.dwTotalMemory, 128u);
}

TEST_F(IniSettingsTest, CustomSizesAreWholeOrNone) {
  PRNINFO info = {};
  // The smallest width the model allows; the default entry's width is worked out from it below.
  info.sCustomMinWidth = 1000;
  // One INI body with the count the reader must return, whether it hands back a list, and a line
  // it must trace. In the first case size 0 is complete, yet it is dropped because size 1 has no
  // metric.
  struct Case {
    std::string body;
    int count;
    bool list;  // false: the whole list was dropped
    std::string trace;
  } cases[] = {
      {"NumCustomSizes=2\r\nCustomName0=A\r\nCustomWidth0=10000\r\nCustomLength0=20000\r\nCustomMetric0=1\r\n"
       "CustomName1=B\r\nCustomWidth1=10000\r\nCustomLength1=20000\r\n",
       0, false, "ERROR: No metric for custom size 1\n"},
      {"NumCustomSizes=1\r\nCustomWidth0=10000\r\nCustomLength0=20000\r\nCustomMetric0=1\r\n", 0, false,
       "ERROR: No name for custom size 0\n"},
      {"NumCustomSizes=-5\r\n", 0, true, "ERROR: NumCustomSizes -5 refused\n"},
      {"", 0, true, "   No custom size data in section 'PrinterSettings' of file '" + std::string(kIni) + "'\n"},
      {"NumCustomSizes=1\r\nCustomName0=A\r\nCustomWidth0=10000\r\nCustomLength0=20000\r\nCustomMetric0=0\r\n", 1,
       true, "<- ZRB_ReadCustomSizesFromFile  num_custom_sizes=1\n"},
  };
  for (const Case& c : cases) {
    Write(c.body);
    // Starts as null for each case, so no case sees the list of the one before.
    LPSIZE_INFO list = nullptr;
    EXPECT_EQ(ZRB_ReadCustomSizesFromFile(kIni, kSection, &info, &list), c.count) << c.body;
    EXPECT_TRUE(Traced(c.trace)) << c.trace;
    // A count of 0 has two meanings: with no sizes, or a refused negative count, there is still a
    // list holding the default entry; with an incomplete size there is none.
    if (c.list) {
      ASSERT_NE(list, nullptr);
      // The list has one entry more than the count. In whole numbers 1000 / 254 is 3, so the width
      // is 2540 * 4 = 10160.
      EXPECT_EQ(coretest::Packed(list[c.count].lWidth), 2540 * (1000 / 254 + 1));  // the default behind the last
    } else {
      EXPECT_EQ(list, nullptr);
    }
    GlobalFreePtr(list);
  }

  // More than 32 are cut to the first 32.
  std::string body = "NumCustomSizes=40\r\n";
  // All forty sizes are complete, so nothing but the limit can shorten the list.
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    body += "CustomName" + n + "=S" + n + "\r\nCustomWidth" + n + "=1\r\nCustomLength" + n + "=1\r\nCustomMetric" + n + "=0\r\n";
  }
  Write(body);
  LPSIZE_INFO list = nullptr;
  EXPECT_EQ(ZRB_ReadCustomSizesFromFile(kIni, kSection, &info, &list), 32);
  // Index 31 is the last one kept, and its name shows that the first 32 are taken in order.
  EXPECT_STREQ(list[31].tcName, "S31");
  // The reader allocates the list and the caller frees it.
  GlobalFreePtr(list);
}

TEST_F(IniSettingsTest, FontSubstitutionTables) {
  const std::string pairs = "NumFontSubs=2\r\nFontSubSys0=Arial\r\nFontSubPrt0=Swiss\r\nFontSubSys1=Courier New\r\n"
                            "FontSubPrt1=Courier\r\n";
  // The bytes of the four names with their terminators, then the zero that ends the table: 33 in
  // all.
  const int exact = 6 + 6 + 12 + 8 + 1;
  LPSTR table = nullptr;

  Write("FontSubSize=" + std::to_string(exact) + "\r\n" + pairs);
  ASSERT_EQ(ZRB_ReadFontSubsFromFile(kIni, kSection, &table), exact);
  // The length is passed to both strings, because a construction from the bare pointer would stop
  // at the zero after "Arial".
  EXPECT_EQ(std::string(table, size_t(exact)), std::string("Arial\0Swiss\0Courier New\0Courier\0\0", size_t(exact)));
  GlobalFreePtr(table);

  // Too small for both pairs: the second is left out, the table still ends.
  Write("FontSubSize=16\r\n" + pairs);
  // The first pair takes 12 of the 16 bytes and the second would need 20 more. The answer is still
  // the full size, with zeros in the 4 bytes left over.
  ASSERT_EQ(ZRB_ReadFontSubsFromFile(kIni, kSection, &table), 16);
  EXPECT_EQ(std::string(table, 16), std::string("Arial\0Swiss\0\0\0\0\0", 16));
  EXPECT_TRUE(Traced("ERROR: font subs 1 to 1 do not fit in 16 bytes, dropped\n"));
  GlobalFreePtr(table);

  // In turn: no FontSubSize, a pair without its FontSubSys0, a negative size and a negative number
  // of pairs.
  for (const std::string& bad : {pairs, std::string("FontSubSize=30\r\nNumFontSubs=1\r\nFontSubPrt0=Swiss\r\n"),
                                 "FontSubSize=-4\r\n" + pairs, std::string("FontSubSize=30\r\nNumFontSubs=-2\r\n")}) {
    Write(bad);
    EXPECT_EQ(ZRB_ReadFontSubsFromFile(kIni, kSection, &table), -1) << bad;
    // On entry to the loop table still holds the address freed above, so null here shows that the
    // reader resets the pointer when it fails.
    EXPECT_EQ(table, nullptr);
  }
  EXPECT_TRUE(Traced("ERROR: Font sub 0 is missing\n"));
}

}  // namespace
