// The default settings of the sample models in both locales, with and
// without a driver INI, compared field by field with golden records; and
// the other defaults: device name, installed options, custom size, font
// substitutions, colour commands and the folder for driver files.
//
// MFP_UPDATE_GOLDEN=1 rewrites the golden files from what the code makes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "record_text.h"
#include "ui16/defaults.h"
#include "ui16/filewrap.h"
#include "ui16/font_faces.h"
#include "ui16/stored_values.h"
#include "ui16/xpi.h"
#include "ui16/xpi_source.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace {

// An INI that touches many parts of the record. Several values differ on purpose from what the
// models give, such as Orientation 2 against 1 and Sources 0x3 against 0x5, so a test can tell
// whether this layer was applied. Decimal, negative and hexadecimal numbers all occur. The counts
// go with the numbered keys that follow: BlockPageCount0=2 stands before BlockPage0-0 and
// BlockPage0-1.
const char kIni[] =
    "[PrinterSettings]\r\n"
    "Orientation=2\r\n"
    "Copies=3\r\n"
    "PaperSize=5\r\n"
    "Collate=1\r\n"
    "Contrast=-20\r\n"
    "SeparatorPaper=9\r\n"
    "WMFileName=C:\\WINDOWS\\SYSTEM\\other.WM\r\n"
    "LanguageFeatures=0x10\r\n"
    "ColorCommandOffset3=7\r\n"
    "PJLValueIndex5=2\r\n"
    "TextOption1=1\r\n"
    "InsertPages0=4\r\n"
    "StyleCount=1\r\n"
    "StyleType0=1\r\n"
    "StyleUsage0=2\r\n"
    "StyleBin0=4\r\n"
    "StyleMediaIndex0=1\r\n"
    "BlockCount=1\r\n"
    "BlockStyleIndex0=0\r\n"
    "BlockPageCount0=2\r\n"
    "BlockPage0-0=3\r\n"
    "BlockPage0-1=5\r\n"
    "Sources=0x3\r\n"
    "Options=0x1\r\n"
    "\r\n"
    "[PrinterDriver]\r\n"
    "Overlays=C:\\OVERLAYS\r\n";

// The fixture sets up one printer with a chosen model, INI and measuring system. All three feed
// the default record, so a test sets them before it asks for defaults.
class DefaultsTest : public coretest::TraceRoot {
 protected:
  // VERANTO.INI is in the driver's file list in both cases; withIni decides whether the file is
  // there. The unlink is needed because a test may install several times in the same root, and an
  // INI left from an earlier round would still be read.
  void Install(const char* file, bool withIni) {
    coretest::InstallSamplePrinter(root_, kPrinter, file, {"VERANTO.INI"});
    const std::string ini = coretest::SystemDir(root_) + "/VERANTO.INI";
    if (withIni)
      coretest::WriteFileBytes(ini, kIni, sizeof kIni - 1);
    else
      unlink(ini.c_str());
  }
  // Switches the locale setting that decides between A4 and Letter, and between millimetres and
  // inches.
  static void Metric(bool metric) { WriteProfileString("intl", "iMeasure", metric ? "0" : "1"); }
  // Compares the record as text, so a difference can be read field by field. When the golden files
  // are being updated the file is written first and then read back, so the comparison passes as
  // long as the write worked; such a run proves nothing about the values.
  void ExpectGolden(const QLDEVMODE& r, const std::string& name) {
    const std::string path = std::string(MFP_UI16_GOLDEN_DIR) + "/" + name + ".txt";
    const std::string text = mfpprinter::RecordText(&r, sizeof r);
    if (getenv("MFP_UPDATE_GOLDEN") != nullptr) coretest::WriteFileBytes(path, text.data(), text.size());
    EXPECT_EQ(text, coretest::ReadFileText(path)) << name;
  }
  static constexpr const char* kPrinter = "Office Printer";
};

TEST_F(DefaultsTest, GoldenRecordsOfEverySampleModel) {
  // Three models, with and without INI, in two locales make twelve golden files, with names such
  // as VERANTO7140-a4-ini.
  for (const char* file : {"VERANTO7140", "VERANTOC5200", "VERANTOP4100"}) {
    for (bool withIni : {false, true}) {
      Install(file, withIni);
      for (bool metric : {false, true}) {
        Metric(metric);
        QLDEVMODE r;
        // The record starts as 0xEE throughout, so a byte that GetDefaultDevMode leaves unset
        // appears in the golden text and does not pass for a zero.
        std::memset(&r, 0xEE, sizeof r);
        GetDefaultDevMode(kPrinter, kPrinter, &r, TRUE);
        EXPECT_TRUE(IsValidDevMode(&r));
        ExpectGolden(r, std::string(file) + (metric ? "-a4" : "-letter") + (withIni ? "-ini" : ""));
      }
    }
  }
}

TEST_F(DefaultsTest, TheIniLayerIsOnlyReadWhenAsked) {
  Install("VERANTOC5200", true);
  QLDEVMODE withIni, without;
  GetDefaultDevMode(kPrinter, kPrinter, &withIni, TRUE);
  GetDefaultDevMode(kPrinter, kPrinter, &without, FALSE);
  EXPECT_EQ(withIni.dm.dmOrientation, 2);
  EXPECT_EQ(without.dm.dmOrientation, 1);
  // 0x5 is the model's own choice of sources and 0x3 the INI's. The INI value replaces the
  // model's; combining the two would give 0x7.
  EXPECT_EQ(coretest::Packed(without.gui.gui_info.DeviceInfo.dwSources), 0x5u);
  EXPECT_EQ(coretest::Packed(withIni.gui.gui_info.DeviceInfo.dwSources), 0x3u);
  // The INI's duplex unit brings the duplex field.
  EXPECT_EQ(withIni.dm.dmDuplex, 1);
  EXPECT_TRUE(withIni.dm.dmFields & DM_DUPLEX);
  EXPECT_EQ(without.dm.dmDuplex, 0);
}

TEST_F(DefaultsTest, AModelThatCannotBeReadLeavesTheTemplateAndTheCoverPage) {
  coretest::InstallPrinter(kPrinter, "NO MODEL", {});
  const std::string drvsrc = coretest::SystemDir(root_) + "/DRVSRC";
  mfp::MakeDirs(drvsrc);
  // Three names begin with FAX, one of them in lower case and one without an ending. KEEP.TMP is
  // there to show that the clearing does not take the whole folder.
  for (const char* name : {"FAX1.TMP", "faxcover", "FAX", "KEEP.TMP"}) coretest::WriteFileBytes(drvsrc + "/" + name, "x", 1);

  QLDEVMODE r;
  // The second argument supplies the device name: the server part before it and the port behind
  // the comma are cut off. The first argument is the name the printer was installed under.
  GetDefaultDevMode(kPrinter, "\\\\server\\Office Printer,Local", &r, TRUE);
  EXPECT_STREQ(r.dm.dmDeviceName, "Office Printer");
  EXPECT_EQ(r.dm.dmPaperSize, DefaultDevMode.dm.dmPaperSize);
  EXPECT_EQ(r.gui.ulWMType, 0x24u);
  EXPECT_STREQ(r.gui.wcWMFileName, "C:\\WINDOWS\\SYSTEM\\coverpage.WM");
  EXPECT_EQ(r.gui.sWMResolution, 392);
  EXPECT_EQ(r.gui.sFrontCover, 1);
  EXPECT_EQ(r.gui.sFrontPaperSize, 9);
  // These two offsets are filled in even without a model, unlike the exception offset below.
  EXPECT_EQ(coretest::Packed(r.gui.sOverlayDirOffset), 204);
  EXPECT_EQ(coretest::Packed(r.gui.sGenColorCmdOffset), 372);
  EXPECT_EQ(r.gui.sExceptionInfoOffset, 0);  // set only with a model
  EXPECT_STREQ(r.gui.gui_info.tcXPIName, "");
  // The text stops before the error number, so the check does not depend on which error is
  // reported.
  EXPECT_TRUE(Traced("ERROR: CreateFile() failed.  error="));

  // Every FAX* file in DRVSRC is gone, whatever its case; others stay.
  struct stat st;
  // A stat that fails means the file is gone. The record call above did the clearing, so these
  // checks have to follow it.
  EXPECT_NE(stat((drvsrc + "/FAX1.TMP").c_str(), &st), 0);
  EXPECT_NE(stat((drvsrc + "/faxcover").c_str(), &st), 0);
  EXPECT_NE(stat((drvsrc + "/FAX").c_str(), &st), 0);
  EXPECT_EQ(stat((drvsrc + "/KEEP.TMP").c_str(), &st), 0);
}

TEST_F(DefaultsTest, DeviceNames) {
  // The name is what is left after the last backslash and before the comma. The long name is cut
  // to exactly 32 characters and then has no terminator, so readers of the field must not go past
  // its length.
  struct Case {
    const char* source;
    const char* expected;  // 32 bytes at most, no terminator when full
  } cases[] = {
      {"Office Fax", "Office Fax"},
      {"\\\\server\\share\\Office Fax,Local", "Office Fax"},
      {"Office Fax,Local Port", "Office Fax"},
      {"A name that is longer than thirty-two characters", "A name that is longer than thirt"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Four bytes longer than the field and filled with 'x', so that a write beyond the limit can
    // be seen.
    char dest[CCHDEVICENAME + 4];
    std::memset(dest, 'x', sizeof dest);
    SetDeviceName(dest, c.source, CCHDEVICENAME);
    EXPECT_EQ(std::string(dest, strnlen(dest, CCHDEVICENAME)), c.expected) << c.source;
    // The rest of the field has to be zero, not just one terminator. For the full 32-character
    // name the loop does not run.
    for (size_t i = std::strlen(c.expected); i < CCHDEVICENAME; ++i) EXPECT_EQ(dest[i], 0);
    EXPECT_EQ(dest[CCHDEVICENAME], 'x');
  }
}

TEST_F(DefaultsTest, DefaultCustomSizeIsTheNextWholeUnit) {
  // The model's minimum is in tenths of a millimetre, the result in hundredths. In metric, 1000 is
  // 10000, and the next whole millimetre is 10100 even though 10000 was whole already. In inches,
  // 10000 lies between 3 and 4 inches and becomes 4 * 2540 = 10160, while 14800 becomes 6 * 2540 =
  // 15240.
  PRNINFO info = {};
  info.sCustomMinWidth = 1000;
  info.sCustomMinLength = 1480;
  SIZE_INFO s;
  Metric(true);
  ZRB_DefaultCustomSize(&s, &info);
  EXPECT_EQ(s.lWidth, 10100);
  EXPECT_EQ(s.lLength, 14900);
  EXPECT_EQ(s.bMetric, 1);
  Metric(false);
  ZRB_DefaultCustomSize(&s, &info);
  EXPECT_EQ(s.lWidth, 10160);
  EXPECT_EQ(s.lLength, 15240);
  EXPECT_EQ(s.bMetric, 0);
  EXPECT_STREQ(s.tcName, "");
}

TEST_F(DefaultsTest, IniCustomSizesBecomeThePrintersAndStoredValuesFallBack) {
  Install("VERANTOP4100", false);
  const char ini[] =
      "[PrinterSettings]\r\nNumCustomSizes=2\r\n"
      "CustomName0=Card\r\nCustomWidth0=12700\r\nCustomLength0=20320\r\nCustomMetric0=0\r\n"
      "CustomName1=Strip\r\nCustomWidth1=9000\r\nCustomLength1=30000\r\nCustomMetric1=1\r\n";
  const std::string path = coretest::SystemDir(root_) + "/VERANTO.INI";
  coretest::WriteFileBytes(path, ini, sizeof ini - 1);
  LPSIZE_INFO list = nullptr;
  // A count of 0 still comes with a list: one default record stands behind the counted ones, so
  // the caller may read list[count] and has to free the list in any case.
  EXPECT_EQ(GetCustomSizes(kPrinter, nullptr, &list), 0);  // nothing stored: only the default record
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0].lWidth, 2540);
  GlobalFreePtr(list);

  // No model file is passed. What matters here is the side effect: the INI's sizes are stored with
  // the printer, where GetCustomSizes finds them.
  GetDefaultsFromINI(kPrinter, "C:\\WINDOWS\\SYSTEM\\VERANTO.INI", HFILE_ERROR, nullptr);
  ASSERT_EQ(GetCustomSizes(kPrinter, nullptr, &list), 2);
  EXPECT_STREQ(list[0].tcName, "Card");
  EXPECT_EQ(coretest::Packed(list[1].lLength), 30000);
  EXPECT_EQ(list[1].bMetric, 1);
  EXPECT_EQ(list[2].lWidth, 2540);  // the default behind them

  // Sizes of the printer's own are kept: the INI's only fill an empty list.
  std::strcpy(list[0].tcName, "Mine");
  // Stores just the first record, renamed. The list is freed right after this, so what is read
  // back below has to come from the printer's data.
  SetCustomSizes(kPrinter, list, 1);
  GlobalFreePtr(list);
  GetDefaultsFromINI(kPrinter, "C:\\WINDOWS\\SYSTEM\\VERANTO.INI", HFILE_ERROR, nullptr);
  // Still one size and still "Mine": the second run neither replaced the list nor added the INI's
  // two sizes to it.
  ASSERT_EQ(GetCustomSizes(kPrinter, nullptr, &list), 1);
  EXPECT_STREQ(list[0].tcName, "Mine");
  GlobalFreePtr(list);

  // An empty path is a normal case: it is traced as a note and not as an error.
  GetDefaultsFromINI(kPrinter, "", HFILE_ERROR, nullptr);
  EXPECT_TRUE(Traced("   No INI file.\n"));
}

TEST_F(DefaultsTest, StoredValuesAreMissingWhenMissing) {
  Install("VERANTOC5200", false);
  const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOC5200");
  XpiBytes src(xpi);
  LPPRNINFO info = XpiLoadInfo(src);
  ASSERT_NE(info, nullptr);

  // No "DeviceInfo": the model's defaults, not an all-zero record.
  LPDEVICE_INFO di = GetDeviceInfo(kPrinter, info);
  ASSERT_NE(di, nullptr);
  EXPECT_EQ(di->dwSources, 0x5u);
  EXPECT_EQ(di->dwTotalMemory, 64u);
  GlobalFreePtr(di);
  // A 12-byte value is not a record either.
  const BYTE shortValue[12] = {0xFF, 0xFF, 0xFF, 0xFF};
  // The value begins with four 0xFF bytes, so taking it for a record would put wild values in
  // place of the model's. It is too short, and the model's defaults have to come back as if
  // nothing were stored.
  DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>(PD_DEVICE_INFO), REG_BINARY,
                    const_cast<LPBYTE>(shortValue), sizeof shortValue);
  di = GetDeviceInfo(kPrinter, info);
  EXPECT_EQ(di->dwSources, 0x5u);
  GlobalFreePtr(di);

  // A missing value reads as 0, so a caller cannot tell it from a stored 0.
  EXPECT_EQ(GetMemory(kPrinter), 0);
  SetMemory(kPrinter, 230);
  EXPECT_EQ(GetMemory(kPrinter), 230);

  LPSTR table = nullptr;
  EXPECT_EQ(GetFontSubs(kPrinter, &table), 0u);
  EXPECT_EQ(table, nullptr);
  // Storing an empty table counts as having none.
  SetFontSubs(kPrinter, "", 0);
  EXPECT_EQ(GetFontSubs(kPrinter, &table), 0u);

  char profile[260];
  // The buffer is filled beforehand because GetProfile leaves it alone when nothing is stored.
  // Callers have to set it themselves before the call.
  std::strcpy(profile, "unchanged");
  GetProfile(kPrinter, profile);
  EXPECT_STREQ(profile, "unchanged");
  const char path[] = "C:\\WINDOWS\\SYSTEM\\COLOR\\PROFILE.ICM";
  DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>(PD_PROFILE), REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<char*>(path)), sizeof path);
  GetProfile(kPrinter, profile);
  EXPECT_STREQ(profile, path);
  GetScreen(kPrinter, profile);
  EXPECT_STREQ(profile, path);  // no screen stored: left as it was

  // 148 bytes of custom sizes are two records.
  std::vector<SIZE_INFO> two(2);
  std::strcpy(two[1].tcName, "Second");
  SetCustomSizes(kPrinter, two.data(), 2);
  LPSIZE_INFO list = nullptr;
  EXPECT_EQ(GetCustomSizes(kPrinter, info, &list), 2);
  EXPECT_STREQ(list[1].tcName, "Second");
  GlobalFreePtr(list);
  GlobalFreePtr(info);
}

// Font substitutions of a model whose faces are known: the installed
// Windows faces and resident fonts.
TEST_F(DefaultsTest, FontSubstitutionsTakeInstalledFacesAndResidentFonts) {
  // The model mixes the cases that matter: "No Such Face" is not installed and drops out, the
  // second "Arial" is a duplicate, and "Courier" comes in two sizes but gives one pair. "Swiss
  // (Bold)" gives two pairs, one under its full name and one under the bare "Swiss".
  xpic::XpiModel m;
  const std::string text =
      "model \"FONT TEST\"\npdl pcl5\nfont-sub \"Arial\" \"Swiss\"\nfont-sub \"No Such Face\" \"Roman\"\n"
      "font-sub \"Courier New\" \"Courier\"\nfont-sub \"Arial\" \"Other\"\n"
      "font face=\"Courier\" pitch=fixed points=12 height=50 ascent=38 avg-width=30 max-width=30\n"
      "font face=\"Courier\" pitch=fixed points=10 height=40 ascent=30 avg-width=24 max-width=24\n"
      "font face=\"Swiss (Bold)\" pitch=variable points=12 height=50 ascent=39 avg-width=24 max-width=50\n"
      "language 9\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(xpic::CompileXpi(text, coretest::SourceDir(), &bytes, &error)) << error;
  coretest::WriteFileBytes(coretest::SystemDir(root_) + "/FONTTEST.XPI", bytes.data(), bytes.size());
  coretest::InstallPrinter(kPrinter, "FONT TEST", {{"FONTTEST.XPI"}, "", "", ""});
  const HFILE file = OpenXPI(kPrinter);
  ASSERT_NE(file, HFILE_ERROR);
  LPPRNINFO info = GetXPIinfo(file);
  ASSERT_NE(info, nullptr);

  // The first call has no buffer and just returns the size needed. The second has to return the
  // same size, because the caller allocates by it.
  const DWORD size = GetDefaultFontSubs(kPrinter, info, file, nullptr, 0, TRUE);
  std::vector<char> table(size, 'x');
  EXPECT_EQ(GetDefaultFontSubs(kPrinter, info, file, table.data(), size, TRUE), size);
  std::vector<std::string> pairs;
  // The table is a run of zero-terminated strings, source and substitute in turn, and an empty
  // string ends it.
  for (const char* p = table.data(); *p != '\0'; p += std::strlen(p) + 1) pairs.push_back(p);
  const std::vector<std::string> expected = {"Arial", "Swiss", "Courier New", "Courier", "Courier", "Courier",
                                             "Swiss (Bold)", "Swiss (Bold)", "Swiss", "Swiss (Bold)"};
  EXPECT_EQ(pairs, expected);
  EXPECT_TRUE(Traced("   DUP sub entry for 'Arial'\n"));
  // The size counts every pair offered, the duplicate too, plus the end.
  EXPECT_EQ(size, DWORD(6 + 6 + 12 + 8 + 6 + 6 + 8 + 8 + 13 + 13 + 6 + 13 + 1));

  // A buffer too small keeps whole pairs and the ending empty string.
  std::vector<char> small(20, 'x');
  // The first pair takes 6 + 6 = 12 bytes. The next would need 12 + 8 more, which 20 bytes cannot
  // hold, so it is left out whole and byte 12 ends the table.
  GetDefaultFontSubs(kPrinter, info, file, small.data(), DWORD(small.size()), TRUE);
  EXPECT_STREQ(small.data(), "Arial");
  EXPECT_STREQ(small.data() + 6, "Swiss");
  EXPECT_EQ(small[12], '\0');
  GlobalFreePtr(info);
  ui16::CloseFile16(file);
}

TEST_F(DefaultsTest, TheInstalledFacesAreListedOnce) {
  LPFONTLIST list = EnumSystemFonts(nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->sCount, 0);
  EXPECT_STREQ(FontListName(list, 0), "Arial");
  for (int i = 0; i < list->sCount; ++i) {
    EXPECT_EQ(list->lpIdList[i], FONTLIST_TRUETYPE);
    // Compares each name with those before it, so a face that occurs twice is found wherever it
    // stands.
    for (int j = 0; j < i; ++j) EXPECT_STRNE(FontListName(list, i), FontListName(list, j));
  }
  FreeFontList(list);
}

// The watermark editor's faces: the TrueType families of a list, in its
// order; a device font is left out.
TEST_F(DefaultsTest, TheTrueTypeFamiliesOfAList) {
  // The names lie in one block at a fixed distance of FONTLIST_NAME_SIZE, and entry i of the kinds
  // and character sets belongs to name i. Symbol stays in the result: the kind decides, not the
  // character set.
  char names[3][FONTLIST_NAME_SIZE] = {"Arial", "Courier Device", "Symbol"};
  LONG kinds[3] = {FONTLIST_TRUETYPE, FONTLIST_DEVICE, FONTLIST_TRUETYPE};
  SHORT sets[3] = {ANSI_CHARSET, ANSI_CHARSET, SYMBOL_CHARSET};
  // Built on local arrays, so this list must not be given to FreeFontList.
  FONTLIST fonts{};
  fonts.sCount = 3;
  fonts.lpList = names[0];
  fonts.lpIdList = kinds;
  fonts.lpCharSetList = sets;
  EXPECT_EQ(TrueTypeFamilies(&fonts), (std::vector<std::string>{"Arial", "Symbol"}));
  EXPECT_TRUE(TrueTypeFamilies(nullptr).empty());
}

TEST_F(DefaultsTest, ColourCommandsOfTheChosenValues) {
  Install("VERANTOC5200", false);
  QLDEVMODE r;
  GetDefaultDevMode(kPrinter, kPrinter, &r, FALSE);
  const GUI_INFO& gi = r.gui.gui_info;
  // Correction row 0 presets text 0, image 1 ("Vivid"), graphics 0; their
  // values have data commands, the general option's a header command.
  EXPECT_EQ(coretest::Packed(gi.sTextOption[0]), 0);
  EXPECT_EQ(coretest::Packed(gi.sImageOption[0]), 1);
  EXPECT_EQ(coretest::Packed(gi.sGraphicsOption[0]), 0);
  EXPECT_EQ(r.gui.sImageOffset, 15);  // "image-vivid", the fourth command of the table
  EXPECT_EQ(r.gui.sImageLength, 5);
  EXPECT_EQ(r.gui.sImageHdrOffset, 25);  // "render"
  EXPECT_EQ(coretest::Packed(r.gui.sGenColorCmdCount), 1);
  EXPECT_EQ(coretest::Packed(gi.ColorCommand[0].sColorCmdOffset), 0x11);
  EXPECT_EQ(r.dm.dmICMMethod, 1u);
  EXPECT_EQ(r.dm.dmMediaType, 1u);  // the first media row, counted from 1

  // More header commands than ColorCommand holds stop at 16.
  const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOC5200");
  XpiBytes src(xpi);
  LPPRNINFO info = XpiLoadInfo(src);
  ASSERT_NE(info, nullptr);
  // Twenty copies of the model's first general option, more than the sixteen entries the record
  // can take. The info points at this local array from here on, so the array has to stay alive for
  // the calls and comparisons below.
  COLOR_OPTION rows[20];
  for (auto& row : rows) row = info->lpGeneralColorOptions[0];
  info->lpGeneralColorOptions = rows;
  info->nGeneralColorOptions = 20;
  // Works on a copy, so the record checked above keeps its values.
  QLDEVMODE many = r;
  SetColorCommands(&many.gui, info);
  EXPECT_EQ(coretest::Packed(many.gui.sGenColorCmdCount), 16);
  EXPECT_TRUE(Traced("ERROR: more than 16 colour commands, the rest are left out\n"));
  // An option index past the record's four choices takes value 0.
  GUI_INFO* mg = &many.gui.gui_info;
  // Row 0 now selects its second value, so its command comes from sValueIndex + 1. Row 5 has no
  // choice of its own in the record and takes the value at sValueIndex. The rows are equal
  // otherwise, so the choice alone makes the difference.
  mg->sGeneralOption[0] = 1;
  SetColorCommands(&many.gui, info);
  EXPECT_EQ(coretest::Packed(mg->ColorCommand[0].sColorCmdOffset), info->lpColorValues[info->lpGeneralColorOptions[0].sValueIndex + 1].sHeaderCommandOffset);
  EXPECT_EQ(coretest::Packed(mg->ColorCommand[5].sColorCmdOffset), info->lpColorValues[info->lpGeneralColorOptions[0].sValueIndex].sHeaderCommandOffset);
  GlobalFreePtr(info);
}

TEST_F(DefaultsTest, AColourModelWithoutMediaRows) {
  // A colour model with neither media rows nor colour corrections, so the record has to get usable
  // values where the model offers no list.
  const std::string text = "model \"PLAIN COLOUR\"\npdl pcl6\ncolor-mode 1\ndefault-intent 3\nlanguage 9\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(xpic::CompileXpi(text, coretest::SourceDir(), &bytes, &error)) << error;
  coretest::WriteFileBytes(coretest::SystemDir(root_) + "/PLAINCOL.XPI", bytes.data(), bytes.size());
  coretest::InstallPrinter(kPrinter, "PLAIN COLOUR", {{"PLAINCOL.XPI"}, "", "", ""});
  QLDEVMODE r;
  GetDefaultDevMode(kPrinter, kPrinter, &r, FALSE);
  using coretest::Packed;
  EXPECT_EQ(Packed(r.dm.dmColor), DMCOLOR_COLOR);
  // The media type is 1 even without a row to count, and its field bit is set below.
  EXPECT_EQ(Packed(r.dm.dmMediaType), 1u);
  EXPECT_EQ(Packed(r.dm.dmICMMethod), 1u);  // no colour corrections
  EXPECT_EQ(Packed(r.dm.dmICMIntent), 3u);
  // The mask picks out the four colour and media bits; other bits may be set without failing the
  // check.
  EXPECT_EQ(Packed(r.dm.dmFields) & (DM_COLOR | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE),
            DWORD(DM_COLOR | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE));
  EXPECT_EQ(Packed(r.gui.cMediaType[0]), Packed(DefaultDevMode.gui.cMediaType[0]));  // no media name taken
}

TEST_F(DefaultsTest, FolderForDriverFiles) {
  Install("VERANTO7140", false);
  char dir[260];
  GetDefaultDriverFileDir(kPrinter, dir);
  // The INI is listed but not on disk, so the driver's own folder is the answer.
  EXPECT_STREQ(dir, "C:\\WINDOWS\\SYSTEM");  // no INI

  const std::string ini = coretest::SystemDir(root_) + "/VERANTO.INI";
  const char text[] = "[PrinterDriver]\r\nOverlays=C:\\OVERLAYS\r\n";
  coretest::WriteFileBytes(ini, text, sizeof text - 1);
  GetDefaultDriverFileDir(kPrinter, dir);
  EXPECT_STREQ(dir, "C:\\OVERLAYS");
  struct stat st;
  // The test never makes this folder, so finding it shows that the call above created it.
  EXPECT_EQ(stat((root_ + "/c/OVERLAYS").c_str(), &st), 0);
  GetDefaultDriverFileDir(kPrinter, dir);  // it exists now, and is taken as it is
  EXPECT_STREQ(dir, "C:\\OVERLAYS");

  // The folders above PLACE do not exist either, and the directory cannot be created. The caller
  // still gets a usable folder, the driver's own, and the failure is left in the trace.
  const char bad[] = "[PrinterDriver]\r\nOverlays=C:\\NO\\SUCH\\PLACE\r\n";
  coretest::WriteFileBytes(ini, bad, sizeof bad - 1);
  GetDefaultDriverFileDir(kPrinter, dir);
  EXPECT_STREQ(dir, "C:\\WINDOWS\\SYSTEM");
  EXPECT_TRUE(Traced("ERROR: Unable to create default directory 'C:\\NO\\SUCH\\PLACE'."));
}

}  // namespace
