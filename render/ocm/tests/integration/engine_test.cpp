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

}  // namespace
