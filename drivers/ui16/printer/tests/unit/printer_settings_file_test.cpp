// [PrinterSettings] of the printer build: golden files per page language
// and watermark kind, record -> file -> record round trips, and files that
// were edited by hand or come from another model.
//
// MFP_UPDATE_GOLDEN=1 rewrites the golden files from what the code writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core_test_support.h"
#include "ui16/devmode.h"
#include "ui16/exception_styles.h"
#include "ui16/ini_settings.h"
#include "ui16/printer_settings_file.h"
#include "ui16/settings_sections.h"
#include "ui16/xpi_format.h"

namespace {

using coretest::Packed;

constexpr const char* kFile = "C:\\TEMP\\PRINTER.QLS";
constexpr const char* kSection = SETTINGS_SECTION_DEVMODE;
constexpr const char* kModelPath = "C:\\WINDOWS\\SYSTEM\\VERANTOC7300.XPI";

QLDEVMODE Template() {
  QLDEVMODE r = DefaultDevMode;
  std::strcpy(GuiInfo(&r)->tcXPIName, kModelPath);
  return r;
}

void SetText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

// A record with values in every group of keys, different from the template.
QLDEVMODE Filled(int pdl, DWORD wmType) {
  QLDEVMODE r = Template();
  DDIGUIINFO& g = r.gui;
  GUI_INFO* gi = GuiInfo(&r);
  r.dm.dmOrientation = 2;
  r.dm.dmPaperSize = 9;
  r.dm.dmCopies = 3;
  r.dm.dmDefaultSource = 2;
  r.dm.dmPrintQuality = 1200;
  r.dm.dmYResolution = 1200;
  r.dm.dmCollate = 1;
  r.dm.dmICMMethod = 2;
  g.sCollate = 1;
  g.ulResolution = 1200;
  g.sScale = 33;
  g.lPagesPerSheet = 4;
  g.lBindLong = -120;
  g.ulWMType = wmType;
  g.sWMOnePage = 1;
  if (wmType & QL_WMTYPE_TEXT) {
    SetText(g.wcWMString, sizeof g.wcWMString, "CONFIDENTIAL");
    SetText(g.wcWMFace, sizeof g.wcWMFace, "Times New Roman");
    g.sWMCharSet = 0;
    g.ulWMPtSize = 72;
    g.sWMBold = 1;
    g.sWMItalic = 0;
    g.ulWMAngle = 450;
    g.ulWMColor = 0x000000FF;
  } else if (wmType != 0) {
    SetText(g.wcWMOverlayName, sizeof g.wcWMOverlayName, "C:\\PROGRA~1\\VELLOR~1\\0000ABCD.WM");
    g.usWMPlacement = 7;
  }
  g.sFrontCover = 2;
  g.sFrontPaperSize = -448;
  g.sMargins = 2;
  g.sMarginLeft = 120;
  g.sMarginBottom = 80;
  g.sContrast = -25;
  g.sBrightness = 10;
  g.ulLanguageFeatures = 0x20012;
  SetText(g.wcOverlayFile, sizeof g.wcOverlayFile, "LETTERHD.OVL");
  g.usCenterMargin = 40000;  // unsigned 16 bits
  g.sPosterGrowth = 2;
  gi->dwColorFormat = 0x4;
  gi->ColorCommand[3].sColorCmdOffset = 17;
  gi->ColorCommand[3].sColorCmdLength = 5;
  gi->sPJLValueIndex[0] = 2;
  gi->sPJLValueIndex[1] = -1;
  gi->sOutputPJLsid = 201;
  gi->sResolution = 1;
  gi->sTextOption[2] = 4;
  gi->sGeneralOption[3] = -1;
  gi->sWMTransparency = 35;
  gi->szlWMScale.cx = 150;
  gi->szlWMScale.cy = 75;
  gi->bOutputQuality = 3;
  gi->bSeparatorSheet = 1;
  if (pdl == PDL_IMAGE || pdl == PDL_QUILLON) {
    PrinterExceptions set;
    PrinterExceptionStyle media;
    media.bType = 1;
    media.sBin = 2;
    media.sMediaTypeIndex = 3;
    PrinterExceptionStyle blank;
    blank.bType = 2;
    blank.bUsage = 1;
    blank.sPaperSize = 9;
    blank.sPaperLength = 2970;
    blank.sPaperWidth = 2100;
    PrinterExceptionStyle mark;
    mark.bType = EXCEPTION_STYLE_WATERMARK_FILE;
    mark.bOver = 1;
    mark.bPlacement = 4;
    mark.lPositionX = 300;
    mark.lPositionY = -600;
    mark.lWidth = 2400;
    mark.lLength = 1200;
    mark.sResolution = 600;
    mark.bAlpha = 128;
    mark.name = "C:\\PROGRA~1\\VELLOR~1\\00001234.WM";
    set.styles = {media, blank, mark};
    if (pdl == PDL_QUILLON) {
      PrinterExceptionStyle overlay;
      overlay.bType = EXCEPTION_STYLE_OVERLAY;
      overlay.bUnder = 1;
      overlay.name = "FORM1.OVL";
      set.styles.push_back(overlay);
    }
    set.blocks = {{0, {1, 3}}, {2, {2}}};
    EXPECT_TRUE(EncodePrinterExceptions(set, pdl, gi->ExceptionData));
  } else {
    g.sInsertPages = 9;
    g.sInsertPageOffset = -QL_EXCEPTIONINFO_OFFSET;
    for (int i = 0; i < QL_INSERTPAGE_COUNT; ++i) gi->sInsertPages[i] = SHORT(2 * i + 1);
  }
  return r;
}

std::string Lines(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// `text` with the line of `key` set to `value` (added when missing): a file
// edited by hand, each key once.
std::string WithValue(std::string text, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value + "\n";
  const size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return text + line;
  const size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at, line);
}

class PrinterSettingsFileTest : public coretest::TraceRoot {
 protected:
  std::string HostFile() const { return root_ + "/c/TEMP/PRINTER.QLS"; }
  // The file with its line ends as "\n".
  std::string FileText() const { return Lines(coretest::ReadFileText(HostFile())); }
  void WriteFileText(const std::string& text) { coretest::WriteFileBytes(HostFile(), text.data(), text.size()); }
  // The file as the writer makes it for `r`.
  std::string SectionOf(const QLDEVMODE& r, int pdl) {
    EXPECT_EQ(ZRB_WriteDevModeToFile(kFile, &r, pdl), 1);
    return FileText();
  }
};

TEST_F(PrinterSettingsFileTest, GoldenFilesPerPageLanguageAndWatermarkKind) {
  const struct {
    const char* name;
    int pdl;
    DWORD wmType;
  } cases[] = {
      {"pcl6-text-watermark", PDL_PCL6, 0x15},
      {"postscript-picture-watermark", PDL_POSTSCRIPT, 6},
      {"image-rendered-watermark", PDL_IMAGE, QL_WMTYPE_RENDERED_FILE},
      {"quillon-text-watermark", PDL_QUILLON, 5},
      {"pcl5-no-watermark", PDL_PCL5, 0},
  };
  for (const auto& c : cases) {
    const QLDEVMODE r = Filled(c.pdl, c.wmType);
    ASSERT_EQ(ZRB_WriteDevModeToFile(kFile, &r, c.pdl), 1) << c.name;
    const std::string text = FileText();
    const std::string golden = std::string(MFP_UI16_GOLDEN_DIR) + "/settings-" + c.name + ".ini";
    if (getenv("MFP_UPDATE_GOLDEN") != nullptr) coretest::WriteFileBytes(golden, text.data(), text.size());
    EXPECT_EQ(text, coretest::ReadFileText(golden)) << c.name;

    // Record -> file -> record: a fresh record of the same model reads the
    // file back into what writes the same file again.
    QLDEVMODE back = Template();
    ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, c.pdl), 1) << c.name;
    ASSERT_EQ(ZRB_WriteDevModeToFile(kFile, &back, c.pdl), 1) << c.name;
    EXPECT_EQ(FileText(), text) << c.name;

    // The fields of the kind the file carries came back byte for byte.
    EXPECT_EQ(std::memcmp(&back.dm, &r.dm, sizeof r.dm), 0) << c.name;
    EXPECT_EQ(std::memcmp(back.gui.wcWMOverlayName, r.gui.wcWMOverlayName, 96), 0) << c.name;
    EXPECT_EQ(std::memcmp(GuiInfo(&back)->ExceptionData, GuiInfo(&r)->ExceptionData, QL_EXCEPTIONDATA_SIZE), 0)
        << c.name;
    // A picture's placement is kept only for the image language.
    const bool placementKept = c.pdl == PDL_IMAGE || (c.wmType & QL_WMTYPE_TEXT) || c.wmType == 0;
    EXPECT_EQ(Packed(back.gui.usWMPlacement), placementKept ? Packed(r.gui.usWMPlacement) : 0) << c.name;
    EXPECT_EQ(Packed(back.gui.usCenterMargin), 40000) << c.name;
    EXPECT_EQ(Packed(GuiInfo(&back)->bOutputQuality), 3) << c.name;
  }
}

TEST_F(PrinterSettingsFileTest, InsertPagesKeepTheirPlaceAndAllNineEntries) {
  const QLDEVMODE r = Filled(PDL_PCL6, 0);
  const std::string text = SectionOf(r, PDL_PCL6);
  EXPECT_NE(text.find("InsertPageOffset=-1\n"), std::string::npos);
  EXPECT_NE(text.find("InsertPages8=17\n"), std::string::npos);
  const struct {
    const char* name;
    const char* line;
    SHORT offset;
  } cases[] = {
      {"negative mode", "InsertPageOffset=-1", -QL_EXCEPTIONINFO_OFFSET},
      {"positive mode", "InsertPageOffset=1", QL_EXCEPTIONINFO_OFFSET},
      {"hand-edited value", "InsertPageOffset=7", QL_EXCEPTIONINFO_OFFSET},
  };
  for (const auto& c : cases) {
    std::string edited = text;
    const size_t at = edited.find("InsertPageOffset=-1");
    edited.replace(at, std::strlen("InsertPageOffset=-1"), c.line);
    WriteFileText(edited);
    QLDEVMODE back = Template();
    back.gui.sInsertPageOffset = 1;  // a place no list lies at
    ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_PCL6), 1);
    EXPECT_EQ(Packed(back.gui.sInsertPageOffset), c.offset) << c.name;
    EXPECT_EQ(Packed(GuiInfo(&back)->sInsertPages[8]), 17) << c.name;
  }
  // For page languages 3 and 4 the same bytes are exception data: no
  // insert-page keys are written, and none are read.
  const std::string image = SectionOf(Filled(PDL_IMAGE, 0), PDL_IMAGE);
  EXPECT_EQ(image.find("InsertPage"), std::string::npos);
  EXPECT_NE(image.find("StyleCount=3\n"), std::string::npos);
}

TEST_F(PrinterSettingsFileTest, AFileOfAnotherModelOrWithoutTheSectionLeavesTheRecord) {
  const QLDEVMODE r = Filled(PDL_PCL6, 0x15);
  const std::string text = SectionOf(r, PDL_PCL6);
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"another model", std::string(text).replace(text.find("XPI=VERANTOC7300.XPI"), 20, "XPI=VERANTOP6500.XPI")},
      {"another case", std::string(text).replace(text.find("XPI=VERANTOC7300.XPI"), 20, "XPI=verantoc7300.xpi")},
      {"no section", "[DeviceInfo]\nSources=00000001\n"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    WriteFileText(c.file);
    QLDEVMODE back = Template();
    const QLDEVMODE before = back;
    EXPECT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_PCL6), 0) << c.name;
    EXPECT_EQ(std::memcmp(&back, &before, sizeof back), 0) << c.name;
  }
}

TEST_F(PrinterSettingsFileTest, HandEditedValuesStayInsideTheirFields) {
  const QLDEVMODE r = Filled(PDL_PCL6, 0x15);
  const std::string text = SectionOf(r, PDL_PCL6);
  const std::string longText(300, 'W');
  std::string edited = WithValue(text, "WMString", longText);
  edited = WithValue(edited, "WMFace", longText);
  edited = WithValue(edited, "OverlayFile", longText);
  edited = WithValue(edited, "Copies", "12abc");
  edited = WithValue(edited, "Orientation", "abc");
  edited = WithValue(edited, "DefaultSource", "-1");
  edited.erase(edited.find("OverlayFile2="), std::strlen("OverlayFile2=\n"));
  WriteFileText(edited);
  QLDEVMODE back = Template();
  SetText(back.gui.wcOverlayFile2, sizeof back.gui.wcOverlayFile2, "KEEP ");
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_PCL6), 1);
  EXPECT_STREQ(back.gui.wcOverlayFile2, "KEEP ") << "a text key the file lacks leaves its field as it is";
  // The string (63 characters) and the face behind it (31) each end inside
  // their own field.
  EXPECT_EQ(strnlen(back.gui.wcWMString, 64), 63u);
  EXPECT_EQ(back.gui.wcWMString[63], '\0');
  EXPECT_EQ(std::string(back.gui.wcWMFace, strnlen(back.gui.wcWMFace, 32)), std::string(31, 'W'));
  EXPECT_EQ(std::string(back.gui.wcOverlayFile), std::string(12, 'W'));
  EXPECT_EQ(Packed(back.gui.sTextHdrOffset), Packed(r.gui.sTextHdrOffset)) << "the field after the overlay file";
  EXPECT_EQ(Packed(back.dm.dmCopies), 12);
  EXPECT_EQ(Packed(back.dm.dmOrientation), 0);
  EXPECT_EQ(Packed(back.dm.dmDefaultSource), -1);
}

TEST_F(PrinterSettingsFileTest, WatermarkTypeDecidesWhichWatermarkKeysAreRead) {
  // A picture watermark saved for PostScript has no placement key: the
  // placement already in the record stays; the text keys are not read.
  const std::string picture = SectionOf(Filled(PDL_POSTSCRIPT, 6), PDL_POSTSCRIPT);
  EXPECT_EQ(picture.find("WMPlacement"), std::string::npos);
  EXPECT_EQ(picture.find("WMFace"), std::string::npos);
  WriteFileText(picture);
  QLDEVMODE back = Template();
  back.gui.usWMPlacement = 3;
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_POSTSCRIPT), 1);
  EXPECT_EQ(Packed(back.gui.usWMPlacement), 3);
  EXPECT_STREQ(back.gui.wcWMOverlayName, "C:\\PROGRA~1\\VELLOR~1\\0000ABCD.WM");

  // For the image language the placement is written, and read before the
  // text keys, which share its bytes.
  const std::string image = SectionOf(Filled(PDL_IMAGE, 6), PDL_IMAGE);
  EXPECT_NE(image.find("WMPlacement=7\n"), std::string::npos);
  WriteFileText(WithValue(image, "WMBold", "1"));  // a text key: not read for a picture
  back = Template();
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_IMAGE), 1);
  EXPECT_EQ(Packed(back.gui.usWMPlacement), 7);

  // A text watermark reads its bold flag over the shared bytes, after the
  // placement.
  WriteFileText(WithValue(SectionOf(Filled(PDL_PCL6, 0x15), PDL_PCL6), "WMPlacement", "9"));
  back = Template();
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_PCL6), 1);
  EXPECT_EQ(Packed(back.gui.sWMBold), 1);

  // A file without "WMType" has no watermark, whatever the record had.
  std::string none = SectionOf(Filled(PDL_PCL6, 0x15), PDL_PCL6);
  none.erase(none.find("WMType="), std::strlen("WMType=00000015\n"));
  WriteFileText(none);
  back = Filled(PDL_PCL6, 0x15);
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_PCL6), 1);
  EXPECT_EQ(Packed(back.gui.ulWMType), 0u);
}

TEST_F(PrinterSettingsFileTest, ApplicationSettingsKeepMarginsAndLanguageFeatureBitOne) {
  QLDEVMODE other = Filled(PDL_PCL6, 0);
  other.gui.sMargins = 1;
  other.gui.sMarginLeft = 5;
  other.gui.ulLanguageFeatures = 0x20010;  // bit 1 clear
  other.dm.dmCopies = 7;
  SectionOf(other, PDL_PCL6);
  for (const BOOL application : {TRUE, FALSE}) {
    QLDEVMODE back = Filled(PDL_PCL6, 0);  // margins 2 / 120, features 0x20012
    ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, application, PDL_PCL6), 1);
    EXPECT_EQ(Packed(back.dm.dmCopies), 7);
    EXPECT_EQ(Packed(back.gui.sMargins), application ? 2 : 1);
    EXPECT_EQ(Packed(back.gui.sMarginLeft), application ? 120 : 5);
    EXPECT_EQ(Packed(back.gui.ulLanguageFeatures), application ? 0x20012u : 0x20010u);
  }
}

TEST_F(PrinterSettingsFileTest, OneCollateKeyServesBothFields) {
  QLDEVMODE r = Filled(PDL_PCL6, 0);
  r.dm.dmCollate = 0;
  r.gui.sCollate = 1;
  const std::string text = SectionOf(r, PDL_PCL6);
  EXPECT_EQ(text.find("Collate="), text.rfind("Collate=")) << "written once";
  EXPECT_NE(text.find("Collate=1\n"), std::string::npos);
  QLDEVMODE back = Template();
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_PCL6), 1);
  EXPECT_EQ(Packed(back.dm.dmCollate), 1);
  EXPECT_EQ(Packed(back.gui.sCollate), 1);
}

TEST_F(PrinterSettingsFileTest, ExceptionKeysThatDoNotFitDropTheExceptionData) {
  const std::string text = SectionOf(Filled(PDL_IMAGE, 0), PDL_IMAGE);
  std::string names;
  for (int i = 0; i < 40; ++i) names += "StyleType" + std::to_string(i) + "=6\nStyleWMFileName" + std::to_string(i) + "=" +
                                        std::string(200, 'N') + "\n";
  const struct {
    const char* name;
    std::string extra;
  } cases[] = {
      {"forty long-named styles", "StyleCount=40\n" + names},
      {"more styles than a count byte", "StyleCount=300\n"},
      {"negative count", "BlockCount=-2\n"},
      {"a block of ten thousand pages", "BlockPageCount1=10000\n"},
      {"a block past the area", "BlockPageCount1=215\n"},
  };
  for (const auto& c : cases) {
    std::string edited = WithValue(text, "Copies", "9");
    for (size_t at = 0; at < c.extra.size();) {
      const size_t eq = c.extra.find('=', at), end = c.extra.find('\n', at);
      edited = WithValue(edited, c.extra.substr(at, eq - at), c.extra.substr(eq + 1, end - eq - 1));
      at = end + 1;
    }
    WriteFileText(edited);
    QLDEVMODE back = Filled(PDL_IMAGE, 0);
    ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_IMAGE), 1) << c.name;
    const BYTE* area = GuiInfo(&back)->ExceptionData;
    EXPECT_EQ(std::count(area, area + QL_EXCEPTIONDATA_SIZE, 0), QL_EXCEPTIONDATA_SIZE) << c.name;
    EXPECT_EQ(Packed(back.dm.dmCopies), 9) << c.name << ": the rest of the record is read";
    EXPECT_EQ(Packed(GuiInfo(&back)->sWMTransparency), 35) << c.name;
  }
  // A style type changed by hand takes the keys of its new type.
  WriteFileText(WithValue(text, "StyleType0", "4"));
  QLDEVMODE back = Template();
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_IMAGE), 1);
  PrinterExceptions set;
  ASSERT_TRUE(DecodePrinterExceptions(GuiInfo(&back)->ExceptionData, PDL_IMAGE, &set));
  ASSERT_EQ(set.styles.size(), 3u);
  EXPECT_EQ(set.styles[0].bType, 4);
  EXPECT_EQ(set.styles[2].name, "C:\\PROGRA~1\\VELLOR~1\\00001234.WM");
  ASSERT_EQ(set.blocks.size(), 2u);
  EXPECT_EQ(set.blocks[0].pages, (std::vector<WORD>{1, 3}));
}

TEST_F(PrinterSettingsFileTest, WritesThatFailAreReportedAndLineBreaksAddNoKeys) {
  QLDEVMODE r = Filled(PDL_PCL6, 0x15);
  SetText(r.gui.wcWMString, sizeof r.gui.wcWMString, "TOP\nXPI=OTHER.XPI");
  const std::string text = SectionOf(r, PDL_PCL6);
  EXPECT_NE(text.find("WMString=TOP\n"), std::string::npos);
  EXPECT_EQ(text.find("OTHER"), std::string::npos);

  // Texts with blanks or quotes at their ends come back as they were.
  SetText(r.gui.wcWMFace, sizeof r.gui.wcWMFace, "\"Quoted\" ");
  SetText(r.gui.wcDefaultFont, sizeof r.gui.wcDefaultFont, "  Courier");
  SectionOf(r, PDL_PCL6);
  QLDEVMODE back = Template();
  ASSERT_EQ(ZRB_ReadDevModeFromFile(kFile, kSection, &back, FALSE, PDL_PCL6), 1);
  EXPECT_STREQ(back.gui.wcWMFace, "\"Quoted\" ");
  EXPECT_STREQ(back.gui.wcDefaultFont, "  Courier");

  ASSERT_EQ(chmod(HostFile().c_str(), 0400), 0);
  EXPECT_EQ(ZRB_WriteDevModeToFile(kFile, &r, PDL_PCL6), 0);
  chmod(HostFile().c_str(), 0600);
}

}  // namespace
