// The 3-3-2 palette and the ordered dither.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "dither332.h"

namespace {

TEST(Dither332, BayerMatrixHoldsEveryThresholdOnce) {
  const int firstRow[8] = {0, 32, 8, 40, 2, 34, 10, 42};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(BayerThreshold(0, c), firstRow[c]);
  std::set<int> seen;
  for (unsigned r = 0; r < 8; ++r)
    for (unsigned c = 0; c < 8; ++c) seen.insert(BayerThreshold(r, c));
  // 64 different values with 63 as the highest leave no threshold repeated; a repeat would bias
  // the dither.
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_EQ(*seen.rbegin(), 63);
  // Row and column wrap at 8, so callers can pass image coordinates as they are.
  EXPECT_EQ(BayerThreshold(9, 10), BayerThreshold(1, 2));
}

TEST(Dither332, PaletteLevels) {
  BYTE r, g, b;
  Palette332Entry(0, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  Palette332Entry(255, r, g, b);
  EXPECT_EQ(r & g & b, 255);
  // The index is red x 32 + green x 4 + blue, here 118. Red 3 of 7 is 109.3 and green 5 of 7 is
  // 182.1, both rounded; blue 2 of 3 is 170.
  Palette332Entry(3 * 32 + 5 * 4 + 2, r, g, b);
  EXPECT_EQ(r, 109);
  EXPECT_EQ(g, 182);
  EXPECT_EQ(b, 170);
}

TEST(Dither332, WhiteBlackAndMidGray) {
  for (unsigned row = 0; row < 8; ++row)
    for (unsigned col = 0; col < 8; ++col) {
      const bool top = BayerThreshold(row, col) == 63;
      // Full white loses one step of red and green at the highest threshold only, giving 219 in
      // one cell of 64; blue stays at 3.
      EXPECT_EQ(Dither332(255, 255, 255, row, col), top ? 6 * 32 + 6 * 4 + 3 : 255);
      EXPECT_EQ(Dither332(0, 0, 0, row, col), 0);
      const BYTE mid = Dither332(128, 128, 128, row, col);
      // 128 lies at 3.51 of the 7 red and green steps and at 1.51 of the 3 blue steps, so only the
      // two neighbouring levels may appear.
      EXPECT_TRUE(mid >> 5 == 3 || mid >> 5 == 4);
      EXPECT_TRUE(((mid >> 2) & 7) == 3 || ((mid >> 2) & 7) == 4);
      EXPECT_TRUE((mid & 3) == 1 || (mid & 3) == 2);
    }
}

// Over one matrix tile, the dithered levels average out to the value.
TEST(Dither332, GradientKeepsItsValueOnAverage) {
  for (int v = 0; v < 256; ++v) {
    double red = 0, blue = 0;
    for (unsigned row = 0; row < 8; ++row) {
      BYTE pixels[8 * 3], out[8];
      for (int i = 0; i < 8; ++i) {
        pixels[3 * i] = static_cast<BYTE>(v);      // blue (bitmap order)
        pixels[3 * i + 1] = 0;
        pixels[3 * i + 2] = static_cast<BYTE>(v);  // red
      }
      DitherRow332(pixels, out, 8, row, 0);
      for (BYTE index : out) {
        BYTE r, g, b;
        Palette332Entry(index, r, g, b);
        EXPECT_EQ(g, 0);
        red += r;
        blue += b;
      }
    }
    // One cell more or less at the next blue level moves the mean by 85 / 64, about 1.33, so the
    // tolerance leaves room for roughly one cell.
    EXPECT_NEAR(red / 64, v, 1.5) << v;
    EXPECT_NEAR(blue / 64, v, 1.5) << v;
  }
}

TEST(Dither332, RowOrderFlagPicksRed) {
  const BYTE rgb[3] = {255, 0, 0};
  BYTE out;
  // Row 0, column 0 has threshold 0, so 255 reaches the top level of whichever channel the first
  // byte is read as.
  DitherRow332(rgb, &out, 1, 0, 1);
  EXPECT_EQ(out >> 5, 7);
  DitherRow332(rgb, &out, 1, 0, 0);
  EXPECT_EQ(out & 3, 3);  // read as blue
}

}  // namespace
