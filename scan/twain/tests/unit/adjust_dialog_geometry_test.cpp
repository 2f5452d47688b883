// The pure rules of the Curves and Levels dialogs: handle squares, the
// mapping of saved handles into another graph, presses and drags past
// their bounds; the levels markers' gamma and the histogram's bar tops;
// the scroll codes every dialog shares.
#include <gtest/gtest.h>

#include <vector>

#include "adjust_dialog_common.h"
#include "curve_geometry.h"
#include "levels_geometry.h"

namespace {

// A graph of 154 x 180 pixels at (13, 120), as dialog 870 lays it out.
const CurveRect kGraph{13, 167, 120, 300};

class CurveHandlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAdjustments(a_);
    UpdateCurve(a_, kClassGray, true, kGraph, squares_);
    MapCurveHandles(a_, kClassGray, kGraph, kGraph, squares_);
  }
  CurveHandles& h() { return a_.live[0]; }
  CurveSquares& s() { return squares_[0]; }
  AdjustSettings a_;
  CurveSquares squares_[4];
};

TEST_F(CurveHandlesTest, SquaresOfTheEndsLieInsideTheGraphsCorners) {
  EXPECT_EQ(h().x[2], kGraph.left);
  EXPECT_EQ(h().y[2], kGraph.bottom);
  EXPECT_EQ(h().x[6], kGraph.right - 1);
  EXPECT_EQ(h().y[6], kGraph.top + 1);
  const RECT first = s().r[2], last = s().r[6];
  EXPECT_EQ(first.left, kGraph.left);
  EXPECT_EQ(first.bottom, kGraph.bottom);
  EXPECT_EQ(last.right, kGraph.right);
  EXPECT_EQ(last.top, kGraph.top);
  // The guards six pixels outside.
  EXPECT_EQ(s().r[1].left, first.left - 6);
  EXPECT_EQ(s().r[7].left, last.left + 6);
}

TEST_F(CurveHandlesTest, SavedHandlesMapIntoAGraphOfAnotherSize) {
  // Saved in the default rectangle (258 x 278), shown in the dialog's.
  const CurveRect saved{21, 279, 184, 462};
  DiagonalHandles(saved, a_.savedGray);
  a_.savedGray.x[4] = 150;  // the middle handle moved right of the diagonal
  MapCurveHandles(a_, kClassGray, kGraph, saved, squares_);
  const int w = kGraph.right - kGraph.left;
  EXPECT_EQ(h().x[2], kGraph.left);
  EXPECT_EQ(h().y[2], kGraph.bottom);
  EXPECT_EQ(h().x[6], kGraph.left + (saved.right - 1 - saved.left) * (w - 1) / (saved.right - saved.left - 1));
  EXPECT_EQ(h().x[4], (150 - 21) * (w - 1) / 257 + kGraph.left);
  // The gray set fills every live slot.
  for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(a_.live[slot].x[4], h().x[4]);
  // A damaged saved rectangle maps to the corner instead of dividing by 0.
  MapCurveHandles(a_, kClassGray, kGraph, CurveRect{5, 5, 5, 5}, squares_);
  EXPECT_EQ(h().x[4], kGraph.left);
}

TEST_F(CurveHandlesTest, PressesSelectTheHandleTheyMeanOrNothing) {
  const struct {
    const char* what;
    POINT p;
    int handle, gap;
  } cases[] = {
      {"on the last square", {h().x[6] - 2, h().y[6] + 1}, 6, 0},
      {"on the middle square", {h().x[4], h().y[4]}, 4, 0},
      {"far left of the second handle moves the second", {kGraph.left + 8, 200}, 0, 3},
      {"between the third and fourth, nearer the fourth", {h().x[5] - 3, 200}, 0, 5},
      {"between the second and third, nearer the second", {h().x[3] + 3, 200}, 0, 3},
      {"between the third and fourth, nearer the third", {h().x[4] + 3, 200}, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HandleAt(s(), c.p), c.handle);
    if (!c.handle) {
      EXPECT_EQ(HandleForGap(s(), h(), c.p), c.gap);
    }
  }
  // Squares 9 pixels apart leave no gap to press.
  CurveSquares close = s();
  close.r[3].left = close.r[2].left + 9;
  close.r[4].left = close.r[3].left + 9;
  EXPECT_EQ(HandleForGap(close, h(), POINT{close.r[2].left + 4, 200}), 0);
}

TEST_F(CurveHandlesTest, AJumpingHandleKeepsOffTheEdgesAndSnapsToTheTop) {
  JumpHandle(3, POINT{kGraph.left + 1, 250}, kGraph, h(), s());
  EXPECT_EQ(h().x[3], kGraph.left + 6);
  EXPECT_EQ(h().y[3], 250);
  JumpHandle(5, POINT{kGraph.right - 2, kGraph.top + 3}, kGraph, h(), s());
  EXPECT_EQ(h().x[5], kGraph.right - 11);
  EXPECT_EQ(h().y[5], kGraph.top);
  EXPECT_EQ(s().r[5].top, kGraph.top);
  EXPECT_EQ(s().r[5].bottom, kGraph.top + 5);
}

TEST_F(CurveHandlesTest, DraggedHandlesKeepToTheirEdgesAndNeighbours) {
  struct Step {
    int handle, dx, dy;
    int x, y;  // where the handle ends
  };
  const int left = kGraph.left, bottom = kGraph.bottom, top1 = kGraph.top + 1, right1 = kGraph.right - 1;
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"the first handle from its corner along the larger motion", {{2, 3, -20, left, bottom - 20}}},
      {"then only up and down along the left edge", {{2, 3, -20, left, bottom - 20}, {2, 9, -5, left, bottom - 25}}},
      {"along the bottom, never into the interior", {{2, 12, 2, left + 12, bottom}, {2, 3, -30, left + 15, bottom}}},
      {"never past the bottom", {{2, 0, 40, left, bottom}}},
      {"the first handle stops 6 pixels before its neighbour", {{2, 200, 0, 0, bottom}}},
      {"the last handle leaves its right corner freely", {{6, -10, 12, right1 - 10, top1 + 12}}},
      {"then it moves only up and down", {{6, -10, 12, right1 - 10, top1 + 12}, {6, -5, 7, right1 - 10, top1 + 19}}},
      {"a middle handle goes anywhere between its neighbours", {{4, 10, -10, 0, 0}}},
      {"but not onto them", {{4, -400, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const Step& st : c.steps) DragHandle(st.handle, st.dx, st.dy, kGraph, h(), s());
    const Step& end = c.steps.back();
    const int k = end.handle;
    if (end.x) {
      EXPECT_EQ(h().x[k], end.x);
    }
    if (end.y) {
      EXPECT_EQ(h().y[k], end.y);
    }
    // Always: the square moved with the handle, 6 pixels from its
    // neighbours' lefts, inside the graph's top and bottom.
    const RECT shape = HandleSquare(k, h().x[k], h().y[k]);
    EXPECT_TRUE(s().r[k].left == shape.left && s().r[k].top == shape.top && s().r[k].right == shape.right &&
                s().r[k].bottom == shape.bottom);
    EXPECT_GE(s().r[k].left, s().r[k - 1].left + 6);
    EXPECT_LE(s().r[k].left, s().r[k + 1].left - 6);
    EXPECT_GE(s().r[k].top, kGraph.top);
    EXPECT_LE(s().r[k].bottom, kGraph.bottom);
  }
}

TEST_F(CurveHandlesTest, PolylinesRunFromTheFirstHandleToTheLast) {
  for (int kind : {0, 1, 3}) {
    SCOPED_TRACE(kind);
    const std::vector<POINT> line = CurvePolyline(h(), kGraph, kind, kind == 3 ? 100 : 0);
    ASSERT_GE(line.size(), 5u);
    EXPECT_LE(line.size(), 66u);
    EXPECT_EQ(line.front().x, kGraph.left);
    EXPECT_EQ(line.back().x, kGraph.right - 1);
    for (size_t i = 1; i < line.size(); ++i) {
      EXPECT_GE(line[i].x, line[i - 1].x);
      EXPECT_LE(line[i].y, line[i - 1].y + (i == 1 ? 1 : 0)) << "rising";
      EXPECT_GE(line[i].y, kGraph.top);
      EXPECT_LE(line[i].y, kGraph.bottom);
    }
  }
  // Gamma +100 bends the curve upward: its middle lies above the diagonal's.
  const std::vector<POINT> bent = CurvePolyline(h(), kGraph, 3, 100);
  const POINT mid = bent[bent.size() / 2];
  EXPECT_LT(mid.y, kGraph.bottom - (mid.x - kGraph.left) * (kGraph.bottom - kGraph.top) / (kGraph.right - kGraph.left));
}

TEST(LevelsMarkers, GammaAndTheMidMarkerFollowEachOther) {
  const int span = 256;
  EXPECT_FLOAT_EQ(MidOffsetFromGamma(100, span), 128);
  EXPECT_FLOAT_EQ(MidOffsetFromGamma(10, span), 252);      // 63/64 of the way
  EXPECT_NEAR(MidOffsetFromGamma(1000, span), 4, 1e-4);    // 1/64
  EXPECT_EQ(GammaFromOffset(static_cast<float>(span - 4), span), 10);  // rightmost: 0.10
  EXPECT_EQ(GammaFromOffset(4.0f, span), 1000);            // leftmost, shown clamped as 9.99
  EXPECT_EQ(GammaFromOffset(128.0f, span), 100);
  EXPECT_EQ(GammaFromOffset(20.0f, 12), 0) << "a span of 12 or less does not drag";
  // The marker keeps 4 pixels from both others.
  EXPECT_EQ(MidMarkerLeft(10, 30, 1.0f), 14);
  EXPECT_EQ(MidMarkerLeft(10, 30, 40.0f), 26);
  EXPECT_EQ(MidMarkerLeft(10, 30, 9.7f), 19);
}

TEST(LevelsHistogram, BarTopsScaleToTheLimitAndAnEmptyHistogramHasNone) {
  DWORD counts[256] = {};
  counts[0] = 1000;  // clipped to the limit
  counts[1] = 50;
  counts[2] = 100;
  int tops[256];
  BarTops(counts, 100, 20, 119, tops);
  EXPECT_EQ(tops[0], 19);   // a full bar: the height above the bottom
  EXPECT_EQ(tops[1], 69);
  EXPECT_EQ(tops[2], 19);
  EXPECT_EQ(tops[3], 119);
  // No limit (a prescan of fewer than 3 lines): every top the bottom, no
  // division by 0.
  BarTops(counts, 0, 20, 119, tops);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(tops[i], 119);
}

TEST(AdjustScrollBars, CodesMoveByLinesPagesToTheEndsOrTheThumb) {
  const struct {
    WORD code;
    short thumb;
    int line, page;
    bool moves;
    int to;
  } cases[] = {
      {SB_LINELEFT, 0, 1, 10, true, 4},    {SB_LINERIGHT, 0, 1, 10, true, 6},   {SB_PAGELEFT, 0, 1, 10, true, -5},
      {SB_PAGERIGHT, 0, 1, 1, true, 6},    {SB_LEFT, 0, 1, 10, true, -100},     {SB_RIGHT, 0, 1, 10, true, 100},
      {SB_THUMBTRACK, -42, 1, 10, true, -42}, {SB_THUMBPOSITION, 7, 1, 10, true, 7}, {SB_ENDSCROLL, 0, 1, 10, false, 0},
  };
  for (const auto& c : cases) {
    int to = 0;
    EXPECT_EQ(ScrollValue(MAKEWPARAM(c.code, static_cast<WORD>(c.thumb)), 5, c.line, c.page, -100, 100, to), c.moves)
        << c.code;
    if (c.moves) {
      EXPECT_EQ(to, c.to) << c.code;
    }
  }
}

}  // namespace
