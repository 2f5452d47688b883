// OUTPUT's straight styles called as GDI calls them, with the styles GDI
// never sends this driver (it lacks PC_RECTANGLE) and the calls no
// application makes: lines, rectangle records, Bezier chains, segments,
// poly-polygons, and bad arguments.
#include "drawing_fixture.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

// Sends single OUTPUT calls through the fixture and then reads the recorded stream back: first the
// sequence of record types, then the fields of chosen records. The thin pen and the solid brush
// serve all tests here. Both travel inside the drawing records as colour words, so they add no
// records of their own to the sequences. Where a call must draw nothing, its return value and the
// absence of a record are checked together.
class OutputTest : public DrawingFixture {
 protected:
  // The base has to be set up first, because Pen and Brush realise against the device it prepares.
  void SetUp() override {
    DrawingFixture::SetUp();
    // Realised, these become the words 0x80000080 and 0x8000FF00: the colour with the top bit set.
    pen_ = Pen(PS_SOLID, 0, 0x000080);
    brush_ = Brush(BS_SOLID, 0x00FF00);
  }
  Realised pen_, brush_;
};

// Eight calls whose order fixes the order of the records below; adding or moving a call shifts the
// indexes given to Nth.
TEST_F(OutputTest, LinesAndAxisParallelPolygonsTakeTheirOwnRecords) {
  const RECTS clip{0, 0, 150, 150};
  // Columns 50 to 99 lie between the two rectangles, so this region cannot be replaced by its
  // bounding box.
  const RegionClip region({{0, 0, 50, 50}, {100, 0, 150, 50}});
  // Four corners and the first again: a closed rectangle of 190 by 90 handed over as a polygon.
  const std::vector<POINTS> square{{10, 10}, {200, 10}, {200, 100}, {10, 100}, {10, 10}};
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Output(OS_POLYLINE, {{1, 2}, {3, 4}}, &pen_, nullptr), 1);
    EXPECT_EQ(Output(OS_POLYLINE, {{1, 2}, {3, 4}, {5, 2}}, &pen_, nullptr), 1);  // open
    EXPECT_EQ(Output(OS_ALTPOLYGON, square, nullptr, &brush_), 1);
    EXPECT_EQ(Output(OS_ALTPOLYGON, square, nullptr, &brush_, &clip), 1);
    EXPECT_EQ(Output(OS_WINDPOLYGON, square, &pen_, &brush_), 1);
    EXPECT_EQ(Output(OS_ALTPOLYGON, square, nullptr, &brush_, region.get()), 1);
    // The corners come in reverse, bottom right first.
    EXPECT_EQ(Output(OS_RECTANGLE, {{200, 100}, {10, 10}}, nullptr, &brush_), 1);
    EXPECT_EQ(Output(OS_RECTANGLE, {{10, 10}, {200, 100}}, &pen_, nullptr), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  // By call: the two-point line is one record, the open polyline a point list and its output, the
  // two squares without a pen a solid rectangle each, the square with a pen a filled one, the
  // region a clip record and a filled rectangle, and the last two calls a solid and a filled
  // rectangle.
  EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>{kMetLine, kMetPointList, kMetPolyOutput, kMetSolidRect,
                                                         kMetSolidRect, kMetFillRect, kMetClipRects, kMetFillRect,
                                                         kMetSolidRect, kMetFillRect}));
  const auto line = Nth<MetLine>(stream, kMetLine);
  EXPECT_EQ(line.x1, 1);
  EXPECT_EQ(line.y2, 4);
  EXPECT_EQ(line.pen, 0x80000080u);
  EXPECT_EQ(line.rop, 13);
  // The open polyline: one figure, not closed, not filled.
  const auto open = Pieces(stream)[0];
  EXPECT_EQ(open.flags, kPieceNewFigure | kPieceEndFigure);
  EXPECT_EQ(open.points, (Points{{1, 2}, {3, 4}, {5, 2}}));
  EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput).brush, 0u);
  EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput).fillMode, kFillNone);
  // The square without a pen fills its corners' rectangle; a rectangle
  // clip cuts it and is dropped.
  auto solid = Nth<MetSolidRect>(stream, kMetSolidRect, 0);
  EXPECT_EQ(std::vector<int32_t>(solid.rect, solid.rect + 4), (std::vector<int32_t>{10, 10, 200, 100}));
  EXPECT_EQ(solid.brush, 0x8000FF00u);
  solid = Nth<MetSolidRect>(stream, kMetSolidRect, 1);
  // The clip ends at 150, so the right edge goes from 200 to 150, while the bottom at 100 already
  // lies inside.
  EXPECT_EQ(std::vector<int32_t>(solid.rect, solid.rect + 4), (std::vector<int32_t>{10, 10, 150, 100}));
  // With a pen: the frame's pixels, one more right and below.
  auto fill = Nth<MetFillRect>(stream, kMetFillRect, 0);
  // The polygon's outline passes through its corner points, so with exclusive edges the rectangle
  // ends at 201 and 101.
  EXPECT_EQ(std::vector<int32_t>(fill.rect, fill.rect + 4), (std::vector<int32_t>{10, 10, 201, 101}));
  EXPECT_EQ(fill.pen, 0x80000080u);
  EXPECT_EQ(fill.brush, 0x8000FF00u);
  // A region keeps its clip record.
  fill = Nth<MetFillRect>(stream, kMetFillRect, 1);
  EXPECT_EQ(fill.clip, Nth<MetClipRects>(stream, kMetClipRects).id);
  // The rectangle is cut to the region's bounds, 0 to 150 by 0 to 50. The gap inside those bounds
  // is left to the clip record.
  EXPECT_EQ(std::vector<int32_t>(fill.rect, fill.rect + 4), (std::vector<int32_t>{10, 10, 150, 50}));
  // Rectangles come ordered; with a pen their right and bottom stay the box's.
  solid = Nth<MetSolidRect>(stream, kMetSolidRect, 2);
  EXPECT_EQ(std::vector<int32_t>(solid.rect, solid.rect + 4), (std::vector<int32_t>{10, 10, 200, 100}));
  fill = Nth<MetFillRect>(stream, kMetFillRect, 2);
  EXPECT_EQ(std::vector<int32_t>(fill.rect, fill.rect + 4), (std::vector<int32_t>{10, 10, 200, 100}));
  EXPECT_EQ(fill.brush, 0u);
}

// A chain of cubic curves needs 3n + 1 points. What is left after the last whole curve is padded
// to a further curve and not dropped.
TEST_F(OutputTest, BezierChainsEndInAStraightSegmentWhenShort) {
  struct Case {
    std::vector<POINTS> points;
    // The flags expected besides kPieceBezier: 7 where the input holds at least one whole curve, 6
    // where it has fewer than four points.
    WORD flags;
    // With one point left over it is written three times, so 5 points become 7. With two left the
    // first is doubled: {4, 4}, {5, 5} becomes {4, 4}, {4, 4}, {5, 5}.
    Points recorded;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 7, {{0, 0}, {1, 1}, {2, 1}, {3, 0}}},
      {{{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 4}}, 7, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 4}, {4, 4}, {4, 4}}},
      {{{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 4}, {5, 5}},
       7,
       {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 4}, {4, 4}, {5, 5}}},
      {{{0, 0}, {1, 1}, {2, 2}}, 6, {{0, 0}, {1, 1}, {1, 1}, {2, 2}}},
      {{{0, 0}, {9, 9}}, 6, {{0, 0}, {9, 9}, {9, 9}, {9, 9}}},
  };
  const std::string stream = OnePage([&] {
    for (const Case& c : cases) EXPECT_EQ(Output(OS_POLYBEZIER, c.points, &pen_, nullptr), 1);
    EXPECT_EQ(Output(OS_POLYBEZIER, {{0, 0}}, &pen_, nullptr), 1);  // nothing
    // A whole curve, but without a pen: answered with 1 and not recorded.
    EXPECT_EQ(Output(OS_POLYBEZIER, {{0, 0}, {1, 1}, {2, 1}, {3, 0}}, nullptr, nullptr), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  // Seven calls and five lists: the single point and the call without a pen left none. The equal
  // count also lets the index of a case serve as the index of its list.
  ASSERT_EQ(Count(stream, kMetPointList), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto pieces = Pieces(stream, i);
    ASSERT_EQ(pieces.size(), 1u) << i;
    EXPECT_EQ(pieces[0].flags, kPieceBezier | cases[i].flags) << i;
    EXPECT_EQ(pieces[0].points, cases[i].recorded) << i;
    // The fill mode is winding although the brush is 0 and nothing gets filled.
    EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput, i).fillMode, kFillWinding);
    EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput, i).brush, 0u);
  }
}

// In segment mode the points are read in pairs, each a line of its own; pairs that touch are
// merged into one figure.
TEST_F(OutputTest, SegmentsJoinOnlyWhereTheyContinue) {
  const SHORT segments = 3, lines = 1;
  Control(SET_POLY_MODE, &segments);
  const std::string stream = OnePage([&] {
    // The pairs are (0,0)-(5,0), (5,0)-(5,5) and (20,20)-(30,30). The second begins where the
    // first ends and joins it, the third begins a new figure, and {99, 99} has no partner and is
    // left out.
    EXPECT_EQ(Output(OS_POLYLINE, {{0, 0}, {5, 0}, {5, 0}, {5, 5}, {20, 20}, {30, 30}, {99, 99}}, &pen_, nullptr), 1);
    EXPECT_EQ(Output(OS_POLYLINE, {{0, 0}, {5, 0}}, nullptr, nullptr), 1);  // no pen: nothing
    // The mode outlasts a call, so it is set back to lines while the page is still open.
    Control(SET_POLY_MODE, &lines);
  });
  EXPECT_EQ(Problems(stream), "");
  const auto pieces = Pieces(stream);
  ASSERT_EQ(pieces.size(), 2u);
  // The first figure carries no end flag; the new-figure flag of the next piece separates them.
  EXPECT_EQ(pieces[0].flags, kPieceNewFigure);
  EXPECT_EQ(pieces[0].points, (Points{{0, 0}, {5, 0}, {5, 5}}));
  EXPECT_EQ(pieces[1].flags, kPieceNewFigure | kPieceEndFigure);
  EXPECT_EQ(pieces[1].points, (Points{{20, 20}, {30, 30}}));
  // Both figures share one output record.
  EXPECT_EQ(Count(stream, kMetPolyOutput), 1u);
}

TEST_F(OutputTest, PolyPolygonsSkipPolygonsOfOnePoint) {
  // The polygons lie one after another: points 0 to 3, then the single point 4, then points 5 to
  // 8.
  const POINTS points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {50, 50}, {20, 20}, {30, 20}, {30, 30}, {20, 20}};
  const DWORD counts[] = {4, 1, 4};
  // For the poly-polygon styles the points argument carries the address of this structure, hence
  // the casts below, and the count is the number of polygons.
  const POLYPOLYARGS args{counts, points};
  // The second count is far larger than the array behind it. The call has to answer 0 and draw
  // nothing, not even the valid first polygon.
  const DWORD overlong[] = {4, 0xFFFFFFF0u};
  const POLYPOLYARGS bad{overlong, points};
  const std::string stream = OnePage([&] {
    EXPECT_EQ(OUTPUT(record_.data(), OS_ALTPOLYPOLYGON, 3, reinterpret_cast<const POINTS*>(&args), pen_.get(),
                     brush_.get(), &mode_, &page_),
              1);
    EXPECT_EQ(OUTPUT(record_.data(), OS_WINDPOLYPOLYGON, 2, reinterpret_cast<const POINTS*>(&bad), pen_.get(),
                     brush_.get(), &mode_, &page_),
              0);
    EXPECT_EQ(OUTPUT(record_.data(), OS_WINDPOLYPOLYGON, -1, reinterpret_cast<const POINTS*>(&args), pen_.get(),
                     brush_.get(), &mode_, &page_),
              0);
    // No polygons at all is a success with nothing to draw, unlike the negative count above.
    EXPECT_EQ(OUTPUT(record_.data(), OS_WINDPOLYPOLYGON, 0, reinterpret_cast<const POINTS*>(&args), pen_.get(),
                     brush_.get(), &mode_, &page_),
              1);
  });
  EXPECT_EQ(Problems(stream), "");
  ASSERT_EQ(Count(stream, kMetPolyOutput), 1u);
  const auto pieces = Pieces(stream);
  // The single point is skipped but still counted, so the third polygon starts at {20, 20} and not
  // at {50, 50}.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].flags, kPieceNewFigure | kPieceEndFigure);
  EXPECT_EQ(pieces[1].points, (Points{{20, 20}, {30, 20}, {30, 30}, {20, 20}}));
  EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput).fillMode, kFillAlternate);
}

// A polygon is closed by its points: one handed over open gets its first
// point again, one already closed keeps its points.
TEST_F(OutputTest, PolygonsAreClosedByTheirFirstPoint) {
  // Three points of an open triangle, then four of a triangle that repeats its first point.
  const POINTS points[] = {{0, 0}, {10, 0}, {5, 9}, {20, 20}, {30, 20}, {30, 30}, {20, 20}};
  const DWORD counts[] = {3, 4};
  const POLYPOLYARGS args{counts, points};
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Output(OS_WINDPOLYGON, {{0, 0}, {10, 0}, {5, 9}}, &pen_, &brush_), 1);
    EXPECT_EQ(Output(OS_ALTPOLYGON, {{0, 0}, {10, 0}, {5, 9}, {0, 0}}, &pen_, &brush_), 1);
    EXPECT_EQ(OUTPUT(record_.data(), OS_ALTPOLYPOLYGON, 2, reinterpret_cast<const POINTS*>(&args), pen_.get(),
                     brush_.get(), &mode_, &page_),
              1);
  });
  EXPECT_EQ(Problems(stream), "");
  // What the open and the closed triangle must both be recorded as, whether they come alone or in
  // a poly-polygon.
  const Points triangle{{0, 0}, {10, 0}, {5, 9}, {0, 0}};
  for (size_t list = 0; list < 2; ++list) {
    const auto pieces = Pieces(stream, list);
    ASSERT_EQ(pieces.size(), 1u) << list;
    EXPECT_EQ(pieces[0].flags, kPieceNewFigure | kPieceEndFigure) << list;
    EXPECT_EQ(pieces[0].points, triangle) << list;
  }
  // In the poly-polygon closing adds a point to the first polygon only; the second keeps its four,
  // with {20, 20} once at its end.
  const auto pieces = Pieces(stream, 2);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].points, triangle);
  EXPECT_EQ(pieces[1].flags, kPieceNewFigure | kPieceEndFigure);
  EXPECT_EQ(pieces[1].points, (Points{{20, 20}, {30, 20}, {30, 30}, {20, 20}}));
}

TEST_F(OutputTest, WhatIsNotDrawnAndWhatCannotBeAnswersSo) {
  // 17000 points of 4 bytes take 68000 bytes, more than a 16-bit byte count can express.
  std::vector<POINTS> tooMany(17000, POINTS{1, 1});
  tooMany[1] = POINTS{2, 3};
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Output(2, {{0, 0}, {1, 1}}, &pen_, nullptr), -1);  // GDI draws it with simpler calls
    mode_.Rop2 = R2_NOP;
    // With R2_NOP even style 2 answers 1, although it answered -1 just above: a mode that changes
    // nothing is settled before the style is looked at.
    for (int style : {OS_POLYLINE, OS_ALTPOLYGON, OS_RECTANGLE, OS_ELLIPSE, OS_SCANLINES, 2})
      EXPECT_EQ(Output(style, {{0, 0}, {5, 5}, {9, 0}, {0, 0}}, &pen_, &brush_), 1) << style;
    // Output takes its mode from this shared member, so the calls that follow need it restored.
    mode_.Rop2 = R2_COPYPEN;
    // A negative count is taken as nothing to draw and answers 1, while the poly-polygon styles
    // answer 0 to theirs.
    EXPECT_EQ(OUTPUT(record_.data(), OS_POLYLINE, -5, tooMany.data(), pen_.get(), nullptr, &mode_, &page_), 1);
    EXPECT_EQ(Output(OS_POLYLINE, tooMany, &pen_, nullptr), 0);  // more than a point list holds
    // A rectangle needs two corners; one is an error. The next call has both, but its width is 5 -
    // 5 = 0, which is a success that draws nothing.
    EXPECT_EQ(Output(OS_RECTANGLE, {{5, 5}}, &pen_, nullptr), 0);
    EXPECT_EQ(Output(OS_RECTANGLE, {{5, 5}, {5, 9}}, nullptr, &brush_), 1);  // no area
  });
  EXPECT_EQ(Problems(stream), "");
  EXPECT_TRUE(DrawingTypes(stream).empty());
  // Without a job nothing is recorded either.
  EXPECT_EQ(Output(OS_POLYLINE, {{0, 0}, {5, 5}}, &pen_, nullptr), 1);
}

}  // namespace
}  // namespace imgdrv::test
