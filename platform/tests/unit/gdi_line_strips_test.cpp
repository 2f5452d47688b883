// Lines drawn a few rows at a time, as the image engine draws a page in
// strips: each strip (a bitmap of some rows, the points moved up by its
// top) must hold exactly the rows of the same lines drawn whole, whatever
// part of a line falls outside it.
#include "gdi_test_support.h"

namespace mfp::test {
namespace {

using namespace mfp::gdi;

// Draws each case once on a full bitmap and then again strip by strip, and compares every pixel of
// a strip with the row it stands for. Draw serves both, with an offset of 0 for the whole, so the
// two differ only in the offset and the bitmap's height. That makes clipping at the upper and
// lower edge the thing under test, including where a line enters a strip and where its dashes
// resume.
struct StripCase {
  const char* name;
  std::vector<POINT> points;
  Pen pen;
  int bkMode;
  bool filled;  // a polygon with a brush inside the outline
};

// GoogleTest finds this by the type's namespace and uses it to show a failing case by its name.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

// 47 is no multiple of 3, 7 or 16, so those strip heights end with a shorter strip, such as 15
// rows after two of 16.
constexpr int kWidth = 61, kHeight = 47;

void Draw(Surface& s, const StripCase& c, int dy) {
  std::vector<POINT> pts = c.points;
  // Only the copy is moved, as the case is used again for the next strip. With a top of 16, a
  // point at y 40 lands on 24, and points above the strip become negative.
  for (POINT& p : pts) p.y -= dy;
  DrawState st;
  st.bkMode = c.bkMode;
  st.bkColor = RGB(0, 0, 255);
  if (c.filled) {
    const Brush brush = Brush::Solid(RGB(0, 255, 0));
    Polygon(s, pts.data(), int(pts.size()), &c.pen, &brush, st);
  } else {
    Polyline(s, pts.data(), int(pts.size()), c.pen, st);
  }
}

class LineStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(LineStrips, EveryStripHoldsTheRowsOfTheWholeDrawing) {
  const StripCase& c = GetParam();
  auto whole = Canvas24(kWidth, kHeight);
  Draw(whole->surface(), c, 0);
  for (int rows : {1, 3, 7, 16}) {
    for (int top = 0; top < kHeight; top += rows) {
      const int n = std::min(rows, kHeight - top);
      auto strip = Canvas24(kWidth, n);
      Draw(strip->surface(), c, top);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < kWidth; ++x)
          ASSERT_EQ(ReadPixel(strip->surface(), x, y), ReadPixel(whole->surface(), x, top + y))
              << c.name << ": strips of " << rows << " rows, pixel " << x << "," << top + y;
    }
  }
}

const Pen kThin{PS_SOLID, 1, RGB(0, 0, 0)};
const Pen kDashed{PS_DASH, 1, RGB(255, 0, 0)};
const Pen kDotted{PS_DOT, 1, RGB(0, 0, 0)};

// Test names may hold only letters, digits and underscores, so the index serves as name instead of
// the descriptive text with its blanks and commas.
INSTANTIATE_TEST_SUITE_P(
    Strips, LineStrips,
    ::testing::Values(
        StripCase{"shallow across", {{0, 3}, {60, 40}}, kThin, TRANSPARENT, false},
        StripCase{"shallow rising", {{60, 30}, {0, 2}}, kThin, TRANSPARENT, false},
        StripCase{"one row's step", {{-5, 20}, {70, 21}}, kThin, TRANSPARENT, false},
        StripCase{"horizontal", {{3, 10}, {58, 10}}, kThin, TRANSPARENT, false},
        StripCase{"steep", {{10, 0}, {25, 46}}, kThin, TRANSPARENT, false},
        StripCase{"steep leftwards upwards", {{50, 46}, {41, -3}}, kThin, TRANSPARENT, false},
        StripCase{"vertical", {{30, -10}, {30, 60}}, kThin, TRANSPARENT, false},
        StripCase{"diagonal", {{-20, -20}, {80, 80}}, kThin, TRANSPARENT, false},
        StripCase{"from far outside", {{-100000, -700}, {200000, 900}}, kThin, TRANSPARENT, false},
        StripCase{"far beyond, passing the corner", {{-3000, 50}, {50, -3000}}, kThin, TRANSPARENT, false},
        StripCase{"missing the bitmap", {{0, -5}, {60, -1}}, kThin, TRANSPARENT, false},
        StripCase{"dashes run on over strips", {{0, 5}, {60, 44}}, kDashed, TRANSPARENT, false},
        StripCase{"dots with opaque gaps", {{2, 44}, {59, 1}}, kDotted, OPAQUE, false},
        StripCase{"dashed polyline", {{1, 1}, {59, 9}, {40, 45}, {2, 30}}, kDashed, OPAQUE, false},
        StripCase{"outlined triangle", {{5, 2}, {58, 20}, {12, 45}}, kThin, TRANSPARENT, true},
        StripCase{"outline beyond the bitmap", {{-40, -9}, {90, 12}, {30, 70}}, kThin, TRANSPARENT, true}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace mfp::test
