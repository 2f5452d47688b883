// Device capabilities of the sample models as an application's print
// dialog asks for them, the paper numbering with custom sizes, and the
// dimension and margin lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "caps_test_support.h"
#include "core_test_support.h"
#include "ui16/caps.h"
#include "ui16/devmode.h"
#include "ui16/stored_values.h"
#include "ui16/xpi.h"
#include "ui16/xpi_source.h"
#include "win/profile.h"
#include "win/windowsx.h"

namespace {

using Shorts = std::vector<SHORT>;
using Longs = std::vector<LONG>;
using Names = std::vector<std::string>;

// Packs two extents as the capability calls return them, x in the low word and y in the high word.
// The WORD casts keep a negative x from spilling into y. Pack(2162, 3056) is 0x0872 and 0x0BF0,
// together 0x0BF00872.
LONG Pack(int x, int y) { return LONG(DWORD(WORD(x)) | DWORD(WORD(y)) << 16); }

using CapabilitiesTest = coretest::CapsTest;

// The expected answers of one model. The lists run in parallel: entry i of papers goes with
// entries 2i and 2i + 1 of paperSizes and with entry i of paperNames, and bins pair with binNames
// in the same way. A paper added to one list has to be added to the others at the same place.
struct ModelAnswers {
  const char* file;
  DWORD fields;
  Shorts papers;
  Shorts paperSizes;  // x, y per paper
  Names paperNames;
  Shorts bins;
  Names binNames;
  Longs resolutions;  // x, y per row
  // Packed as by Pack, with the width in the low word.
  LONG minExtent, maxExtent;
  const char* personality;
  LONG trueType, nup, printRate, colorDevice;
  Longs mediaTypes;
};

// The colour model's fields are 0xE70F plus 0x0800 for colour and 0x03800000 for the ICM method,
// the ICM intent and the media type. A4 and Letter share the size 2162 x 3056 in each model. Paper
// 256, the user's own size, closes the list of the models that have it.
const ModelAnswers kModels[] = {
    {"VERANTO7140", 0xE70F, {9, 1, 5}, {2162, 3056, 2162, 3056, 2162, 3556}, {"A4", "Letter", "Legal"}, {1},
     {"Automatic"}, {200, 100, 200, 200, 300, 300}, Pack(2162, 3056), Pack(2162, 3556), "Image", 1, 9, 6, 0, {}},
    {"VERANTOC5200",
     0x0380EF0F,
     {9, 1, 5, 300, 8, 256},
     {2162, 3056, 2162, 3056, 2162, 3556, 762, 1270, 2970, 4200, 2162, 3056},
     {"A4", "Letter", "Legal", "Index card 3 x 5 in", "A3 (scaled to A4)", "Custom Size"},
     {1, 4, 2000, 2001, 2002, 2003, 2004},
     {" Tray 1", " Manual feed", "Plain paper", "Thick paper", "Transparency", "Labels", "Glossy paper"},
     {600, 600, 1200, 1200},
     Pack(762, 1270),
     Pack(3300, 4830),
     "PCL5c",
     3,
     7,
     30,
     1,
     {1, 256, 2, 257, 3}},
    {"VERANTOP4100", 0xE70F, {9, 1, 5, 256}, {2162, 3056, 2162, 3056, 2162, 3556, 2162, 3056},
     {"A4", "Letter", "Legal", "Custom Size"}, {1, 4}, {"Tray 1", "Manual feed"}, {600, 600, 1200, 1200},
     Pack(900, 1400), Pack(2162, 3556), "PostScript", 3, 7, 40, 0, {}},
};

TEST_F(CapabilitiesTest, SampleModelsAnswerEveryQuery) {
  for (const ModelAnswers& m : kModels) {
    SCOPED_TRACE(m.file);
    // Each model gets a printer of its own, so all three stay installed side by side and can be
    // asked again after the loop.
    const std::string printer = std::string("Printer ") + m.file;
    const char* p = printer.c_str();
    coretest::InstallSamplePrinter(root_, printer, m.file);
    EXPECT_EQ(DWORD(GuiDeviceCapabilities(p, DC_FIELDS, nullptr)), m.fields);
    EXPECT_EQ(List<SHORT>(p, DC_PAPERS), m.papers);
    // The last argument is the number of values in one row: a paper size is an x and a y, so three
    // papers give six numbers.
    EXPECT_EQ(List<SHORT>(p, DC_PAPERSIZE, 2), m.paperSizes);
    EXPECT_EQ(Texts(p, DC_PAPERNAMES, CAPS_PAPERNAME_SIZE), m.paperNames);
    EXPECT_EQ(List<SHORT>(p, DC_BINS), m.bins);
    EXPECT_EQ(Texts(p, DC_BINNAMES, CAPS_BINNAME_SIZE), m.binNames);
    EXPECT_EQ(List<LONG>(p, DC_ENUMRESOLUTIONS, 2), m.resolutions);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_MINEXTENT, nullptr), m.minExtent);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_MAXEXTENT, nullptr), m.maxExtent);
    EXPECT_EQ(Personality(p), m.personality);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_TRUETYPE, nullptr), m.trueType);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_NUP, nullptr), m.nup);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_PRINTRATE, nullptr), m.printRate);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_PRINTRATEPPM, nullptr), m.printRate);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_COLORDEVICE, nullptr), m.colorDevice);
    EXPECT_EQ(List<LONG>(p, DC_MEDIATYPES), m.mediaTypes);
    // This list does not follow the model: A3 and B4 are reported even for models that do not have
    // them among their papers.
    EXPECT_EQ(Texts(p, DC_MEDIAREADY, CAPS_PAPERNAME_SIZE), (Names{"A4", "Letter", "Legal", "A3", "B4"}));
    // The same fixed answers for every model.
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_SIZE, nullptr), 148);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_EXTRA, nullptr), 2321);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_VERSION, nullptr), 0x0400);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_DRIVER, nullptr), 0x0936);
    // The answer is the angle in degrees by which landscape is turned against portrait.
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_ORIENTATION, nullptr), 90);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_COPIES, nullptr), 32767);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_COLLATE, nullptr), 1);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_PRINTRATEUNIT, nullptr), 1);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_FILEDEPENDENCIES, nullptr), 0);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_DUPLEX, nullptr), 0);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_STAPLE, nullptr), 0);
  }
  // The names are the same five that the bins 2000 to 2004 carry in the table above.
  EXPECT_EQ(Texts("Printer VERANTOC5200", DC_MEDIATYPENAMES, CAPS_PAPERNAME_SIZE),
            (Names{"Plain paper", "Thick paper", "Transparency", "Labels", "Glossy paper"}));
  // A model without media types answers 0, and so does a query number the driver does not know.
  // Neither is reported as an error value.
  EXPECT_EQ(GuiDeviceCapabilities("Printer VERANTO7140", DC_MEDIATYPENAMES, nullptr), 0);
  EXPECT_EQ(GuiDeviceCapabilities("Printer VERANTO7140", 19, nullptr), 0);
  EXPECT_TRUE(Traced("   Unsupported, return 0\n"));
}

TEST_F(CapabilitiesTest, InstalledOptionsAndMemoryComeFromPrinterData) {
  coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
  // These values replace the model's defaults. The bins checked at the end show the effect: 1, 2,
  // 4 and 5 are offered, where the model alone gives 1 and 4.
  const DEVICE_INFO installed = {0xF, 0x3, DI_OPTION_DUPLEX | DI_OPTION_STAPLER, 128};
  SetDeviceInfo("Colour", &installed);
  // The memory is stored apart from the 128 in the record above, and the capability follows this
  // value: 108 megabytes are answered as 108 * 1024 = 110592 kilobytes.
  SetMemory("Colour", 108);
  EXPECT_EQ(GuiDeviceCapabilities("Colour", DC_DUPLEX, nullptr), 1);
  EXPECT_EQ(GuiDeviceCapabilities("Colour", DC_STAPLE, nullptr), 1);
  // Compared with the model's 0x0380EF0F the only new bit is 0x1000, the duplex field, which the
  // installed duplex unit brings.
  EXPECT_EQ(DWORD(GuiDeviceCapabilities("Colour", DC_FIELDS, nullptr)), 0x0380FF0Fu);
  EXPECT_EQ(GuiDeviceCapabilities("Colour", DC_PRINTERMEM, nullptr), 108 * 1024);
  EXPECT_EQ(List<SHORT>("Colour", DC_BINS), (Shorts{1, 2, 4, 5, 2000, 2001, 2002, 2003, 2004}));
}

TEST_F(CapabilitiesTest, WithoutAModelTheAnswersAreTheFallbacks) {
  coretest::InstallPrinter("Bare", "NO MODEL", {});
  // The fallback paper follows the locale: iMeasure 0 is metric and gives A4 (9), 1 gives Letter
  // (1). The size stays 2162 x 3056 in both.
  for (bool metric : {false, true}) {
    WriteProfileString("intl", "iMeasure", metric ? "0" : "1");
    const SHORT paper = metric ? 9 : 1;
    EXPECT_EQ(List<SHORT>("Bare", DC_PAPERS), Shorts{paper});
    EXPECT_EQ(List<SHORT>("Bare", DC_PAPERSIZE, 2), (Shorts{2162, 3056}));
    EXPECT_EQ(Texts("Bare", DC_PAPERNAMES, CAPS_PAPERNAME_SIZE), Names{metric ? "A4" : "Letter"});
  }
  // From here on the locale is the loop's last one, metric. The answers below are checked in that
  // locale alone.
  EXPECT_EQ(List<SHORT>("Bare", DC_BINS), Shorts{1025});
  EXPECT_EQ(Texts("Bare", DC_BINNAMES, CAPS_BINNAME_SIZE), Names{"Autoselect"});
  EXPECT_EQ(List<LONG>("Bare", DC_ENUMRESOLUTIONS, 2), (Longs{300, 300}));
  EXPECT_EQ(Personality("Bare"), "Quillon");
  EXPECT_EQ(GuiDeviceCapabilities("Bare", DC_TRUETYPE, nullptr), 1);
  EXPECT_EQ(GuiDeviceCapabilities("Bare", DC_NUP, nullptr), 7);
  EXPECT_EQ(GuiDeviceCapabilities("Bare", DC_MINEXTENT, nullptr), Pack(2162, 3056));
  EXPECT_EQ(DWORD(GuiDeviceCapabilities("Bare", DC_FIELDS, nullptr)), 0xE70Fu);
  EXPECT_EQ(GuiDeviceCapabilities("Bare", DC_MEDIATYPES, nullptr), 0);
}

TEST_F(CapabilitiesTest, NoLanguageModuleGivesTheEnglishFallbackName) {
  // No core driver file: no language module is found.
  coretest::InstallPrinter("Bare", "NO MODEL", {{"NOTHING.TXT"}, "", "", ""});
  // Asked before iMeasure is written, so this is the answer for a profile without the entry.
  // Setting the entry first would turn it into the A4 case below.
  EXPECT_EQ(Texts("Bare", DC_PAPERNAMES, CAPS_PAPERNAME_SIZE), Names{"Letter"});
  WriteProfileString("intl", "iMeasure", "0");
  EXPECT_EQ(Texts("Bare", DC_PAPERNAMES, CAPS_PAPERNAME_SIZE), Names{"A4"});
}

// Width and length are in hundredths of a millimetre, ten times finer than the capability answers:
// 12700 is 127 mm and comes back as 1270. The other fields stay zero, and the name has to fit
// tcName with its terminator.
SIZE_INFO Custom(const char* name, LONG w, LONG l) {
  SIZE_INFO s = {};
  s.lWidth = w;
  s.lLength = l;
  std::strcpy(s.tcName, name);
  return s;
}

TEST_F(CapabilitiesTest, CustomSizesAreNumberedBehindTheUserSize) {
  coretest::InstallSamplePrinter(root_, "Ps", "VERANTOP4100");
  const SIZE_INFO sizes[] = {Custom("Card", 12700, 20320), Custom("Strip", 9000, 30000)};
  SetCustomSizes("Ps", sizes, 2);
  // The stored sizes take the numbers 257 and 258 in their stored order. They are listed before
  // 256, although the user size has the lower number.
  EXPECT_EQ(List<SHORT>("Ps", DC_PAPERS), (Shorts{9, 1, 5, 257, 258, 256}));
  EXPECT_EQ(List<SHORT>("Ps", DC_PAPERSIZE, 2), (Shorts{2162, 3056, 2162, 3056, 2162, 3556, 1270, 2032, 900, 3000,
                                                        2162, 3056}));
  EXPECT_EQ(Texts("Ps", DC_PAPERNAMES, CAPS_PAPERNAME_SIZE),
            (Names{"A4", "Letter", "Legal", "Card", "Strip", "Custom Size"}));
}

TEST_F(CapabilitiesTest, StoredCustomSizesNeverTakeAModelsPaperNumber) {
  // Paper 300 is the model's own; however many custom sizes are stored,
  // only the first 32 (papers 257 to 288) are used.
  coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
  std::vector<SIZE_INFO> many;
  // Each width differs by its index, so a size that is looked up later can be told from its
  // neighbours. Size k would get paper number 257 + k.
  for (int k = 0; k < 50; ++k) many.push_back(Custom(("Size " + std::to_string(k)).c_str(), 10000 + k, 20000));
  const std::string key = std::string(MFP_PRINTERS_KEY) + "\\Colour\\" MFP_PRINTER_DRIVER_DATA;
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, key.c_str(), &h), ERROR_SUCCESS);
  // The value is written straight to the registry and not through SetCustomSizes, so the limit has
  // to be kept by the code that reads it.
  ASSERT_EQ(RegSetValueEx(h, PD_CUSTOM_SIZES, 0, REG_BINARY, reinterpret_cast<const BYTE*>(many.data()),
                          DWORD(many.size() * sizeof(SIZE_INFO))),
            ERROR_SUCCESS);
  RegCloseKey(h);

  LPSIZE_INFO list = nullptr;
  EXPECT_EQ(GetCustomSizes("Colour", nullptr, &list), CUSTOM_SIZE_MAX);
  GlobalFreePtr(list);
  const Shorts papers = List<SHORT>("Colour", DC_PAPERS);
  // Three standard papers, the model's papers 300 and 8, the 32 custom sizes and the user size
  // make 38.
  EXPECT_EQ(papers.size(), 3u + 1 + 1 + 32 + 1);
  // The last custom size, 257 + 31 = 288, stands just before the closing 256.
  EXPECT_EQ(papers[papers.size() - 2], 288);

  const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOC5200");
  XpiBytes src(xpi);
  LPPRNINFO info = XpiLoadInfo(src);
  ASSERT_NE(info, nullptr);
  SHORT w = 0, l = 0;
  // Numbering all fifty sizes would reach 306 and give 300 to size 43. The model's index card has
  // to be found here, 762 x 1270.
  GetDimensions("Colour", info, 300, &w, &l);
  EXPECT_EQ(w, 762);
  EXPECT_EQ(l, 1270);
  GetDimensions("Colour", info, 288, &w, &l);
  // Size 31 is 10031 wide, and the integer division cuts it to 1003.
  EXPECT_EQ(w, (10000 + 31) / 10);
  GlobalFreePtr(info);
}

TEST_F(CapabilitiesTest, DimensionsOfPaperNumbers) {
  coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
  const SIZE_INFO sizes[] = {Custom("Card", 12700, 20320)};
  SetCustomSizes("Colour", sizes, 1);
  const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOC5200");
  XpiBytes src(xpi);
  LPPRNINFO info = XpiLoadInfo(src);
  ASSERT_NE(info, nullptr);
  // The column `metric` is the value GetDimensions returns, not an input. The table covers each
  // source of a size in turn: the model's papers, standard papers, stored custom sizes, and the
  // default paper for numbers that none of them knows.
  struct Case {
    const char* printer;
    bool withModel;
    SHORT paper, width, length, metric;
  } cases[] = {
      {"Colour", true, 9, 2162, 3056, 1},      // the fax page, not A4's own size
      {"Colour", true, 8, 2970, 4200, 1},      {"Colour", true, 20, 1048, 2413, 0},
      {"Colour", true, 200, 2162, 3056, 0},    // no paper: the locale's default (Letter)
      {"Colour", true, 256, 2162, 3056, 0},    {"Colour", true, -3, 2162, 3056, 0},
      {"Colour", true, 257, 1270, 2032, 0},    {"Colour", true, 300, 762, 1270, 0},
      {"Colour", true, 301, 2162, 3056, 0},    // no such model paper
      {"Colour", false, 300, 2162, 3056, 0},   // no model: the default paper
      {nullptr, true, 257, 2162, 3056, 0},     // no printer: no custom sizes
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a size left over from the case before cannot pass for an
    // answer.
    SHORT w = 0, l = 0;
    EXPECT_EQ(GetDimensions(c.printer, c.withModel ? info : nullptr, c.paper, &w, &l), c.metric) << c.paper;
    EXPECT_EQ(w, c.width) << c.paper;
    EXPECT_EQ(l, c.length) << c.paper;
  }
  GlobalFreePtr(info);
}

TEST_F(CapabilitiesTest, MarginsFollowTheRowsAndFallBackToAQuarterInch) {
  coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
  const SIZE_INFO card = Custom("Card", 12700, 20320);  // inside the custom row's ranges
  SetCustomSizes("Colour", &card, 1);
  const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOC5200");
  XpiBytes src(xpi);
  LPPRNINFO info = XpiLoadInfo(src);
  ASSERT_NE(info, nullptr);
  // Margins are in dots at the resolution asked for. The A4 row gives 100 at 600 dpi and so 50 at
  // 300 dpi. The fallback is a quarter inch, 600 / 4 = 150.
  struct Case {
    SHORT paper, orientation;
    LONG resolution;
    SHORT first, second;
  } cases[] = {
      {9, 1, 600, 100, 100},   {9, 1, 300, 50, 50},     {20, 1, 600, 150, 150},   // envelope row
      {11, 2, 1200, 200, 200}, {-9, 1, 600, 100, 100},  {3, 1, 600, 150, 150},    // no row: fallback row
      {257, 1, 600, 120, 120}, {256, 1, 600, 150, 150},                            // custom rows by size
      {200, 1, 600, 100, 100},                                                     // no paper: Letter's row
      {9, 4, 600, 150, 150},                                                       // no row for that orientation
  };
  for (const Case& c : cases) {
    // No margin is negative here, so -1 shows up when an element is not written.
    SHORT out[2] = {-1, -1};
    // The second margin is delivered twice, as the return value and in out[1].
    EXPECT_EQ(GetMargins("Colour", info, c.paper, c.orientation, c.resolution, out), c.second) << c.paper;
    EXPECT_EQ(out[0], c.first) << c.paper;
    EXPECT_EQ(out[1], c.second) << c.paper;
  }
  SHORT out[2];
  // Without a model there are no rows, and the quarter inch is used directly.
  EXPECT_EQ(GetMargins("Colour", nullptr, 9, 1, 600, out), 150);
  EXPECT_EQ(out[0], 150);
  // A row without a resolution cannot be scaled and counts as missing.
  info->lpPrinterMargin[0].sResolution = 0;
  // Paper 9 gave 100 at this resolution before row 0 was changed, so 150 shows that the row is now
  // passed over. The change is made in the loaded info and would upset the table above, so this
  // check comes last.
  EXPECT_EQ(GetMargins("Colour", info, 9, 1, 600, out), 150);
  GlobalFreePtr(info);
}

}  // namespace
