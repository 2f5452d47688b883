// Arcs, ellipses, pies, chords and rounded rectangles as point lists: the
// angles of the rays, the points every 2.0 degrees, the quadrant points and
// the symmetric rounding, and what OUTPUT records of each.
#include "drawing_fixture.h"
#include "output.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

std::vector<std::pair<int, int>> Flattened(const ArcDesc& arc, int closure) {
  POINTS points[kMaxArcPoints];
  const int n = ArcPoints(arc, closure, points);
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < n; ++i) out.emplace_back(points[i].x, points[i].y);
  return out;
}

TEST(ArcAngles, SweepsCounterclockwiseBetweenTheRays) {
  struct Case {
    RECT box;
    POINT first, second;
    LONG sweep, angle;
  };
  const Case cases[] = {
      {{0, 0, 200, 200}, {200, 100}, {100, 0}, -900, 900},     // right to top
      {{0, 0, 200, 200}, {100, 0}, {200, 100}, -2700, 0},      // top to right: the long way round
      {{0, 0, 200, 200}, {0, 100}, {100, 200}, -900, 2700},    // left to bottom
      {{0, 0, 400, 200}, {400, 100}, {200, 0}, -900, 900},     // an ellipse made a circle
      {{0, 0, 400, 200}, {400, 0}, {0, 100}, -1350, 1800},     // its corner lies at 45 degrees
      {{0, 0, 200, 200}, {200, 100}, {300, 100}, 0, 0},        // the same ray
      {{10, 10, 10, 50}, {0, 0}, {5, 5}, 0, 0},                // no width
      {{-32768, -32768, 32767, 32767}, {32767, 0}, {0, -32768}, -900, 900},
  };
  for (const Case& c : cases) {
    const ArcAnglePair a = ArcAngles(c.box, c.first, c.second);
    EXPECT_EQ(a.sweep, c.sweep) << c.box.left << "," << c.box.right << " " << c.first.x << "," << c.first.y;
    EXPECT_EQ(a.angle, c.angle) << c.box.left << "," << c.box.right << " " << c.first.x << "," << c.first.y;
  }
}

TEST(ArcPoints, EveryTwoDegreesWithTheQuadrantPointsOnTheBox) {
  const RECT box{0, 0, 200, 100};  // centre 100, 50; radii 100, 50
  // A quarter: 45 points 2.0 degrees apart and the end point.
  const auto quarter = Flattened(ArcDesc{box, {200, 50}, {100, 0}}, kArcOpen);
  ASSERT_EQ(quarter.size(), 46u);
  EXPECT_EQ(quarter.front(), (std::pair<int, int>{200, 50}));
  EXPECT_EQ(quarter.back(), (std::pair<int, int>{100, 0}));
  // The whole ellipse (equal rays): 181 points from the ray round to it,
  // with 0, 90, 180 and 270 degrees exactly on the box.
  const auto whole = Flattened(ArcDesc{box, {200, 50}, {200, 50}}, kArcOpen);
  ASSERT_EQ(whole.size(), 181u);
  EXPECT_EQ(whole[0], (std::pair<int, int>{200, 50}));
  EXPECT_EQ(whole[45], (std::pair<int, int>{100, 0}));
  EXPECT_EQ(whole[90], (std::pair<int, int>{0, 50}));
  EXPECT_EQ(whole[135], (std::pair<int, int>{100, 100}));
  EXPECT_EQ(whole[180], whole[0]);
  // Rounding is symmetric about the centre: the point at 180 - d mirrors
  // the one at d across the vertical axis, 360 - d across the horizontal.
  for (int k = 0; k <= 90; ++k) {
    EXPECT_EQ(whole[90 - k].first - 100, -(whole[k].first - 100)) << k;
    EXPECT_EQ(whole[90 - k].second, whole[k].second) << k;
    EXPECT_EQ(whole[(180 - k) % 180].second - 50, -(whole[k].second - 50)) << k;
  }
  // A pie ends at the centre and the first point, a chord at the first.
  const auto pie = Flattened(ArcDesc{box, {200, 50}, {100, 0}}, kArcPie);
  ASSERT_EQ(pie.size(), 48u);
  EXPECT_EQ(pie[46], (std::pair<int, int>{100, 50}));
  EXPECT_EQ(pie[47], pie[0]);
  const auto chord = Flattened(ArcDesc{box, {200, 50}, {100, 0}}, kArcChord);
  ASSERT_EQ(chord.size(), 47u);
  EXPECT_EQ(chord[46], chord[0]);
  // A box without width: the whole sweep from 0 degrees, on its line.
  const auto flat = Flattened(ArcDesc{RECT{10, 10, 10, 50}, {0, 0}, {5, 5}}, kArcOpen);
  ASSERT_EQ(flat.size(), 181u);
  for (const auto& p : flat) EXPECT_EQ(p.first, 10);
}

class ArcOutputTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    pen_ = Pen(PS_SOLID, 0, 0);
    brush_ = Brush(BS_SOLID, 0xFF0000);
  }
  Realised pen_, brush_;
};

TEST_F(ArcOutputTest, EachCurvedStyleIsOneClosedOrOpenFigure) {
  struct Case {
    int style;
    std::vector<POINTS> points;
    size_t count;
    BYTE fill;
  };
  const Case cases[] = {
      {OS_ARC, {{0, 0}, {200, 100}, {200, 50}, {0, 50}}, 91, kFillNone},
      {OS_ELLIPSE, {{0, 0}, {200, 100}}, 181, kFillNone},
      {OS_CIRCLE, {{0, 0}, {100, 100}}, 181, kFillNone},
      {OS_PIE, {{0, 0}, {200, 100}, {200, 50}, {100, 0}}, 48, kFillNone},
      {OS_CHORD, {{0, 0}, {200, 100}, {200, 50}, {100, 0}}, 47, kFillNone},
  };
  const std::string stream = OnePage([&] {
    for (const Case& c : cases) EXPECT_EQ(Output(c.style, c.points, &pen_, c.style == OS_ARC ? nullptr : &brush_), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto pieces = Pieces(stream, i);
    ASSERT_EQ(pieces.size(), 1u) << cases[i].style;
    EXPECT_EQ(pieces[0].flags, kPieceNewFigure | kPieceEndFigure) << cases[i].style;
    EXPECT_EQ(pieces[0].points.size(), cases[i].count) << cases[i].style;
    const auto out = Nth<MetPolyOutput>(stream, kMetPolyOutput, i);
    EXPECT_EQ(out.fillMode, cases[i].fill);
    EXPECT_EQ(out.brush, cases[i].style == OS_ARC ? 0u : 0x80FF0000u);
  }
  // The ellipse runs round from (right, centre) and closes there.
  const auto ellipse = Pieces(stream, 1)[0].points;
  EXPECT_EQ(ellipse.front(), (std::pair<int32_t, int32_t>{200, 50}));
  EXPECT_EQ(ellipse.back(), ellipse.front());
}

TEST_F(ArcOutputTest, ARoundedRectangleIsOneFigureWhoseJointsMeet) {
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Output(OS_ROUNDRECT, {{10, 20}, {110, 220}, {40, 60}}, &pen_, &brush_), 1);
    EXPECT_EQ(Output(OS_ROUNDRECT, {{10, 20}, {110, 220}, {0, 0}}, &pen_, &brush_), 1);  // no corners
    EXPECT_EQ(Output(OS_ROUNDRECT, {{10, 20}, {110, 220}, {0, 30}}, &pen_, &brush_), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  const auto rounded = Pieces(stream, 0);
  ASSERT_EQ(rounded.size(), 1u);
  EXPECT_EQ(rounded[0].flags, kPieceNewFigure | kPieceEndFigure);
  // Four sides of two points and four quarter arcs of 46, each of the seven
  // joints once; the last point is the first again.
  EXPECT_EQ(rounded[0].points.size(), 4u * 2 + 4 * 46 - 7);
  EXPECT_EQ(rounded[0].points.front(), (std::pair<int32_t, int32_t>{90, 20}));
  EXPECT_EQ(rounded[0].points[1], (std::pair<int32_t, int32_t>{30, 20}));
  EXPECT_EQ(rounded[0].points.back(), rounded[0].points.front());
  EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput).fillMode, kFillAlternate);
  EXPECT_EQ(Pieces(stream, 1)[0].points, (Points{{110, 20}, {10, 20}, {10, 220}, {110, 220}, {110, 20}}));
  // A corner of no width is the point where its sides meet.
  EXPECT_EQ(Pieces(stream, 2)[0].points,
            (Points{{110, 20}, {10, 20}, {10, 35}, {10, 205}, {10, 220}, {110, 220}, {110, 205}, {110, 35}, {110, 20}}));
}

TEST_F(ArcOutputTest, BadCurvesAnswerFailureOrDrawNothing) {
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Output(OS_ARC, {{0, 0}, {10, 10}}, &pen_, nullptr), 0);  // no rays
    EXPECT_EQ(Output(OS_ELLIPSE, {{0, 0}}, &pen_, nullptr), 0);
    EXPECT_EQ(Output(OS_ROUNDRECT, {{0, 0}, {5, 5}}, &pen_, nullptr), 0);
    EXPECT_EQ(Output(OS_ELLIPSE, {{5, 5}, {5, 5}}, &pen_, nullptr), 1);  // a point: 181 times the same
    EXPECT_EQ(Output(OS_PIE, {{0, 0}, {100, 100}, {50, 50}, {50, 50}}, &pen_, nullptr), 1);  // rays from the centre
  });
  EXPECT_EQ(Problems(stream), "");
  EXPECT_EQ(Count(stream, kMetPolyOutput), 2u);
}

}  // namespace
}  // namespace imgdrv::test
