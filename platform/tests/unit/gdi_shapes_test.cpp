// Lines and shapes against GDI's pixel rules, as small pictures written out
// by hand: last pixels left out, right and bottom edges exclusive, a pen
// outline and its fill never painting a pixel twice.
#include "gdi_test_support.h"

namespace mfp::test {
namespace {

using namespace mfp::gdi;

// One row of the line table. The picture has h rows of w characters joined by '/', with X where
// the pixel has the colour asked for and '.' elsewhere, so its size must agree with w and h.
struct LineCase {
  const char* name;
  int w, h;
  POINT from, to;
  const char* picture;
};

// Test names show the case's number only.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LinePixels : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePixels, MatchTable) {
  const LineCase& c = GetParam();
  auto b = Canvas24(c.w, c.h);
  POINT pts[2] = {c.from, c.to};
  // Two points make a single segment, and pen colour 0 is black, which is what the picture is then
  // taken of.
  Polyline(b->surface(), pts, 2, Pen{PS_SOLID, 1, 0}, DrawState{});
  EXPECT_EQ(Picture(b->surface(), kBlack24), c.picture) << c.name;
}

// The last two cases pin the tie rule. From (0,0) to (4,1) the line is exactly half way between
// the rows at x = 2 and moves to row 1 there, giving "XX.../..XX.". From (0,4) to (1,0) the tie is
// at y = 2 and x moves to 1. The suffix is the index because the case names hold spaces and
// commas, which gtest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Bresenham, LinePixels,
    ::testing::Values(LineCase{"zero length draws nothing", 3, 1, {1, 0}, {1, 0}, "..."},
                      LineCase{"horizontal leaves out its last pixel", 5, 1, {0, 0}, {4, 0}, "XXXX."},
                      LineCase{"leftwards", 5, 1, {4, 0}, {0, 0}, ".XXXX"},
                      LineCase{"vertical", 1, 4, {0, 0}, {0, 3}, "X/X/X/."},
                      LineCase{"diagonal", 4, 4, {0, 0}, {3, 3}, "X.../.X../..X./...."},
                      LineCase{"shallow, half steps move on", 5, 2, {0, 0}, {4, 1}, "XX.../..XX."},
                      LineCase{"steep upwards", 2, 5, {0, 4}, {1, 0}, "../.X/.X/X./X."}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(Lines, PolylineDrawsEveryJointOnce) {
  // With XOR a pixel drawn twice would come back white.
  auto b = Canvas24(5, 5);
  // Each segment leaves its end point to the next one: x 0 to 2 on row 0, then y 0 to 2 in column
  // 3, then x 3 to 1 on row 3. That is nine pixels, with the joints (3,0) and (3,3) drawn as
  // starts and (0,3) left out as the last point.
  POINT pts[4] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  DrawState st;
  st.rop2 = R2_XORPEN;
  Polyline(b->surface(), pts, 4, Pen{PS_SOLID, 1, RGB(255, 255, 255)}, st);
  EXPECT_EQ(Picture(b->surface(), kBlack24), "XXXX./...X./...X./.XXX./.....");
}

TEST(Lines, DotsAndGapsByBackgroundMode) {
  auto opaque = Canvas24(12, 1, RGB(0, 0, 255));
  auto transparent = Canvas24(12, 1, RGB(0, 0, 255));
  // The end point lies one past the canvas, so leaving it out still covers all twelve pixels, two
  // full periods of three on and three off.
  POINT pts[2] = {{0, 0}, {12, 0}};
  DrawState st;
  st.bkColor = RGB(255, 255, 255);
  Pen dot{PS_DOT, 1, 0};
  Polyline(opaque->surface(), pts, 2, dot, st);
  // The state is changed between the two calls: the first line fills its gaps with bkColor, the
  // second must leave the blue canvas showing through.
  st.bkMode = TRANSPARENT;
  Polyline(transparent->surface(), pts, 2, dot, st);
  EXPECT_EQ(Picture(opaque->surface(), kBlack24), "XXX...XXX...");
  EXPECT_EQ(Picture(opaque->surface(), kWhite24), "...XXX...XXX");
  // Colours read back are 0xRRGGBB, while RGB() builds a COLORREF with red in the low byte. RGB(0,
  // 0, 255) is therefore looked up as 0x0000FF here, and RGB(255, 0, 0) as 0xFF0000 in the tests
  // below.
  EXPECT_EQ(Picture(transparent->surface(), 0x0000FF), "...XXX...XXX");  // gaps untouched (blue)
}

TEST(Lines, WidePensCoverTheirWidth) {
  auto odd = Canvas24(12, 9);
  auto even = Canvas24(12, 9);
  POINT pts[2] = {{2, 4}, {9, 4}};
  // Width 3 around y = 4 gives rows 3 to 5, and the ends reach from x = 1 to x = 10. Unlike the
  // one-pixel pen, a wide pen does cover its last point.
  Polyline(odd->surface(), pts, 2, Pen{PS_SOLID, 3, 0}, DrawState{});
  Polyline(even->surface(), pts, 2, Pen{PS_SOLID, 2, 0}, DrawState{});
  // Three rows with round ends one pixel beyond each end point.
  EXPECT_EQ(Picture(odd->surface(), kBlack24),
            "............/............/............/.XXXXXXXXXX./.XXXXXXXXXX./.XXXXXXXXXX./"
            "............/............/............");
  int rows = 0;
  // An even width has no middle row, so the test counts black rows in one column and leaves open
  // which side of y = 4 the second row falls on.
  for (int y = 0; y < 9; ++y) rows += ReadPixel(even->surface(), 5, y) == kBlack24;
  EXPECT_EQ(rows, 2);
}

TEST(Shapes, RectangleOutlineAndFill) {
  auto b = Canvas24(6, 5);
  Pen pen{PS_SOLID, 1, 0};
  Brush red = Brush::Solid(RGB(255, 0, 0));
  // Right and bottom are exclusive: the outline takes x 0 to 3 and y 0 to 2, which leaves the
  // brush just (1,1) and (2,1).
  Rectangle(b->surface(), 0, 0, 4, 3, &pen, &red, DrawState{});
  EXPECT_EQ(Picture(b->surface(), kBlack24), "XXXX../X..X../XXXX../....../......");
  EXPECT_EQ(Picture(b->surface(), 0xFF0000), "....../.XX.../....../....../......");
}

TEST(Shapes, RectangleWithoutPenIsOneSmaller) {
  auto b = Canvas24(6, 5);
  Brush black = Brush::Solid(0);
  // With a pen this box would reach x = 4 and y = 3. Without one the fill stops a pixel earlier on
  // both sides, at x = 3 and y = 2.
  Rectangle(b->surface(), 1, 1, 5, 4, nullptr, &black, DrawState{});
  EXPECT_EQ(Picture(b->surface(), kBlack24), "....../.XXX../.XXX../....../......");
}

TEST(Shapes, EllipseInFiveByFiveBox) {
  auto b = Canvas24(5, 5);
  Pen pen{PS_SOLID, 1, 0};
  Brush red = Brush::Solid(RGB(255, 0, 0));
  // The two pictures share the box without overlap: 12 outline pixels, 9 filled ones and the 4
  // corners left white make up the 25.
  Ellipse(b->surface(), 0, 0, 5, 5, &pen, &red, DrawState{});
  EXPECT_EQ(Picture(b->surface(), kBlack24), ".XXX./X...X/X...X/X...X/.XXX.");
  EXPECT_EQ(Picture(b->surface(), 0xFF0000), "...../.XXX./.XXX./.XXX./.....");
}

TEST(Shapes, EllipseFillAndOutlineDoNotOverlap) {
  auto b = Canvas24(9, 7);
  Pen pen{PS_SOLID, 1, RGB(255, 255, 255)};
  Brush white = Brush::Solid(RGB(255, 255, 255));
  DrawState st;
  st.rop2 = R2_XORPEN;
  // White XOR on a white canvas gives black once and white again if repeated, so a pixel painted
  // by both pen and brush would show as white. The 10 by 8 box is one larger than the canvas each
  // way, so its last column and row are cut off.
  Ellipse(b->surface(), 0, 0, 10, 8, &pen, &white, st);
  // Every pixel of the shape flipped once: black; the corners stay white.
  EXPECT_EQ(ReadPixel(b->surface(), 4, 3), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 0, 3), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 0, 0), kWhite24);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      // Both colours are white, so XOR can leave nothing but black or white, whatever the number
      // of passes.
      uint32_t v = ReadPixel(b->surface(), x, y);
      ASSERT_TRUE(v == kBlack24 || v == kWhite24);
    }
}

TEST(Shapes, RoundRectCutsItsCorners) {
  auto b = Canvas24(8, 6);
  Brush black = Brush::Solid(0);
  Pen pen{PS_SOLID, 1, 0};
  // The 4 by 4 corner ellipse has a radius of 2, enough to leave (0,0) and the opposite corner
  // (7,5) unpainted, while points on the straight edges and inside are black.
  RoundRect(b->surface(), 0, 0, 8, 6, 4, 4, &pen, &black, DrawState{});
  EXPECT_EQ(ReadPixel(b->surface(), 0, 0), kWhite24);
  EXPECT_EQ(ReadPixel(b->surface(), 7, 5), kWhite24);
  EXPECT_EQ(ReadPixel(b->surface(), 3, 0), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 0, 3), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 4, 3), kBlack24);
}

TEST(Shapes, PieKeepsItsQuarter) {
  auto b = Canvas24(21, 21);
  Brush black = Brush::Solid(0);
  // From the ray to the right to the ray upwards, counterclockwise: the
  // top right quarter.
  Pie(b->surface(), 0, 0, 21, 21, 20, 10, 10, 0, nullptr, &black, DrawState{});
  // The probes lie 4 pixels each way from the centre (10,10), one per quarter. Since y grows
  // downwards, (14,6) is the top right one.
  EXPECT_EQ(ReadPixel(b->surface(), 14, 6), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 6, 6), kWhite24);
  EXPECT_EQ(ReadPixel(b->surface(), 14, 14), kWhite24);
  EXPECT_EQ(ReadPixel(b->surface(), 6, 14), kWhite24);
  // Clockwise the same rays take the other three quarters.
  auto c = Canvas24(21, 21);
  DrawState cw;
  // The rays stay the same and just the direction changes, so a pie that ignored arcDirection
  // would fill the top right quarter again and fail here.
  cw.arcDirection = AD_CLOCKWISE;
  Pie(c->surface(), 0, 0, 21, 21, 20, 10, 10, 0, nullptr, &black, cw);
  EXPECT_EQ(ReadPixel(c->surface(), 14, 6), kWhite24);
  EXPECT_EQ(ReadPixel(c->surface(), 6, 6), kBlack24);
  EXPECT_EQ(ReadPixel(c->surface(), 14, 14), kBlack24);
}

TEST(Shapes, ChordFillsTheArcSideOnly) {
  auto b = Canvas24(21, 21);
  Brush black = Brush::Solid(0);
  Pen pen{PS_SOLID, 1, 0};
  // The upper half: the chord runs along the horizontal diameter.
  Chord(b->surface(), 0, 0, 21, 21, 20, 10, 0, 10, &pen, &black, DrawState{});
  // Counterclockwise from the right end to the left end goes over the top, so row 4 is filled and
  // row 16 stays white.
  EXPECT_EQ(ReadPixel(b->surface(), 10, 4), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 10, 16), kWhite24);
  EXPECT_EQ(ReadPixel(b->surface(), 10, 10), kBlack24);  // the chord itself
}

TEST(Shapes, ArcDrawsOnlyItsPart) {
  auto b = Canvas24(21, 21);
  Arc(b->surface(), 0, 0, 21, 21, 20, 10, 10, 0, Pen{PS_SOLID, 1, 0}, DrawState{});
  // Both ends of the quarter, (10,0) and (20,10), belong to the arc. The white centre shows that
  // no radii are drawn, which would meet there.
  EXPECT_EQ(ReadPixel(b->surface(), 10, 0), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 20, 10), kBlack24);
  EXPECT_EQ(ReadPixel(b->surface(), 0, 10), kWhite24);
  EXPECT_EQ(ReadPixel(b->surface(), 10, 20), kWhite24);
  EXPECT_EQ(ReadPixel(b->surface(), 10, 10), kWhite24);
}

TEST(Polygons, FillKeepsInsideTheVertices) {
  auto filled = Canvas24(6, 5);
  auto framed = Canvas24(6, 5);
  POINT box[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  Brush black = Brush::Solid(0);
  Pen pen{PS_SOLID, 1, 0};
  // The same four vertices give different extents. The fill leaves out the right and bottom edges,
  // so it is 4 by 3; the pen runs through the vertices themselves, so the frame is 5 by 4. The
  // frame is also closed from the last point back to the first without that point being repeated.
  Polygon(filled->surface(), box, 4, nullptr, &black, DrawState{});
  Polygon(framed->surface(), box, 4, &pen, nullptr, DrawState{});
  EXPECT_EQ(Picture(filled->surface(), kBlack24), "XXXX../XXXX../XXXX../....../......");
  EXPECT_EQ(Picture(framed->surface(), kBlack24), "XXXXX./X...X./X...X./XXXXX./......");
}

TEST(Polygons, AlternateAndWinding) {
  // Two squares wound the same way, one inside the other.
  POINT pts[8] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
  // Splits pts into two polygons of four points each; the counts must add up to no more than the
  // array holds.
  int counts[2] = {4, 4};
  Brush black = Brush::Solid(0);
  DrawState st;
  auto alternate = Canvas24(9, 9);
  PolyPolygon(alternate->surface(), pts, counts, 2, nullptr, &black, st);
  st.polyFillMode = WINDING;
  auto winding = Canvas24(9, 9);
  PolyPolygon(winding->surface(), pts, counts, 2, nullptr, &black, st);
  // The point (4,4) is inside both squares. Alternate sees an even number of edges and leaves a
  // hole, while winding adds both turns to 2, which is not zero, and fills it. The areas follow: 8
  // * 8 = 64, less 4 * 4 = 16 for the hole.
  EXPECT_EQ(ReadPixel(alternate->surface(), 4, 4), kWhite24);
  EXPECT_EQ(ReadPixel(alternate->surface(), 1, 4), kBlack24);
  EXPECT_EQ(ReadPixel(winding->surface(), 4, 4), kBlack24);
  EXPECT_EQ(Count(alternate->surface(), kBlack24), 64 - 16);
  EXPECT_EQ(Count(winding->surface(), kBlack24), 64);
}

TEST(Shapes, ClipLimitsDrawing) {
  auto b = Canvas24(8, 8);
  Brush black = Brush::Solid(0);
  Clip clip = Clip::FromRects({RECT{0, 0, 2, 8}, RECT{6, 0, 8, 8}});
  // Rows 3 and 4 are filled, but just columns 0, 1, 6 and 7 lie in the clip's two strips; the gap
  // between them must stay white.
  FillRect(b->surface(), RECT{0, 3, 8, 5}, black, DrawState{}, &clip);
  EXPECT_EQ(Picture(b->surface(), kBlack24),
            "......../......../......../XX....XX/XX....XX/......../......../........");
}

TEST(Clips, OverlappingRectanglesCoverEachPixelOnce) {
  // The first two squares share 2 by 2 pixels and the third repeats the first, so the union is 28.
  // Overlapping rectangles kept in the list would make an XOR drawing paint those pixels twice.
  Clip clip = Clip::FromRects({RECT{0, 0, 4, 4}, RECT{2, 2, 6, 6}, RECT{0, 0, 4, 4}});
  int area = 0;
  for (const RECT& r : clip.rects()) area += (r.right - r.left) * (r.bottom - r.top);
  EXPECT_EQ(area, 16 + 16 - 4);
  EXPECT_TRUE(clip.Contains(5, 5));
  // The point (5,1) is within the bounding box of the union but in neither square.
  EXPECT_FALSE(clip.Contains(5, 1));
}

}  // namespace
}  // namespace mfp::test

namespace mfp::test {
namespace {

using namespace mfp::gdi;

// Coordinates far outside the bitmap cost no more than the bitmap itself
// and still draw what falls on it.
TEST(Bounds, HugeCoordinatesStayOnTheBitmap) {
  auto b = Canvas24(16, 8);
  Brush black = Brush::Solid(0);
  Pen pen{PS_SOLID, 1, 0};
  Ellipse(b->surface(), -1000000000, -1000000000, 1000000000, 1000000000, nullptr, &black, DrawState{});
  EXPECT_EQ(Count(b->surface(), kBlack24), 16 * 8);

  auto line = Canvas24(16, 8);
  // The ends are 4,000,000,000 apart, more than a 32-bit int holds, so differences between
  // coordinates need a wider type.
  POINT across[2] = {{-2000000000, 3}, {2000000000, 3}};
  Polyline(line->surface(), across, 2, pen, DrawState{});
  EXPECT_EQ(Count(line->surface(), kBlack24), 16);
  // Drawn over the first line: the pen covers rows 2 to 4, row 3 is already black, and the count
  // comes to 48.
  Polyline(line->surface(), across, 2, Pen{PS_SOLID, 3, 0}, DrawState{});
  EXPECT_EQ(Count(line->surface(), kBlack24), 16 * 3);

  auto poly = Canvas24(16, 8);
  POINT tri[3] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
  Polygon(poly->surface(), tri, 3, &pen, &black, DrawState{});
  EXPECT_EQ(Count(poly->surface(), kBlack24), 16 * 8);

  auto rect = Canvas24(16, 8);
  FillRect(rect->surface(), RECT{-2000000000, -2000000000, 2000000000, 2000000000}, black, DrawState{});
  EXPECT_EQ(Count(rect->surface(), kBlack24), 16 * 8);

  auto src = Mono(2, 2, 0);
  auto stretched = Canvas24(16, 8);
  // A target of 536,870,912 pixels each way is accepted and clipped to the canvas, while
  // 2,000,000,000 below is refused with FALSE. The limit lies somewhere between the two.
  EXPECT_TRUE(StretchBlt(stretched->surface(), 0, 0, 1 << 29, 1 << 29, &src->surface(), 0, 0, 2, 2, SRCCOPY, nullptr,
                         DrawState{}));
  EXPECT_EQ(Count(stretched->surface(), kBlack24), 16 * 8);
  EXPECT_FALSE(StretchBlt(stretched->surface(), 0, 0, 2000000000, 2000000000, &src->surface(), 0, 0, 2, 2, SRCCOPY,
                          nullptr, DrawState{}));
}

}  // namespace
}  // namespace mfp::test
