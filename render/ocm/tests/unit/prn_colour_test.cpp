// ocmprn's colour: job values, tone tables, halftone screens and colour
// worlds with their fall-backs, and the conversions.
#include <lcms2.h>

#include "colour_links.h"
#include "halftone_format.h"
#include "ocm_test_support.h"
#include "tone.h"
#include "ui16/ocm_data.h"

namespace {

class PrnColour : public ocmtest::ModuleTest {
 protected:
  void Start(const std::string& args = "x") {
    ASSERT_TRUE(driver.Load("ocmprn.dll"));
    ASSERT_EQ(driver.Initialize(args), IMO_OK);
  }
  DWORD Convert(DWORD rgb, BYTE flags = 0, DWORD target = OCM_COLOR_CMYK4) {
    DWORD result = 0xDEADBEEF;
    EXPECT_EQ(driver.slots().ColorConvert(driver.context(), target, &flags, 0, &rgb, &result), IMO_OK);
    lastFlags = flags;
    return result;
  }
  DWORD Resolution() {
    BYTE input[56] = {};
    ImoDeviceInfo info;
    DWORD size = sizeof info;
    EXPECT_EQ(driver.slots().GetInfo(driver.context(), IMO_INFO_DEVICE, 56, input, &size, &info), IMO_OK);
    return info.xdpi;
  }
  imo::ModuleDriver driver;
  BYTE lastFlags = 0;
};

TEST(ToneTables, IdentityAndLighterSecondSet) {
  ocm::ToneSet first, second, floor;
  ocm::BuildToneSets(0, 0, first, second);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(first.red[i], 74 * i);
    EXPECT_EQ(first.green[i], 155 * i);
    EXPECT_EQ(first.blue[i], 27 * i);
  }
  EXPECT_EQ(ocm::GrayInk(first, 0, 0, 0), 255);
  EXPECT_EQ(ocm::GrayInk(first, 255, 255, 255), 0);
  ocm::BuildToneSets(0, -40, first, second);
  ocm::BuildToneSet(0, -50, floor);  // -65 is not taken: -50 is the floor
  EXPECT_EQ(0, std::memcmp(&second, &floor, sizeof floor));
}

TEST_F(PrnColour, BuiltinConversionWithoutColourManagement) {
  PutFile("C:\\OCM\\prn.ini", "[default]\r\ncmm=0\r\n");
  Start("x,C:\\OCM\\prn.ini");
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  EXPECT_EQ(Convert(0x000000), 0xFF000000u);
  EXPECT_EQ(Convert(0xFFFFFF), 0u);
  EXPECT_EQ(Convert(0xFF0000), 0x00FFFF00u);  // red: magenta and yellow
  EXPECT_EQ(Convert(0x808080), 0x7F000000u);  // gray on black alone
  EXPECT_EQ(Convert(0x102030, 2), 0xCF001020u);  // full black generation
  EXPECT_EQ(lastFlags, 6);  // graphics flags take both bits
  // Gray target: one ink byte; flag bit 4 picks the darker tone set (text).
  BYTE flags = 0x10;
  DWORD rgb = 0x808080;
  BYTE gray = 0;
  ASSERT_EQ(driver.slots().ColorConvert(driver.context(), OCM_COLOR_GRAY1, &flags, 0, &rgb, &gray), IMO_OK);
  EXPECT_EQ(flags, 0x1F);
  EXPECT_GT(gray, 128);
}

TEST_F(PrnColour, BuiltinWorldsConvertColoursButNeverBlackAndWhite) {
  Start();
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  EXPECT_EQ(Convert(0x000000, 1), 0xFF000000u);
  EXPECT_EQ(Convert(0xFFFFFF, 1), 0u);
  const DWORD red = Convert(0xFF0000, 0);
  EXPECT_LT(red & 0xFF, 0x20u);            // little cyan
  EXPECT_GT((red >> 8) & 0xFF, 0xE0u);     // much magenta
  EXPECT_GT((red >> 16) & 0xFF, 0xE0u);    // much yellow
  const DWORD gray = Convert(0x808080, 1);  // text keeps black (world 120)
  EXPECT_EQ(gray & 0xFFFFFF, 0u);
  EXPECT_FALSE(driver.HasMessage("colorworld"));
}

TEST_F(PrnColour, ImagesToCmykAndGray) {
  Start();
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  std::vector<BYTE> bgr = {0, 0, 0, 255, 255, 255, 0, 0, 255, 128, 128, 128};  // black, white, red, gray
  std::vector<BYTE> out(16, 0xAA);
  EngImage source{OCM_COLOR_BGR24, 4, 1, 24, 12, bgr.data()};
  EngImage target{OCM_COLOR_CMYK32, 4, 1, 32, 16, out.data()};
  ASSERT_EQ(driver.slots().ColorConvertImage(driver.context(), 0, &source, &target), IMO_OK);
  EXPECT_GT(out[3], 0xF0);  // black: black ink
  EXPECT_LT(out[4] + out[5] + out[6] + out[7], 8);
  std::vector<BYTE> gray(4);
  EngImage grayTarget{OCM_COLOR_GRAY8, 4, 1, 8, 4, gray.data()};
  ASSERT_EQ(driver.slots().ColorConvertImage(driver.context(), 0, &source, &grayTarget), IMO_OK);
  EXPECT_EQ(gray[0], 255);
  EXPECT_EQ(gray[1], 0);
  EngImage tooSmall{OCM_COLOR_CMYK32, 4, 1, 32, 15, out.data()};
  EXPECT_EQ(driver.slots().ColorConvertImage(driver.context(), 0, &source, &tooSmall), IMO_ERROR_COLOR);
}

TEST_F(PrnColour, SourceFormat3IsCopiedToColourTargetsButGrayedForGrayTargets) {
  Start();
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  std::vector<BYTE> pixels = {0, 0, 0, 0x11, 255, 255, 255, 0x22};  // black, white; 4 bytes a pixel
  EngImage source{3, 2, 1, 32, 8, pixels.data()};
  std::vector<BYTE> copied(8, 0xAA);
  EngImage colourTarget{OCM_COLOR_CMYK32, 2, 1, 32, 8, copied.data()};
  ASSERT_EQ(driver.slots().ColorConvertImage(driver.context(), 0, &source, &colourTarget), IMO_OK);
  EXPECT_EQ(copied, pixels);
  std::vector<BYTE> gray(2, 0xAA);
  EngImage grayTarget{OCM_COLOR_GRAY8, 2, 1, 8, 2, gray.data()};
  ASSERT_EQ(driver.slots().ColorConvertImage(driver.context(), 0, &source, &grayTarget), IMO_OK);
  EXPECT_EQ(gray[0], 255);  // black pixel: full ink, not its first byte copied
  EXPECT_EQ(gray[1], 0);
}

TEST_F(PrnColour, GrayImagesTakeEachPixelsInkWhateverRunsOfPaperSurroundIt) {
  Start();
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  // Runs of white of every length up to 19 and longer ones between other
  // pixels, in rows of three and four bytes a pixel (the fourth byte is no
  // colour).
  const BYTE others[][3] = {{0, 0, 0}, {128, 128, 128}, {255, 255, 254}, {10, 200, 30}};
  for (int bytes : {3, 4}) {
    std::vector<BYTE> row;
    for (int run = 0; run < 72; run += run < 20 ? 1 : 7) {
      for (int i = 0; i < run; ++i) row.insert(row.end(), {255, 255, 255, 0x5A}), row.resize(row.size() - (4 - bytes));
      const BYTE* o = others[run % 4];
      row.insert(row.end(), {o[0], o[1], o[2], 0xFF});
      row.resize(row.size() - (4 - bytes));
    }
    const LONG width = static_cast<LONG>(row.size()) / bytes;
    const DWORD format = bytes == 3 ? OCM_COLOR_BGR24 : 3;
    EngImage source{format, width, 1, static_cast<DWORD>(bytes * 8), width * bytes, row.data()};
    std::vector<BYTE> gray(static_cast<size_t>(width), 0xAA);
    EngImage target{OCM_COLOR_GRAY8, width, 1, 8, width, gray.data()};
    ASSERT_EQ(driver.slots().ColorConvertImage(driver.context(), 0, &source, &target), IMO_OK);
    for (LONG x = 0; x < width; ++x) {
      EngImage one{format, 1, 1, static_cast<DWORD>(bytes * 8), bytes, row.data() + x * bytes};
      BYTE alone = 0xAA;
      EngImage oneTarget{OCM_COLOR_GRAY8, 1, 1, 8, 1, &alone};
      ASSERT_EQ(driver.slots().ColorConvertImage(driver.context(), 0, &one, &oneTarget), IMO_OK);
      ASSERT_EQ(gray[static_cast<size_t>(x)], alone) << bytes << " bytes a pixel, pixel " << x;
    }
  }
}

TEST_F(PrnColour, JobDataOf918BytesOrMore) {
  Start();
  ui16::ocm_data data = ocmtest::JobData();
  data.sXResolution = 300;  // the 300-dpi screen is carried
  data.dwImageOption[0] = 7;  // an intent the device does not have
  ASSERT_EQ(driver.DocBegin(false, 1, &data, sizeof data), IMO_OK);  // the whole 4122 bytes
  EXPECT_EQ(Resolution(), 300u);
  EXPECT_TRUE(driver.HasMessage("Invalid intent given for image; sIntent: 7"));
  EXPECT_FALSE(driver.HasMessage("Could not load halftone"));

  imo::ModuleDriver second;
  ASSERT_TRUE(ocmtest::Ready(second, "ocmprn"));
  ASSERT_EQ(second.DocBegin(false, 1, &data, 917), IMO_OK);  // too short: ignored
  EXPECT_TRUE(second.HasMessage("OEM data ignored, missing or invalid size; uSize: 917 (vs. 918)"));
}

TEST_F(PrnColour, HalftoneFileAndFallBack) {
  Start();
  ui16::ocm_data data = ocmtest::JobData();
  data.sScreen = 1;
  std::strcpy(data.screen_name, "C:\\HT\\broken.hts");
  PutFile("C:\\HT\\broken.hts", "tHlQ\x01");
  ASSERT_EQ(driver.DocBegin(true, 1, &data, sizeof data), IMO_OK);
  EXPECT_TRUE(driver.HasMessage("Could not load given halftone file, defaulting; pName: C:\\HT\\broken.hts"));

  // A file of the engine's format with all five screens loads.
  std::vector<eng::Screen> screens;
  for (WORD id = 0; id <= 4; ++id) screens.push_back(eng::BayerScreen(id, 2));
  const std::vector<BYTE> bytes = eng::SerializeHalftones(screens);
  PutFile("C:\\HT\\good.hts", std::string(bytes.begin(), bytes.end()));
  std::strcpy(data.screen_name, "C:\\HT\\good.hts");
  imo::ModuleDriver second;
  ASSERT_TRUE(ocmtest::Ready(second, "ocmprn"));
  ASSERT_EQ(second.DocBegin(true, 1, &data, sizeof data), IMO_OK);
  EXPECT_FALSE(second.HasMessage("halftone"));
  // A flat half ink on the 4x4 screen: exactly half the pixels.
  std::vector<imo::Raster> planes;
  ASSERT_EQ(second.Halftone(std::vector<BYTE>(64, 128), 8, 8, false, planes), IMO_OK);
  int ink = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ink += planes[0].Get(x, y);
  EXPECT_EQ(ink, 32);
}

TEST_F(PrnColour, ColourWorldFilesAndFallBack) {
  const std::vector<BYTE> link = eng::MakeDeviceLink({1.0, 1.0}, "test world");
  ASSERT_FALSE(link.empty());
  PutFile("C:\\CW\\good.cw", std::string(link.begin(), link.end()));
  PutFile("C:\\CW\\good.icc", std::string(link.begin(), link.end()));
  PutFile("C:\\CW\\bad.CW", "not a colour world");
  PutFile("C:\\CW\\bad.icc", "not a profile");
  struct Case {
    const char* profile;
    const char* notice;  // null: none
  } cases[] = {
      {"C:\\CW\\good.cw", nullptr},
      {"C:\\CW\\good.icc", nullptr},
      {"C:\\CW\\bad.CW", "Could not load color world - defaulting to internal profile; pWorld: C:\\CW\\bad.CW"},
      {"C:\\CW\\bad.icc", "Could not build color world for image from profile - defaulting to internal"},
  };
  for (const Case& c : cases) {
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmprn"));
    ui16::ocm_data data = ocmtest::JobData();
    data.sProfile = 2;
    std::strcpy(data.profile_name, c.profile);
    data.dwImageOption[0] = 2;
    data.dwTextOption[0] = 1;
    data.dwGraphicsOption[0] = 3;
    EXPECT_EQ(d.DocBegin(true, 1, &data, sizeof data), IMO_OK) << c.profile;
    if (c.notice) EXPECT_TRUE(d.HasMessage(c.notice)) << c.profile;
    else EXPECT_TRUE(d.messages.empty()) << c.profile << ": " << d.messages[0].text;
    DWORD rgb = 0x00FF00, result = 0;
    BYTE flags = 0;
    EXPECT_EQ(d.slots().ColorConvert(d.context(), OCM_COLOR_CMYK4, &flags, 0, &rgb, &result), IMO_OK);
    EXPECT_GT(result & 0xFF, 0xC0u) << c.profile;  // green: cyan and yellow
  }
}

TEST_F(PrnColour, ContoneFormatsAreHalftonedLikeAnyOther) {
  // The job's format names contone output, but the bands are one-bit
  // planes: the screens are loaded and a half ink gives some pixels.
  for (DWORD format : {0x1u, 0x2u, 0x10u, 0x1000u}) {
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmprn"));
    ui16::ocm_data data = ocmtest::JobData();
    data.dwColorFormat = format;
    ASSERT_EQ(d.DocBegin(false, 1, &data, ui16::kOcmDataPrinterSize), IMO_OK) << format;
    std::vector<imo::Raster> planes;
    ASSERT_EQ(d.Halftone(std::vector<BYTE>(64 * 8, 128), 64, 8, false, planes), IMO_OK) << std::hex << format;
    int ink = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 64; ++x) ink += planes[0].Get(x, y);
    EXPECT_GT(ink, 64) << std::hex << format;
    EXPECT_LT(ink, 64 * 8 - 64) << std::hex << format;
  }
}

TEST_F(PrnColour, OnlyJobDataOfTheRecordsSizesIsReadAsTheRecord) {
  // Job data of another size (a PJL job text, the output module's text
  // form) is not read as the record, however long it is.
  ui16::ocm_data data = ocmtest::JobData();
  std::string text(sizeof data, '\0');
  std::memcpy(text.data(), &data, sizeof data);
  struct Case {
    DWORD size;
    bool read;
  } cases[] = {{918, true}, {4122, true}, {919, false}, {2000, false}, {917, false}};
  for (const Case& c : cases) {
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmprn"));
    ASSERT_EQ(d.DocBegin(false, 1, text.data(), c.size), IMO_OK) << c.size;
    EXPECT_EQ(d.HasMessage("OEM data ignored"), !c.read) << c.size;
  }
}

TEST_F(PrnColour, GrayRampThroughTheScreensDarkensSteadily) {
  Start();
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);  // 1200 dpi: resource 116
  const int width = 256, height = 64;
  std::vector<imo::Raster> planes;
  ASSERT_EQ(driver.Halftone(imo::GrayRamp(width, height), width, height, false, planes), IMO_OK);
  int previous = -1;
  for (int column = 0; column < width; column += 32) {
    int ink = 0;
    for (int y = 0; y < height; ++y)
      for (int x = column; x < column + 32; ++x) ink += planes[0].Get(x, y);
    EXPECT_GE(ink, previous) << column;
    previous = ink;
  }
  EXPECT_GT(previous, 32 * height * 3 / 4);
}

// A gray ramp as a colour job prints it (the built-in world of graphics, the
// screens of each resolution) must look gray: where black leaves the paper
// white, each colour ink must show as much as the others, or the ramp takes
// on the colour whose dots black covers least. Each channel is what a
// picture of the planes shows: red is gone where cyan or black is, and so on.
TEST_F(PrnColour, GrayRampPrintsWithoutAColourCast) {
  for (const int16_t dpi : {300, 600, 1200, 2400}) {
    imo::ModuleDriver d;
    ASSERT_TRUE(d.Load("ocmprn.dll"));
    ASSERT_EQ(d.Initialize("x"), IMO_OK);
    ui16::ocm_data data{};
    data.dwColorFormat = OCM_COLOR_CMYK4;
    data.sXResolution = data.sYResolution = dpi;
    data.dwGraphicsOption[0] = 1;  // the world without preserved black: gray in all four inks
    ASSERT_EQ(d.DocBegin(true, 1, &data, ui16::kOcmDataPrinterSize), IMO_OK);
    const int w = 192, h = 192;  // whole tiles of every screen size
    for (int level = 16; level < 255; level += 16) {
      std::vector<BYTE> bgr(size_t(w) * h * 3, BYTE(level)), ink(size_t(w) * h * 4);
      EngImage source{OCM_COLOR_BGR24, w, h, 24, w * 3, bgr.data()};
      EngImage target{OCM_COLOR_CMYK32, w, h, 32, w * 4, ink.data()};
      ASSERT_EQ(d.slots().ColorConvertImage(d.context(), 2, &source, &target), IMO_OK);
      ASSERT_GT(ink[0], 0) << "the gray is in the colour inks too";
      std::vector<imo::Raster> planes;
      ASSERT_EQ(d.Halftone(std::vector<uint8_t>(ink.begin(), ink.end()), w, h, true, planes), IMO_OK);
      double shown[3] = {};  // red, green and blue taken away by cyan, magenta, yellow or black
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) shown[c] += (planes[c].Get(x, y) || planes[3].Get(x, y)) ? 1 : 0;
      for (double& v : shown) v /= double(w) * h;
      const double spread = std::max({shown[0], shown[1], shown[2]}) - std::min({shown[0], shown[1], shown[2]});
      EXPECT_LT(spread, 0.03) << dpi << " dpi, level " << level << ": red " << shown[0] << " green " << shown[1]
                              << " blue " << shown[2] << " gone";
    }
  }
}

}  // namespace
