// The adjustment table pipeline: each stage, the order they run in, the
// stage a dialog leaves out, and the tables on image lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "adjust_lut.h"
#include "pixel_lines.h"
#include "sharpen_lines.h"

namespace {

class Pipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAdjustments(a_);
    std::memset(block_, 0xA5, sizeof block_);
  }
  // Builds into the block and checks the work table ends equal to it.
  void Build(int imageClass, int excluded = kStageNone) {
    BuildAdjustLut(a_, imageClass, excluded, work_, block_);
    ASSERT_EQ(std::memcmp(work_, block_, 1024), 0);
  }
  BYTE At(int table, int i) const { return block_[256 * table + i]; }
  bool TableIsIdentity(int table) const {
    for (int i = 0; i < 256; ++i)
      if (At(table, i) != i) return false;
    return true;
  }
  AdjustSettings a_;
  BYTE work_[1024];
  BYTE block_[1024];
};

TEST_F(Pipeline, DefaultsGiveIdentityInEveryClass) {
  for (int c : {kClassColor, kClassGray, kClassBlackWhite}) {
    Build(c);
    for (int t = 0; t < 4; ++t) EXPECT_TRUE(TableIsIdentity(t)) << "class " << c << " table " << t;
  }
}

TEST_F(Pipeline, BrightnessAddsItsOffsetByClass) {
  a_.brightness = 10;
  const struct { int imageClass, offset; } cases[] = {{kClassColor, 19}, {kClassGray, 19}, {kClassBlackWhite, 4}};
  for (const auto& c : cases) {
    Build(c.imageClass);
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(At(t, 0), c.offset);
      EXPECT_EQ(At(t, 100), 100 + c.offset);
      EXPECT_EQ(At(t, 252), 255);  // clamped
    }
  }
  a_.brightness = -10;
  Build(kClassGray);
  EXPECT_EQ(At(0, 10), 0);
  EXPECT_EQ(At(0, 100), 80);  // trunc(100 - 19.2)
}

TEST_F(Pipeline, ContrastFactorsAtTheEnds) {
  a_.contrast = 100;  // k = 4
  Build(kClassGray);
  EXPECT_EQ(At(0, 96), 0);
  EXPECT_EQ(At(0, 128), 128);
  EXPECT_NEAR(At(0, 140), 176, 1);  // within one unit of (140 - 128) x 4 + 128
  EXPECT_EQ(At(0, 160), 255);
  a_.contrast = -100;  // k = 0.25
  Build(kClassGray);
  EXPECT_EQ(At(0, 0), 96);
  EXPECT_EQ(At(0, 255), 159);  // trunc(127 x 0.25 + 128)
}

TEST_F(Pipeline, LevelsMasterRisesInSteps) {
  a_.masterGray.inBlack = 100;
  a_.masterGray.inWhite = 110;
  Build(kClassGray);
  for (int i = 0; i <= 100; ++i) ASSERT_EQ(At(0, i), 0) << i;
  for (int i = 110; i < 256; ++i) ASSERT_EQ(At(0, i), 255) << i;
  for (int i = 101; i < 110; ++i) {
    const int step = At(0, i) - At(0, i - 1);
    EXPECT_TRUE(step == 25 || step == 26) << i;
  }
  // The master of the other class is not used; slot 0 took the gray set.
  EXPECT_EQ(a_.levels[0].inBlack, 100);
  Build(kClassColor);
  EXPECT_TRUE(TableIsIdentity(0));
}

TEST_F(Pipeline, LevelsChannelSlotsApplyWithANeutralMaster) {
  a_.levels[2].outWhite = 200;  // green only
  Build(kClassColor);
  EXPECT_TRUE(TableIsIdentity(0));
  EXPECT_EQ(At(1, 255), 200);
  EXPECT_EQ(At(1, 0), 0);
  EXPECT_TRUE(TableIsIdentity(2));
  // Channel slots are a colour matter only.
  Build(kClassGray);
  EXPECT_TRUE(TableIsIdentity(1));
}

TEST_F(Pipeline, LevelsGammaPercentIsTheInverseExponent) {
  a_.masterGray.gammaPercent = 200;  // exponent 0.5
  Build(kClassGray);
  const double expected = std::trunc(255 * std::pow(64 / 255.0, 0.5) + 0.5);
  EXPECT_NEAR(At(0, 64), expected, 1);
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(0, 255), 255);
}

TEST_F(Pipeline, BalanceMidtonesChangeOnlyTheirChannel) {
  a_.balanceCyanRed[1] = -30;  // gamma 1 / 0.73
  Build(kClassColor);
  EXPECT_NEAR(a_.balance[0].gamma, 1 / 0.73, 1e-5);
  const double expected = std::trunc(255 * std::pow(128 / 255.0, 1 / 0.73) + 0.5);
  EXPECT_NEAR(At(0, 128), expected, 1);
  EXPECT_LT(At(0, 128), 128);
  EXPECT_TRUE(TableIsIdentity(1));
  EXPECT_TRUE(TableIsIdentity(2));
  // The gray class has no balance stage.
  Build(kClassGray);
  EXPECT_TRUE(TableIsIdentity(0));
}

TEST_F(Pipeline, BalanceShadowLimits) {
  const struct { int value, inBlack, outBlack; } cases[] = {{100, 0, 254}, {-100, 254, 0}, {20, 0, 51}, {-20, 51, 0}};
  for (const auto& c : cases) {
    ResetAdjustments(a_);
    const int values[3] = {c.value, 0, 0};
    SetBalanceLevels(a_, values, 0);
    EXPECT_EQ(a_.balance[0].inBlack, c.inBlack) << c.value;
    EXPECT_EQ(a_.balance[0].outBlack, c.outBlack) << c.value;
  }
  // Highlights move the whites the same way.
  ResetAdjustments(a_);
  a_.balanceTone = 2;
  const int values[3] = {0, 0, 100};
  SetBalanceLevels(a_, values, 2);
  EXPECT_EQ(a_.balance[2].inWhite, 1);
  EXPECT_EQ(a_.balance[2].outWhite, 255);
}

TEST_F(Pipeline, CurveHandlePulledAlongAnEdge) {
  const CurveRect& g = a_.graphRect;
  // The last handle moved left along the top edge (still right of the
  // fourth): 255 from its X on.
  a_.live[0].x[6] = g.left + 220;
  a_.live[0].y[6] = g.top + 1;
  Build(kClassGray);
  const int x4 = (a_.live[0].x[6] - g.left) * 256 / (g.right - g.left - 1);
  for (int i = x4; i < 256; ++i) ASSERT_EQ(At(0, i), 255) << i;
  // Along the bottom edge: 0 from its X on.
  a_.live[0].y[6] = g.bottom;
  Build(kClassGray);
  for (int i = x4; i < 256; ++i) ASSERT_EQ(At(0, i), 0) << i;
}

TEST_F(Pipeline, StraightKindDrawsSegmentsWhereTheSplineBends) {
  a_.live[0].y[4] = a_.graphRect.bottom - 40;  // middle handle pulled down
  a_.curveKind = 0;
  Build(kClassGray);
  std::vector<BYTE> smooth(block_, block_ + 256);
  a_.curveKind = 1;
  Build(kClassGray);
  // Straight: the points between handles lie on the chords.
  const CurveRect& g = a_.graphRect;
  int xs[5], ys[5];
  for (int k = 0; k < 5; ++k) {
    xs[k] = (a_.live[0].x[2 + k] - g.left) * 256 / (g.right - g.left - 1);
    ys[k] = (g.bottom - a_.live[0].y[2 + k]) * 256 / (g.bottom - g.top - 1);
  }
  for (int k = 0; k < 4; ++k) {
    const float m = static_cast<float>(ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
    for (int i = xs[k]; i < xs[k + 1] && i < 256; ++i) {
      const double v = std::trunc(i * static_cast<double>(m) + (ys[k] - xs[k] * static_cast<double>(m)));
      EXPECT_EQ(At(0, i), v < 0 ? 0 : v > 255 ? 255 : v) << i;
    }
  }
  EXPECT_NE(std::memcmp(smooth.data(), block_, 256), 0);
}

TEST_F(Pipeline, ColourCurvesComposeTheChannelAfterTheComposite) {
  a_.live[1].y[6] = a_.graphRect.bottom;  // red curve drops to 0 at its end
  a_.live[1].x[6] = a_.graphRect.left + (a_.graphRect.right - a_.graphRect.left) * 3 / 4;
  Build(kClassColor);
  EXPECT_EQ(At(0, 255), 0);
  EXPECT_TRUE(TableIsIdentity(1));
  EXPECT_EQ(CurveDisplayTables()[1][255], 0);
}

TEST_F(Pipeline, GammaKindPlacesTheHandles) {
  a_.curveKind = 3;
  a_.livePercent[0] = 50;  // gamma 0.55: a brightening curve
  Build(kClassGray);
  EXPECT_EQ(a_.live[0].y[2], a_.graphRect.bottom);
  EXPECT_GT(At(0, 128), 140);
  EXPECT_EQ(At(0, 0), 0);
}

TEST_F(Pipeline, ExcludedStageIsLeftOut) {
  a_.brightness = 50;
  a_.masterGray.outWhite = 128;
  Build(kClassGray, kStageBrightContrast);
  EXPECT_EQ(At(0, 255), 128);
  EXPECT_EQ(At(0, 0), 0);
  Build(kClassGray, kStageLevels);
  EXPECT_EQ(At(0, 0), 96);
  Build(kClassGray);
  EXPECT_EQ(At(0, 255), 128);
  EXPECT_GT(At(0, 0), 0);
}

TEST_F(Pipeline, TheFourthTableKeepsWhatTheBlockHeldPastTheTableStages) {
  // Brightness/contrast writes all four; levels and curves only three.
  a_.masterGray.outWhite = 128;
  Build(kClassGray, kStageBrightContrast);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(At(3, i), 0xA5) << i;
  Build(kClassGray);
  EXPECT_TRUE(TableIsIdentity(3));
}

TEST(AdjustLines, ColourLineTakesTablesThenHue) {
  AdjustTables t;
  IdentityTables(t);
  for (int i = 0; i < 256; ++i) t.lut[kClassColor][256 + i] = static_cast<BYTE>(255 - i);  // green inverted
  AdjustSettings a;
  std::vector<BYTE> line = {10, 20, 30, 200, 100, 50};
  AdjustColorLine(line.data(), 2, t, a);
  EXPECT_EQ(line, (std::vector<BYTE>{10, 235, 30, 200, 155, 50}));

  // Hue -1 is passed as 359, -180 and 180 as 180.
  IdentityTables(t);
  const struct {
    int hue;
    WORD passed;
  } cases[] = {{-1, 359}, {-180, 180}, {180, 180}, {90, 90}};
  for (const auto& c : cases) {
    a.hue[0] = c.hue;
    std::vector<BYTE> got = {200, 100, 50, 10, 200, 90};
    std::vector<BYTE> expected = got;
    AdjustColorLine(got.data(), 2, t, a);
    AdjustHueSatLight(expected.data(), 6, 1, c.passed, 100, 100, 0);
    EXPECT_EQ(got, expected) << c.hue;
  }
}

TEST(AdjustLines, PreviewTablesFollowTheDisplayOrder) {
  BYTE block[1024];
  for (int i = 0; i < 1024; ++i) block[i] = static_cast<BYTE>(i % 256);
  for (int i = 0; i < 256; ++i) block[i] = 0;  // red to 0
  AdjustSettings a;
  // Two pixels of blue, green, red, rows padded to 8 bytes.
  std::vector<BYTE> image = {1, 2, 3, 4, 5, 6, 9, 9, 7, 8, 9, 10, 11, 12, 9, 9};
  AdjustPreviewImage(image.data(), 2, 2, true, block, a, 0);
  EXPECT_EQ(image, (std::vector<BYTE>{1, 2, 0, 4, 5, 0, 9, 9, 7, 8, 0, 10, 11, 0, 9, 9}));
}

// The whole-image filter of `sharp` over `height` lines of `pixels` pixels
// (3-byte ones in colour), `lineBytes` apart, with the first and last
// lines repeated as context.
std::vector<BYTE> WholeImageFilter(const std::vector<BYTE>& image, unsigned pixels, unsigned height,
                                   unsigned lineBytes, bool color, int sharp) {
  std::vector<BYTE> padded;
  padded.insert(padded.end(), image.begin(), image.begin() + lineBytes);
  padded.insert(padded.end(), image.begin(), image.end());
  padded.insert(padded.end(), image.end() - lineBytes, image.end());
  std::vector<BYTE> expected = image;
  const WORD lines = static_cast<WORD>(height + 2), width = static_cast<WORD>(pixels),
             stride = static_cast<WORD>(lineBytes);
  for (unsigned c = 0; c < (color ? 3u : 1u); ++c) {
    BYTE* d = expected.data() + c;
    const BYTE* s = padded.data() + c;
    switch (sharp) {
      case 1: color ? SharpenLowRgb(d, s, lines, width, stride) : SharpenLowGray(d, s, lines, width); break;
      case 2: color ? SharpenMidRgb(d, s, lines, width, stride) : SharpenMidGray(d, s, lines, width); break;
      case 3: color ? SharpenHighRgb(d, s, lines, width, stride) : SharpenHighGray(d, s, lines, width); break;
      case -1: color ? SmoothLowRgb(d, s, lines, width, stride) : SmoothLowGray(d, s, lines, width); break;
      default: color ? SmoothHighRgb(d, s, lines, width, stride) : SmoothHighGray(d, s, lines, width); break;
    }
  }
  return expected;
}

TEST(SharpenLines, BlocksAndPartsGiveTheWholeImageFilter) {
  // An image filtered in uneven blocks, each split into parts filtered at
  // once, in place and into lines apart, equals the image filtered whole
  // with the first and last lines repeated as context. Wide lines make the
  // filter work in chunks of a few lines within each part; colour lines
  // have padding past their pixels, which stays.
  struct Case {
    unsigned pixels;
    bool color;
    unsigned lineBytes;
  } cases[] = {{37, false, 37}, {20000, false, 20000}, {3, false, 3}, {29, true, 29 * 3 + 2}, {7000, true, 21000}};
  for (const Case& k : cases) {
    const unsigned height = 23, width = k.lineBytes;
    std::vector<BYTE> image(width * height);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>((i * 37) ^ (i >> 3));
    for (int sharp : {1, 2, 3, -1, -2}) {
      const std::vector<BYTE> expected = WholeImageFilter(image, k.pixels, height, width, k.color, sharp);
      for (const unsigned parts : {1u, 2u, 4u, 7u}) {
        SCOPED_TRACE("sharp " + std::to_string(sharp) + ", " + std::to_string(k.pixels) + " pixels" +
                     (k.color ? " colour, " : ", ") + std::to_string(parts) + " parts");
        std::vector<BYTE> got = image, apart(image.size(), 0xEE);
        LineSharpener s(sharp, k.pixels, k.color, width), t(sharp, k.pixels, k.color, width);
        ASSERT_TRUE(s.Active());
        const unsigned blocks[] = {1, 5, 2, 9, 6};
        unsigned at = 0;
        for (unsigned n : blocks) {
          const BYTE* below = at + n < height ? image.data() + (at + n) * width : nullptr;
          s.Filter(got.data() + at * width, n, below, parts);
          t.FilterApart(image.data() + at * width, n, apart.data() + at * width, at == 0, at + n == height, parts);
          at += n;
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(apart, expected);
      }
    }
  }
  EXPECT_FALSE(LineSharpener(0, 10, false, 10).Active());
  EXPECT_FALSE(LineSharpener(7, 10, false, 10).Active());
}

}  // namespace
