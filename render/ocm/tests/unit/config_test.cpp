// The configuration file, the argument text and the information queries.
#include "config.h"
#include "ocm_test_support.h"

using namespace ocm;

namespace {

class ConfigTest : public ocmtest::ModuleTest {
 protected:
  // The order matters: the defaults fill the record first and the file's values are laid over
  // them, so a key the file lacks keeps its default. The parser must answer 0 even for the files
  // with bad lines.
  ImoConfig Parse(ModuleKind kind, const std::string& text, const char* section = "default") {
    PutFile("C:\\OCM\\ocm.ini", text);
    ImoConfig config;
    ConfigDefaults(kind, config);
    EXPECT_EQ(ImoConfigParse(kind, "C:\\OCM\\ocm.ini", section, config), 0u);
    return config;
  }
};

TEST_F(ConfigTest, DefaultsOfBothModules) {
  ImoConfig p, f;
  ConfigDefaults(ModuleKind::kPrinter, p);
  ConfigDefaults(ModuleKind::kFax, f);
  EXPECT_EQ(p.dpiX, 1200);
  // Two formats in one value, 0x4000 and 0x80; InformationQueries sees them reported apart, as the
  // colour and the gray format.
  EXPECT_EQ(p.format, 0x4080u);
  EXPECT_EQ(p.caps, 0x140u);
  EXPECT_EQ(p.options, 9u);
  EXPECT_EQ(p.intentImage, 2u);
  EXPECT_EQ(f.dpiX, 600);
  EXPECT_EQ(f.format, 0x80u);
  EXPECT_EQ(f.mediaFlags, 4u);
  EXPECT_EQ(f.options, 5u);
  EXPECT_EQ(f.brushScaleDpi, 150u);
  EXPECT_EQ(f.penScaleDpi, 300u);
}

TEST_F(ConfigTest, FlagListsNumbersAndNames) {
  // Blanks and bars both separate the words, and the values found are combined: 010 is 8 and 0x10
  // is 16, together 0x18. A name the module does not know adds nothing and does not spoil the rest
  // of the list.
  struct Case {
    ModuleKind kind;
    const char* text;
    DWORD value;
  } cases[] = {
      {ModuleKind::kPrinter, "OCM_COLOR_CMYK4 | 0x80", 0x4080},
      {ModuleKind::kPrinter, "OCM_COLOR_CMYK4|0x80", 0x4080},
      {ModuleKind::kPrinter, "0 UNKNOWN_NAME", 0},
      {ModuleKind::kPrinter, "010 0x10", 0x18},  // octal and hexadecimal
      {ModuleKind::kPrinter, "IMO_CAPS_TRIM_LEFT", 0x400},
      {ModuleKind::kFax, "IMO_CAPS_TRIM_LEFT", 0},  // unknown to the fax module
      {ModuleKind::kFax, "IMO_CAPS_OPT_BW IMO_OPTION_THINLINE_HINTS", 0x40},
      {ModuleKind::kPrinter, "ocm_color_cmyk4", 0},  // names are case-sensitive
      {ModuleKind::kPrinter, "TRUE", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFlagList(c.kind, c.text), c.value) << c.text;
}

TEST_F(ConfigTest, FileValuesOverDefaults) {
  const ImoConfig c = Parse(ModuleKind::kPrinter,
                            "[default]\r\ndpi.x=600\r\nbrightness=-40\r\ncontrast=20\r\nformat=OCM_COLOR_GRAY1\r\n"
                            "duplexMode=0x1FF\r\nhalftone=C:\\HT\\screens.hts\r\ncaps=0\r\n");
  EXPECT_EQ(c.loaded, 1u);
  EXPECT_EQ(c.dpiX, 600);
  EXPECT_EQ(c.dpiY, 600);
  EXPECT_EQ(c.brightness, -40);  // negative numbers read as signed
  EXPECT_EQ(c.contrast, 20);
  EXPECT_EQ(c.format, 0x80u);
  // 0x1FF has bit 8 set as well, and that bit must not get through: 0x1FF & 0xFF is 0xFF.
  EXPECT_EQ(c.duplexMode, 0xFFu);  // the file sets only the low byte
  EXPECT_STREQ(c.halftone, "C:\\HT\\screens.hts");
  // A zero in the file is a value like any other and replaces the default 0x140.
  EXPECT_EQ(c.caps, 0u);
}

TEST_F(ConfigTest, SentinelNumberLeavesDefaultAndBadLinesAreIgnored) {
  // The stray line, the line without a key and the second section must not disturb the default
  // section. If [other] leaked in, dpiX would be 300.
  const ImoConfig c = Parse(ModuleKind::kPrinter,
                            "garbage without equals\r\n[default]\r\ndpi.x=2147483647\r\n=novalue\r\n"
                            "dpi.y=abc\r\nformat=NOT_A_FLAG|\r\n[other]\r\ndpi.x=300\r\n");
  EXPECT_EQ(c.dpiX, 1200);  // 0x7FFFFFFF is the "missing" answer
  EXPECT_EQ(c.dpiY, 0);     // a value without digits reads as 0
  // A key that is present but names no known flag still replaces the default 0x4080, here with 0.
  EXPECT_EQ(c.format, 0u);
}

TEST_F(ConfigTest, SectionSelectsValues) {
  // Three different numbers are in play: 600 is the fax default, 200 stands in [default] and 300
  // in [fine]. Only a reader that honours the section name gets 300.
  const ImoConfig c = Parse(ModuleKind::kFax, "[default]\r\ndpi.x=200\r\n[fine]\r\ndpi.x=300\r\n", "fine");
  EXPECT_EQ(c.dpiX, 300);
}

TEST_F(ConfigTest, MissingFileKeepsDefaultsWithNotice) {
  ImoConfig c;
  ConfigDefaults(ModuleKind::kPrinter, c);
  // A missing file is no failure: the answer is 0, as for a file that was read, and just the
  // loaded field tells the two apart. The Parse helper would create the file, so it is not used
  // here.
  EXPECT_EQ(ImoConfigParse(ModuleKind::kPrinter, "C:\\nowhere\\ocm.ini", "default", c), 0u);
  EXPECT_EQ(c.loaded, 0u);
  EXPECT_EQ(c.dpiX, 1200);
}

TEST_F(ConfigTest, ArgumentText) {
  // The first field is passed over, the second is the path, the third the section, and later ones
  // are dropped. A path without a section gets "default"; without a path both come back empty.
  struct Case {
    const char* text;
    bool ok;
    const char* path;
    const char* section;
  } cases[] = {
      {"engine", true, "", ""},
      {"engine,C:\\ocm.ini", true, "C:\\ocm.ini", "default"},
      {"engine,C:\\ocm.ini,fine,ignored", true, "C:\\ocm.ini", "fine"},
      {"engine,,C:\\ocm.ini,,fine", true, "C:\\ocm.ini", "fine"},  // empty fields are skipped
  };
  for (const Case& c : cases) {
    std::string path, section;
    EXPECT_EQ(SplitArgumentText(c.text, path, section), c.ok) << c.text;
    EXPECT_EQ(path, c.path) << c.text;
    EXPECT_EQ(section, c.section) << c.text;
  }
  std::string path, section;
  // The drive part adds three characters, so these paths are 258 and 260 long: the first is
  // accepted, the second refused. A section of 260 characters is refused as well.
  EXPECT_TRUE(SplitArgumentText(("x,C:\\" + std::string(255, 'a')).c_str(), path, section));
  EXPECT_FALSE(SplitArgumentText(("x,C:\\" + std::string(257, 'a')).c_str(), path, section));
  EXPECT_FALSE(SplitArgumentText(("x,a," + std::string(260, 's')).c_str(), path, section));
}

TEST_F(ConfigTest, InitializeRefusesOverlongPathAndFillsSlots) {
  imo::ModuleDriver driver;
  ASSERT_TRUE(driver.Load("ocmprn.dll"));
  // The refused call must leave no context behind, and the same loaded module must then accept a
  // plain "x", which names no file.
  EXPECT_EQ(driver.Initialize("x,C:\\" + std::string(300, 'a')), IMO_ERROR_CONFIG);
  EXPECT_EQ(driver.context(), nullptr);
  EXPECT_TRUE(driver.HasMessage("Could not parse configuration file"));
  ASSERT_EQ(driver.Initialize("x"), IMO_OK);
  const ImoSlots& s = driver.slots();
  EXPECT_TRUE(s.DocAbort && s.BandData && s.ColorConvert && s.ColorConvertImage && s.DocBegin && s.DocEnd &&
              s.Status && s.JobEnd && s.BandBegin && s.BandBlank && s.BandEnd && s.GetInfo && s.SheetBegin &&
              s.SheetBlank && s.SheetEnd && s.HalftoneObject && s.HalftoneValue);
  EXPECT_EQ(s.reserved7, nullptr);
}

TEST_F(ConfigTest, InformationQueries) {
  PutFile("C:\\OCM\\prn.ini", "[default]\r\ncaps=IMO_CAPS_OPT_BW|IMO_CAPS_TRIM_PAGE|0x4\r\npenScaleDpi=600\r\n");
  imo::ModuleDriver driver;
  ASSERT_TRUE(driver.Load("ocmprn"));
  ASSERT_EQ(driver.Initialize("x,C:\\OCM\\prn.ini"), IMO_OK);
  // The size is taken by value, so whatever GetInfo writes back stays in the lambda. Checks on the
  // returned size call the slot directly.
  auto info = [&](DWORD type, DWORD size, DWORD& answer) {
    return driver.slots().GetInfo(driver.context(), type, 0, nullptr, &size, &answer);
  };
  DWORD value = 0;
  EXPECT_EQ(info(IMO_INFO_CAPS, 4, value), IMO_OK);
  // The printer's default is 0x140; the extra 4 comes from the file, so the answer is the
  // configured value.
  EXPECT_EQ(value, 0x144u);
  EXPECT_EQ(info(IMO_INFO_PEN_SCALE, 4, value), IMO_OK);
  EXPECT_EQ(value, 600u);
  for (DWORD type : {2u, 3u, 6u, 8u}) EXPECT_EQ(info(type, 4, value), IMO_ERROR_QUERY) << type;
  DWORD size = 3;
  // Three bytes cannot hold the answer. The call fails but writes the needed size, so a caller can
  // ask again with 4.
  EXPECT_EQ(driver.slots().GetInfo(driver.context(), IMO_INFO_OPTIONS, 0, nullptr, &size, &value), IMO_ERROR_BUFFER_SIZE);
  EXPECT_EQ(size, 4u);

  // The input record is filled byte by byte, low byte first: 0x34, 0x12 read as 0x1234, 0x2C, 0x01
  // as 300 and 0x58, 0x02 as 600.
  BYTE input[56] = {};
  input[4] = 0x34;
  input[5] = 0x12;
  input[8] = 0x2C;  // 300 dpi
  input[9] = 0x01;
  input[12] = 0x58;  // 600 dpi
  input[13] = 0x02;
  ImoDeviceInfo device;
  size = 367;
  // One byte short on each side in turn: 367 of 368 for the output, then 55 of 56 for the input.
  // The two have different error codes, and a short input leaves the output size at 368.
  EXPECT_EQ(driver.slots().GetInfo(driver.context(), IMO_INFO_DEVICE, 56, input, &size, &device), IMO_ERROR_BUFFER_SIZE);
  EXPECT_EQ(size, 368u);
  size = 368;
  EXPECT_EQ(driver.slots().GetInfo(driver.context(), IMO_INFO_DEVICE, 55, input, &size, &device), IMO_ERROR_INPUT_SIZE);
  EXPECT_EQ(size, 368u);
  ASSERT_EQ(driver.slots().GetInfo(driver.context(), IMO_INFO_DEVICE, 56, input, &size, &device), IMO_OK);
  EXPECT_EQ(device.queryValue, 0x1234);
  EXPECT_EQ(device.xdpi, 300u);  // before a document: the input record's values
  EXPECT_EQ(device.ydpi, 600u);
  EXPECT_EQ(device.feedEdge, 1);

  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  // The same input record is sent again, still saying 300, so 1200 can only come from the open
  // job.
  ASSERT_EQ(driver.slots().GetInfo(driver.context(), IMO_INFO_DEVICE, 56, input, &size, &device), IMO_OK);
  EXPECT_EQ(device.xdpi, 1200u);  // then the job's
  EXPECT_EQ(device.mediaFlags, 6u);
  EXPECT_EQ(device.colour.format, 0x4000u);
  EXPECT_EQ(device.colour.bitsPerPixel, 32u);
  EXPECT_EQ(device.colour.planeCount, 4u);
  EXPECT_EQ(device.colour.planes[3].plane, 3u);
  EXPECT_EQ(device.colour.planes[3].bits, 1u);
  EXPECT_EQ(device.gray.format, 0x80u);
  EXPECT_EQ(device.gray.bitsPerPixel, 8u);
}

}  // namespace
