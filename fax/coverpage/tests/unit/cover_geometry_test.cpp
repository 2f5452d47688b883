// The page geometry, the too-large bound and the cutting of the image to
// the page.
#include <gtest/gtest.h>

#include "cover_geometry.h"
#include "print_cover.h"

namespace cover {
namespace {

// Sizes are in tenths of a millimetre: 2159 x 2794 is letter paper. Orientation 1 is portrait, 2
// landscape.
FAXCOVERPAGEINFO Paper(SHORT width, SHORT length, SHORT orientation) {
  FAXCOVERPAGEINFO c{};
  c.sTargetWidth = width;
  c.sTargetLength = length;
  c.sOrientation = orientation;
  return c;
}

// 2159 * 600 / 254 is 5100 and 2794 gives 6600. The unit is the smaller of 5100 / 101 and 6600 /
// 130, both 50 in whole numbers; the margin is 15 * (600 / 98) = 90.
TEST(CoverGeometryTest, LetterAt600Dpi) {
  struct Case {
    SHORT orientation;
    int width, height, maxListed;
  } cases[] = {{1, 5100, 6600, 10}, {2, 6600, 5100, 5}};
  for (const Case& c : cases) {
    CoverGeometry g;
    ASSERT_TRUE(ComputeGeometry(Paper(2159, 2794, c.orientation), 600, &g));
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.unit, 50);
    EXPECT_EQ(g.margin, 90);
    EXPECT_EQ(g.penUnit, 6);
    EXPECT_EQ(g.maxListed, c.maxListed);
  }
}

TEST(CoverGeometryTest, ZeroSizesAreLetterAndNoResolutionIsNoPage) {
  CoverGeometry g;
  // One zero size replaces both: the length of 2970 would give 7015 pixels, yet 6600 is expected.
  ASSERT_TRUE(ComputeGeometry(Paper(0, 2970, 1), 600, &g));
  EXPECT_EQ(g.width, 5100);
  EXPECT_EQ(g.height, 6600);
  EXPECT_FALSE(ComputeGeometry(Paper(2159, 2794, 1), 0, &g));
  // 97 / 98 is 0 in whole numbers, which would leave no margin.
  EXPECT_FALSE(ComputeGeometry(Paper(2159, 2794, 1), 97, &g));
  // A tenth of a millimetre is 2 pixels here, and 2 / 101 is 0.
  EXPECT_FALSE(ComputeGeometry(Paper(1, 1, 1), 600, &g));  // no template unit on it
}

TEST(CoverGeometryTest, TheTooLargeBound) {
  // The longest page whose pixels fit 16 bits: 32767 * 254 / 1200 = 6935. At 200 dots that sum
  // would give 41614, but the bound is 6900, as it is for 0.
  EXPECT_EQ(TooLargeBound(1200), 6935);
  EXPECT_EQ(TooLargeBound(600), 13871);
  EXPECT_EQ(TooLargeBound(200), 6900);
  EXPECT_EQ(TooLargeBound(0), 6900);
  CoverGeometry g;
  // 7000 * 1200 / 254 is 33070 pixels, over 32767; letter length is 13200.
  ASSERT_TRUE(ComputeGeometry(Paper(2159, 7000, 1), 1200, &g));
  EXPECT_TRUE(TooLarge(g, 1200));
  ASSERT_TRUE(ComputeGeometry(Paper(2159, 2794, 1), 1200, &g));
  EXPECT_FALSE(TooLarge(g, 1200));
}

TEST(CoverGeometryTest, TheImageIsCutToThePage) {
  struct Case {
    const char* name;
    long x, y, w, h;
    int srcW, srcH;
    bool shown;
    ImageCut cut;
  } cases[] = {
      {"inside", 100, 100, 200, 100, 20, 10, true, {100, 100, 200, 100, 0, 0, 20, 10}},
      {"over the right and bottom edges", 900, 700, 200, 200, 20, 20, true, {900, 700, 100, 100, 0, 0, 10, 10}},
      {"zoomed far beyond the page", 0, 0, 4000000, 4000000, 20, 20, true, {0, 0, 1000, 800, 0, 0, 1, 1}},
      {"off the page", 1200, 100, 50, 50, 20, 20, false, {}},
      {"no size", 10, 10, 0, 10, 20, 20, false, {}},
  };
  // The page is 1000 x 800. An image at x 900 and 200 wide shows 100 pixels, half of it, hence 10
  // of its 20 source pixels.
  for (const Case& c : cases) {
    ImageCut cut{};
    ASSERT_EQ(CutImageToPage(c.x, c.y, c.w, c.h, c.srcW, c.srcH, 1000, 800, &cut), c.shown) << c.name;
    // The cut is filled in only on success, so there is nothing to compare.
    if (!c.shown) continue;
    EXPECT_EQ(cut.x, c.cut.x) << c.name;
    EXPECT_EQ(cut.y, c.cut.y) << c.name;
    EXPECT_EQ(cut.w, c.cut.w) << c.name;
    EXPECT_EQ(cut.h, c.cut.h) << c.name;
    EXPECT_LE(cut.x + cut.w, 1000) << c.name;
    EXPECT_LE(cut.y + cut.h, 800) << c.name;
    EXPECT_EQ(cut.sw, c.cut.sw) << c.name;
    EXPECT_EQ(cut.sh, c.cut.sh) << c.name;
  }
}

}  // namespace
}  // namespace cover
