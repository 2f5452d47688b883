// The engines' own checks: halftone files and encoders refuse what does
// not fit instead of reading or writing past it.
#include "halftone_format.h"
#include "ocm_test_support.h"
#include "win/module.h"

namespace {

TEST(HalftoneFiles, DamagedFilesAreRefused) {
  const std::vector<BYTE> good = eng::SerializeHalftones({eng::BayerScreen(0, 3), eng::DotScreen(4, 12, true, 0, 0)});
  std::vector<eng::Screen> screens;
  ASSERT_TRUE(eng::ParseHalftones(good.data(), good.size(), screens));
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1].width, 12);
  auto damaged = [&](size_t at, BYTE value) {
    std::vector<BYTE> copy = good;
    copy[at] = value;
    return copy;
  };
  const std::vector<std::vector<BYTE>> bad = {
      {},
      std::vector<BYTE>(good.begin(), good.end() - 1),  // cut short
      damaged(0, 'x'),                                  // magic
      damaged(4, 2),                                    // version
      damaged(6, 0),                                    // no screens
      damaged(6, 17),                                   // too many
      damaged(8, 9),                                    // screen id
      damaged(10, 0),                                   // width 0
      damaged(11, 0xFF),                                // width past the data
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(eng::ParseHalftones(bad[i].data(), bad[i].size(), screens)) << i;
  EXPECT_TRUE(screens.empty());
}

TEST(HalftoneFiles, ScreensSpreadEveryInkAmount) {
  for (const eng::Screen& screen : {eng::BayerScreen(0, 4), eng::DotScreen(1, 12, false, 0, 0)}) {
    const size_t cells = screen.thresholds.size();
    for (int ink : {0, 64, 128, 255}) {
      size_t set = 0;
      for (BYTE t : screen.thresholds) set += ink > t;
      EXPECT_NEAR(static_cast<double>(set), ink * cells / 255.0, 1.0) << ink;
    }
  }
}

class EngineCalls : public ocmtest::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    engine = LoadLibraryA("prnengine.dll");
    ASSERT_NE(engine, nullptr);
  }
  void TearDown() override {
    FreeLibrary(engine);
    ModuleTest::TearDown();
  }
  template <class Fn>
  Fn Ordinal(WORD n) {
    return reinterpret_cast<Fn>(GetProcAddress(engine, MAKEINTRESOURCE(n)));
  }
  HMODULE engine = nullptr;
};

int Refuse(void*, BYTE** block, DWORD* size) {
  *block = nullptr;
  *size = 0;
  return -1;
}

TEST_F(EngineCalls, EncodersKeepToTheirWidthAndHandles) {
  auto create = Ordinal<EngEncoderNewFn>(21);
  auto begin = Ordinal<EngEncoderBeginFn>(23);
  auto rows = Ordinal<EngEncoderRowsFn>(22);
  auto end = Ordinal<EngEncoderEndFn>(24);
  auto release = Ordinal<EngEncoderFreeFn>(20);
  const DWORD encoder = create(64, 0, Refuse, nullptr);
  ASSERT_NE(encoder, 0u);
  const DWORD wider[2] = {96, 8}, fits[2] = {64, 8};
  EXPECT_NE(begin(encoder, wider, 128), 0);      // wider than it was made for
  EXPECT_NE(rows(encoder, nullptr, 0, 1), 0);    // no band begun
  ASSERT_EQ(begin(encoder, fits, 128), 0);
  EXPECT_NE(rows(encoder, nullptr, 0, 9), 0);    // more rows than the band has
  EXPECT_EQ(rows(encoder, nullptr, 0, 8), 0);
  EXPECT_EQ(end(encoder), ENG_ERROR_ENCODE);     // its owner gave it no room
  EXPECT_EQ(release(encoder), 0);
  EXPECT_NE(release(encoder), 0);                // a freed handle is refused
  EXPECT_NE(Ordinal<EngHalftoneFreeFn>(16)(encoder), 0);
}

TEST_F(EngineCalls, MissingResourcesAndFiles) {
  const DWORD set = Ordinal<EngHalftoneNewFn>(15)();
  ASSERT_NE(set, 0u);
  EngFormatDesc gray{};
  const DWORD map[2] = {0, 1};
  const EngSource missing{ENG_SOURCE_RESOURCE, nullptr, "Halftones", 999, nullptr};
  const EngSource noFile{ENG_SOURCE_FILE, nullptr, nullptr, 0, "C:\\none.hts"};
  const EngSource present{ENG_SOURCE_RESOURCE, nullptr, "HALFTONES", 103, nullptr};
  auto load = Ordinal<EngHalftoneLoadFn>(17);
  EXPECT_EQ(load(set, &missing, &gray, 1, map), ENG_ERROR_NOT_FOUND);
  EXPECT_EQ(load(set, &noFile, &gray, 1, map), ENG_ERROR_NOT_FOUND);
  EXPECT_EQ(load(set, &present, &gray, 1, map), 0);
  EXPECT_EQ(Ordinal<EngHalftoneFreeFn>(16)(set), 0);
}

// Screening against the plain rule, pixel by pixel: a pixel takes a dot
// where its ink exceeds the threshold of its screen cell (the screens
// repeat from the page's origin); rows of no ink take none. Screens narrower
// than a byte and of odd sizes, rows of any width and origins on either
// side of the page's corner.
class Screening : public EngineCalls {
 protected:
  void SetUp() override {
    EngineCalls::SetUp();
    screens = {eng::BayerScreen(0, 2), eng::DotScreen(1, 5, false, 0, 0), eng::DotScreen(2, 12, true, 1, 2),
               eng::BayerScreen(3, 1), eng::DotScreen(4, 7, true, 0, 0)};
    const std::vector<BYTE> file = eng::SerializeHalftones(screens);
    PutFile("C:\\SCREENS.HTS", std::string(file.begin(), file.end()));
  }
  // A set of the gray screen, or of the four colour ones.
  DWORD Load(int planes) {
    const DWORD set = Ordinal<EngHalftoneNewFn>(15)();
    const EngSource source{ENG_SOURCE_FILE, nullptr, nullptr, 0, "C:\\SCREENS.HTS"};
    EngFormatDesc format{};
    const DWORD gray[2] = {0, 0}, colour[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    EXPECT_EQ(Ordinal<EngHalftoneLoadFn>(17)(set, &source, &format, planes, planes == 1 ? gray : colour), 0);
    return set;
  }
  const eng::Screen& ScreenOf(int planes, int p) const { return screens[planes == 1 ? 0 : 1 + p]; }
  static bool Dot(const eng::Screen& s, long long x, long long y, BYTE ink) {
    const long long w = s.width, h = s.height;
    return ink > s.thresholds[static_cast<size_t>(((y % h + h) % h) * w + (x % w + w) % w)];
  }
  std::vector<eng::Screen> screens;
};

struct ScreenCase {
  int width, rows;
  LONG originX, originY;
};

const ScreenCase kScreenCases[] = {{1, 3, 0, 0}, {7, 2, 3, 1}, {8, 4, -5, -9}, {9, 3, 12, 7},
                                   {63, 5, 1000001, 3}, {64, 2, -13, 200}, {77, 6, 5, -1}, {41, 300, 3, -7}};

TEST_F(Screening, ImagesTakeADotWhereTheirInkPassesTheThreshold) {
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<BYTE>(seed >> 16); };
  for (int planes : {1, 4}) {
    const DWORD set = Load(planes);
    for (const ScreenCase& c : kScreenCases) {
      const int bpp = planes == 1 ? 1 : 4;
      std::vector<BYTE> inks(static_cast<size_t>(c.width) * c.rows * bpp);
      // Runs of no ink between inked pixels, and whole rows without any.
      for (size_t i = 0; i < inks.size(); ++i) inks[i] = (i / bpp / 5) % 3 == 0 || i / bpp / c.width == 1 ? 0 : next();
      const EngImage source{planes == 1 ? static_cast<DWORD>(OCM_COLOR_GRAY8) : static_cast<DWORD>(OCM_COLOR_CMYK32),
                            c.width, c.rows, static_cast<DWORD>(bpp * 8), c.width * bpp, inks.data()};
      const LONG stride = (c.width + 31) / 32 * 4;
      std::vector<BYTE> bits[4];
      EngHalftoneJob job{};
      job.source = &source;
      job.originX = c.originX;
      job.originY = c.originY;
      for (int p = 0; p < planes; ++p) {
        bits[p].assign(static_cast<size_t>(stride) * c.rows, 0xA5);
        job.planes[p] = EngImage{OCM_COLOR_GRAY1, c.width, c.rows, 1, stride, bits[p].data()};
      }
      BYTE format = static_cast<BYTE>(source.format & 0xFF);
      ASSERT_EQ(Ordinal<EngHalftoneObjectFn>(18)(set, 0, &format, reinterpret_cast<ULONG_PTR>(&job)), 0);
      for (int p = 0; p < planes; ++p) {
        DWORD inked = 0;
        for (int y = 0; y < c.rows; ++y)
          for (int byte = 0; byte < (c.width + 7) / 8; ++byte) {
            BYTE expected = 0;
            for (int bit = 0; bit < 8 && byte * 8 + bit < c.width; ++bit) {
              const int x = byte * 8 + bit;
              if (Dot(ScreenOf(planes, p), c.originX + x, c.originY + y, inks[(static_cast<size_t>(y) * c.width + x) * bpp + p]))
                expected |= static_cast<BYTE>(0x80 >> bit);
            }
            inked += expected != 0;
            ASSERT_EQ(bits[p][static_cast<size_t>(y) * stride + byte], expected)
                << planes << " plane(s), width " << c.width << ", plane " << p << ", row " << y << ", byte " << byte;
          }
        EXPECT_EQ(job.inkBytes[p], inked) << planes << " plane(s), width " << c.width << ", plane " << p;
      }
    }
    Ordinal<EngHalftoneFreeFn>(16)(set);
  }
}

TEST_F(Screening, FlatInksTakeTheSameDotsAsImagesOfThem) {
  for (int planes : {1, 4}) {
    const DWORD set = Load(planes);
    for (const ScreenCase& c : kScreenCases)
      for (ULONG_PTR level : {0u, 1u, 128u, 255u}) {
        const ULONG_PTR ink = planes == 1 ? level : level * 0x01010101u;
        const LONG stride = (c.width + 31) / 32 * 4;
        std::vector<BYTE> bits[4];
        EngHalftoneJob job{};
        job.originX = c.originX;
        job.originY = c.originY;
        for (int p = 0; p < planes; ++p) {
          bits[p].assign(static_cast<size_t>(stride) * c.rows, 0xA5);
          job.planes[p] = EngImage{OCM_COLOR_GRAY1, c.width, c.rows, 1, stride, bits[p].data()};
        }
        ASSERT_EQ(Ordinal<EngHalftoneValueFn>(19)(set, 0, ink, reinterpret_cast<ULONG_PTR>(&job)), 0);
        for (int p = 0; p < planes; ++p) {
          DWORD inked = 0;
          for (int y = 0; y < c.rows; ++y) {
            for (int x = 0; x < c.width; ++x) {
              const bool dot = (bits[p][static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
              ASSERT_EQ(dot, Dot(ScreenOf(planes, p), c.originX + x, c.originY + y, static_cast<BYTE>(level)))
                  << planes << " plane(s), width " << c.width << ", level " << level << ", pixel " << x << "," << y;
            }
            for (int byte = 0; byte < (c.width + 7) / 8; ++byte) inked += bits[p][static_cast<size_t>(y) * stride + byte] != 0;
          }
          EXPECT_EQ(job.inkBytes[p], inked) << planes << " plane(s), width " << c.width << ", level " << level;
        }
      }
    Ordinal<EngHalftoneFreeFn>(16)(set);
  }
}

}  // namespace
