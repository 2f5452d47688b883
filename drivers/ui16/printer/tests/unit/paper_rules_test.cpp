// The Paper page's rules: copies and zoom bounds, and every scaling code
// written from the page's choices, read back, and checked for change.
#include <gtest/gtest.h>

#include "ui16/paper_rules.h"

namespace {

TEST(PaperRulesTest, CopiesAndZoomStayWithinTheirBounds) {
  struct {
    LONG typed;
    SHORT copies;
  } copies[] = {{0, 1}, {-3, 1}, {1, 1}, {999, 999}, {32767, 32767}, {32768, 32767}, {40000, 32767}};
  for (auto& c : copies) EXPECT_EQ(ClampCopies(c.typed), c.copies) << c.typed;
  struct {
    int zoom;
    bool pdl3;
    int out;
  } zooms[] = {{450, false, 400}, {450, true, 450}, {600, true, 500}, {10, false, 25}, {10, true, 20}, {100, false, 100}};
  for (auto& z : zooms) EXPECT_EQ(ClampZoom(z.zoom, z.pdl3), z.out) << z.zoom;
}

TEST(PaperRulesTest, ScalingCodesFromTheChoicesAndBack) {
  struct {
    const char* name;
    PAPER_SCALING choice;
    bool multiple;
    SHORT scale, value, width, length;
  } cases[] = {
      {"none", {SCALE_NO_TARGET, TRUE, TRUE, 100}, false, SCALE_NONE, 0, 0, 0},
      {"scaled and centred", {9, TRUE, TRUE, 100}, false, SCALE_TARGET, 9, 2100, 2970},
      {"scaled into the corner", {9, TRUE, FALSE, 100}, false, SCALE_TARGET_CORNER, 9, 2100, 2970},
      {"centred, not scaled", {9, FALSE, TRUE, 100}, false, SCALE_TARGET_CENTRED, 9, 2100, 2970},
      {"neither", {9, FALSE, FALSE, 100}, false, SCALE_TARGET_PLAIN, 9, 2100, 2970},
      // More than one page per sheet always scales and centres.
      {"several pages", {9, FALSE, FALSE, 100}, true, SCALE_TARGET, 9, 2100, 2970},
      {"zoom", {9, TRUE, TRUE, 150}, false, SCALE_ZOOM, 150, 0, 0},
      {"zoom cut", {SCALE_NO_TARGET, TRUE, TRUE, 450}, false, SCALE_ZOOM, 400, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DDIGUIINFO g{};
    g.sScaleZoom = 77;
    PaperScalingToRecord(c.choice, c.multiple, false, 2100, 2970, &g);
    EXPECT_EQ(+g.sScale, c.scale);
    if (c.scale != SCALE_NONE) EXPECT_EQ(+g.sScaleTarget, c.value);
    EXPECT_EQ(+g.sTargetWidth, c.width);
    EXPECT_EQ(+g.sTargetLength, c.length);
    // Read back, the choices store the same again: the page is unchanged.
    const PAPER_SCALING back = PaperScalingFromRecord(g, c.multiple, false);
    EXPECT_TRUE(PaperScalingUnchanged(g, back, c.multiple, false));
    EXPECT_EQ(back.zoom, c.scale == SCALE_ZOOM ? c.value : 100);
  }
}

TEST(PaperRulesTest, ChangesOfTargetZoomAndChecksAreSeen) {
  DDIGUIINFO g{};
  PaperScalingToRecord({9, TRUE, TRUE, 100}, false, false, 2100, 2970, &g);
  EXPECT_FALSE(PaperScalingUnchanged(g, {11, TRUE, TRUE, 100}, false, false));
  EXPECT_FALSE(PaperScalingUnchanged(g, {9, TRUE, FALSE, 100}, false, false));
  EXPECT_FALSE(PaperScalingUnchanged(g, {9, TRUE, TRUE, 120}, false, false));
  EXPECT_FALSE(PaperScalingUnchanged(g, {SCALE_NO_TARGET, TRUE, TRUE, 100}, false, false));
  // With several pages the checks do not count.
  EXPECT_TRUE(PaperScalingUnchanged(g, {9, FALSE, FALSE, 100}, true, false));
  // A centred zoom reads as a zoom; booklet shows 100.
  g.sScale = SCALE_ZOOM_CENTRED;
  g.sScaleZoom = 130;
  EXPECT_EQ(PaperScalingFromRecord(g, false, false).zoom, 130);
  EXPECT_TRUE(PaperScalingUnchanged(g, PaperScalingFromRecord(g, false, false), false, false));
  EXPECT_EQ(PaperScalingFromRecord(g, false, true).zoom, 100);
}

}  // namespace
