// The preview's geometry: the paper fitted into the preview's square and
// the image placed and cut in the cover sheet's frame.
#include <gtest/gtest.h>

#include "cover_preview.h"

namespace {

using rcpt::FitPaperRect;
using rcpt::PlaceCoverImage;

// Each expected edge is written as middle, half extent, full extent and margin, to keep the
// integer truncation of every step visible. Letter portrait: 386 x 785 / 1000 = 303 for the half
// width and 772 x 785 / 1000 = 606 for the full one, which gives the page 257, 186, 743, 815.
TEST(CoverPreviewGeometry, ThePaperFitsTheSquareScaledAgainstAThreeHundredFiftyFiveMillimetreSheet) {
  const RECT square{0, 0, 1000, 1000};
  struct Case {
    const char* name;
    // The shorter side counts as the width whichever comes first; orientation 2 swaps the
    // horizontal and vertical edges.
    int width, length, orientation;
    RECT page;
    bool portrait;
  } cases[] = {
      // Letter: aspect 1294 per mille, so 386 either side of the middle;
      // then 785 per mille (2794 x 10000 / 35560) and a tenth off each side.
      {"Letter portrait", 2159, 2794, 1, {500 - 303 + 60, 500 - 392 + 78, 500 - 303 + 606 - 60, 500 - 392 + 785 - 78}, true},
      {"Letter landscape", 2159, 2794, 2, {500 - 392 + 78, 500 - 303 + 60, 500 - 392 + 785 - 78, 500 - 303 + 606 - 60}, false},
      {"the sides given the other way round", 2794, 2159, 1, {500 - 303 + 60, 500 - 392 + 78, 500 - 303 + 606 - 60, 500 - 392 + 785 - 78}, true},
      {"a zero side stands for Letter", 0, 2970, 1, {500 - 303 + 60, 500 - 392 + 78, 500 - 303 + 606 - 60, 500 - 392 + 785 - 78}, true},
      {"a negative side too", 2100, -5, 2, {500 - 392 + 78, 500 - 303 + 60, 500 - 392 + 785 - 78, 500 - 303 + 606 - 60}, false},
  };
  for (const Case& c : cases) {
    const rcpt::PaperFit fit = FitPaperRect(square, c.width, c.length, c.orientation);
    EXPECT_EQ(fit.portrait, c.portrait) << c.name;
    EXPECT_EQ(fit.page.left, c.page.left) << c.name;
    EXPECT_EQ(fit.page.top, c.page.top) << c.name;
    EXPECT_EQ(fit.page.right, c.page.right) << c.name;
    EXPECT_EQ(fit.page.bottom, c.page.bottom) << c.name;
  }
  // The page's height: 2794 / 3556 of the side, less a fifth.
  const RECT letter = FitPaperRect(square, 2159, 2794, 1).page;
  // The truncated page is 815 - 186 = 629 high against an exact 628.6; the tolerance of 2 leaves
  // room for the rounding.
  EXPECT_NEAR(letter.bottom - letter.top, 1000.0 * 2794 / 3556 * 0.8, 2);
}

// X and Y place the top left corner, not the image's centre, along the frame less 2 pixels at each
// edge: X = 50 gives 10 + 2 + 96 x 50 / 100 = 60, and Y = 100 gives 20 + 2 + 126 = 148.
TEST(CoverPreviewGeometry, TheImageIsPlacedByPercentAndZoomAndCutAtTheFrame) {
  const RECT frame{10, 20, 110, 150};  // 100 x 130
  struct Case {
    const char* name;
    SHORT zoom, x, y;
    int imageW, imageH;
    RECT rect;
    // The source size shrinks with the cut, so the visible part keeps its scale. At zoom 400, 1150
    // pixels become 400, of which 2 fit between 108 and 110: 1150 x 2 / 400 = 5, truncated. An
    // uncut side keeps its full size.
    int srcW, srcH;
  } cases[] = {
      {"zoom 100: 1150 pixels are 100", 100, 0, 0, 1150, 575, {12, 22, 110, 72}, 1127, 575},
      {"the middle", 50, 50, 50, 1150, 1150, {60, 85, 110, 135}, 1150, 1150},
      {"zoom 400 at X = 100 is cut at the right edge", 400, 100, 0, 1150, 230, {108, 22, 110, 102}, 5, 230},
      {"cut at the right edge and the bottom", 200, 0, 100, 575, 1150, {12, 148, 110, 150}, 563, 11},
      {"a stored zoom of 0 stands for 100", 0, 0, 0, 230, 230, {12, 22, 32, 42}, 230, 230},
  };
  for (const Case& c : cases) {
    // Zeroed first, so only zoom, X and Y differ between the cases.
    FAXCOVERPAGEINFO cover{};
    cover.sCOVERPAGEIMAGEZOOM = c.zoom;
    cover.sCOVERPAGEIMAGEX = c.x;
    cover.sCOVERPAGEIMAGEY = c.y;
    const rcpt::ImagePlace p = PlaceCoverImage(frame, cover, c.imageW, c.imageH);
    EXPECT_EQ(p.rect.left, c.rect.left) << c.name;
    EXPECT_EQ(p.rect.top, c.rect.top) << c.name;
    EXPECT_EQ(p.rect.right, c.rect.right) << c.name;
    EXPECT_EQ(p.rect.bottom, c.rect.bottom) << c.name;
    EXPECT_EQ(p.srcWidth, c.srcW) << c.name;
    EXPECT_EQ(p.srcHeight, c.srcH) << c.name;
  }
}

}  // namespace
