// Pages sharing a side: each page drawn whole and scaled into its cell of
// the grid, in the order the page header asks, turned a quarter where the
// pages sit better so; pages fitted to larger or smaller paper; page boxes.
// Each page is one colour over its whole area, so that the side shows
// exactly which page went where.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "booklet.h"
#include "metafile_builder.h"
#include "side.h"

namespace imetest {
namespace {

using imgraster::PageFormat;
using imgraster::Rect;
using imgraster::Strip;

// A page's colour: distinct for the first twenty pages.
uint32_t PageColour(int k) { return uint32_t(0x101010 * (k % 8) + 0x400000 * (k / 8) + 0x000020); }
uint32_t AsRecord(uint32_t rgb) { return MetafileBuilder::Rgb(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

struct Side {
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB
  size_t firstPage = 0;
  uint16_t bin = 0;  // the header's that feeds the side's sheet
  uint32_t At(int x, int y) const { return px[size_t(y) * width + x]; }
};

std::vector<Side> DrawSides(const std::string& bytes, int rows = 23) {
  std::vector<Side> sides;
  std::string why;
  EXPECT_TRUE(imgraster::DrawJobPages(
      reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), rows,
      [&](const metstream::MetPageHeader& header, size_t number, const PageFormat& f, const Strip& strip) {
        if (strip.top() == 0)
          sides.push_back(Side{f.width, f.height, std::vector<uint32_t>(size_t(f.width) * f.height), number, header.bin});
        for (int y = strip.top(); y < strip.bottom(); ++y)
          for (int x = 0; x < f.width; ++x) {
            const uint8_t* p = strip.Row(y) + 3 * x;
            sides.back().px[size_t(y) * f.width + x] = uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
          }
      },
      &why))
      << why;
  return sides;
}

// The side expected: the grid of `cols` x `rows` cells in the reading
// frame (the side turned so that the pages stand upright), each page as
// large as its cell holds and centred in it, `frame` pixels of black inside
// its edges.
enum class Turn { kNone, kTopLeft, kTopRight };
struct Expected {
  int cols, rows;
  Turn turn;
  bool down = false;  // filled down, then across
};
Side ExpectedSide(int w, int h, int pw, int ph, const Expected& e, int first, int count, int frame = 0) {
  Side s{w, h, std::vector<uint32_t>(size_t(w) * h, 0xFFFFFF), 0};
  const int rw = e.turn == Turn::kNone ? w : h, rh = e.turn == Turn::kNone ? h : w;
  const int cw = rw / e.cols, ch = rh / e.rows;
  // The page's size in its cell: the cell's width when the page is the
  // wider of the two in proportion, else its height.
  int sw, sh;
  if (long(cw) * ph <= long(ch) * pw) sw = cw, sh = int(long(ph) * cw / pw);
  else sh = ch, sw = int(long(pw) * ch / ph);
  for (int k = 0; k < count; ++k) {
    const int col = e.down ? k / e.rows : k % e.cols, row = e.down ? k % e.rows : k / e.cols;
    const int left = col * cw + (cw - sw) / 2, top = row * ch + (ch - sh) / 2;
    for (int v = top; v < top + sh; ++v)
      for (int u = left; u < left + sw; ++u) {
        // Reading frame to side: turned right to read puts the page's top
        // at the side's left edge; turned left, at its right edge.
        int x = u, y = v;
        if (e.turn == Turn::kTopLeft) x = v, y = h - 1 - u;
        if (e.turn == Turn::kTopRight) x = w - 1 - v, y = u;
        const bool edge = u < left + frame || u >= left + sw - frame || v < top + frame || v >= top + sh - frame;
        s.px[size_t(y) * w + x] = edge ? 0 : PageColour(first + k);
      }
  }
  return s;
}

size_t Differing(const Side& a, const Side& b) {
  if (a.width != b.width || a.height != b.height) return SIZE_MAX;
  size_t n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
  return n;
}

struct NupCase {
  const char* name;
  int pagesPerSheet, order, pages;
  int sideWidth, sideHeight;
  uint32_t orientation;
  Expected grid;
};

// Page counts that leave the last side partly empty; both orders; both
// side orientations.
const NupCase kNupCases[] = {
    {"two_portrait", 2, 0, 3, 200, 280, kPagePortrait, {2, 1, Turn::kTopLeft}},
    {"two_landscape", 2, 1, 3, 280, 200, kPageLandscape, {1, 2, Turn::kTopRight}},
    {"four_across", 4, 1, 5, 200, 280, kPagePortrait, {2, 2, Turn::kNone}},
    {"four_down", 4, 2, 7, 200, 280, kPagePortrait, {2, 2, Turn::kNone, true}},
    {"six", 6, 0, 8, 200, 280, kPagePortrait, {3, 2, Turn::kTopLeft}},
    {"six_down", 6, 2, 6, 200, 280, kPagePortrait, {3, 2, Turn::kTopLeft, true}},
    {"eight", 8, 0, 9, 200, 280, kPagePortrait, {4, 2, Turn::kTopLeft}},
    {"nine", 9, 0, 10, 200, 280, kPagePortrait, {3, 3, Turn::kNone}},
    {"sixteen", 16, 0, 17, 200, 280, kPagePortrait, {4, 4, Turn::kNone}},
    {"sixteen_landscape", 16, 2, 16, 280, 200, kPageLandscape, {4, 4, Turn::kNone, true}},
};

class NupTest : public ::testing::TestWithParam<NupCase> {};

TEST_P(NupTest, EachPageLandsInItsCellInOrder) {
  const NupCase& c = GetParam();
  MetafileBuilder m(100, 100, 1);
  // The printing offsets leave a printable area of the side's size.
  for (int k = 0; k < c.pages; ++k) {
    m.BeginPage(c.sideWidth + 10, c.sideHeight + 6, 4, 2, 6, 4, c.orientation)
        .Layout(uint8_t(c.pagesPerSheet), uint8_t(c.order))
        .SolidRect(0, 0, c.sideWidth, c.sideHeight, AsRecord(PageColour(k)))
        .EndPage();
  }
  m.EndJob();
  const std::vector<Side> sides = DrawSides(m.bytes());
  const int expectedSides = (c.pages + c.pagesPerSheet - 1) / c.pagesPerSheet;
  ASSERT_EQ(sides.size(), size_t(expectedSides));
  for (int s = 0; s < expectedSides; ++s) {
    SCOPED_TRACE("side " + std::to_string(s));
    const int first = s * c.pagesPerSheet, count = std::min(c.pagesPerSheet, c.pages - first);
    EXPECT_EQ(sides[size_t(s)].firstPage, size_t(first + 1));
    const Side expected = ExpectedSide(c.sideWidth, c.sideHeight, c.sideWidth, c.sideHeight, c.grid, first, count);
    EXPECT_EQ(Differing(sides[size_t(s)], expected), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, NupTest, ::testing::ValuesIn(kNupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A page fitted to paper of another size: drawn at the content size the
// header gives and scaled, in proportion, to the side's printable area.
TEST(FittedPageTest, ContentIsScaledToTheSideBothWays) {
  struct Fit {
    const char* name;
    int contentWidth, contentHeight;
  };
  for (const Fit& f : {Fit{"enlarged", 100, 140}, Fit{"reduced_wide", 400, 200}, Fit{"enlarged_tall", 50, 140}}) {
    SCOPED_TRACE(f.name);
    MetafileBuilder m(100, 100, 1);
    m.BeginPage(200, 280).Layout(1, 0, 0, f.contentWidth, f.contentHeight);
    m.SolidRect(0, 0, f.contentWidth, f.contentHeight, AsRecord(PageColour(3))).EndPage().EndJob();
    const std::vector<Side> sides = DrawSides(m.bytes());
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(Differing(sides[0], ExpectedSide(200, 280, f.contentWidth, f.contentHeight, {1, 1, Turn::kNone}, 3, 1)),
              0u);
  }
}

// A page zoomed, kept at its size on other paper, or put at the top left
// corner, and a side printed upside down: the page's pixels where the
// flags put them, what passes the side cut off.
struct Sizing {
  const char* name;
  uint32_t flags;
  int contentWidth, contentHeight;  // or the zoom's percent in the width
  Rect place;                       // of the page on the 200 x 280 side, before any half turn
  int pageWidth, pageHeight;        // as drawn
  bool upsideDown = false;
};
const Sizing kSizings[] = {
    {"zoom_half_centred", 0x40, 50, 0, {50, 70, 150, 210}, 200, 280},
    {"zoom_half_top_left", 0x40 | 0x2000, 50, 0, {0, 0, 100, 140}, 200, 280},
    {"zoom_twice_cut", 0x40, 200, 0, {-100, -140, 300, 420}, 200, 280},
    {"zoom_out_of_range_is_none", 0x40 | 0x2000, 9, 0, {0, 0, 200, 280}, 200, 280},
    {"kept_smaller_centred", 0x20000, 100, 140, {50, 70, 150, 210}, 100, 140},
    {"kept_larger_top_left", 0x20000 | 0x2000, 300, 300, {0, 0, 300, 300}, 300, 300},
    {"fitted_top_left", 0x80 | 0x2000, 100, 100, {0, 0, 200, 200}, 100, 100},
    {"upside_down", kPageRotate180, 0, 0, {0, 0, 200, 280}, 200, 280, true},
    {"upside_down_zoomed", kPageRotate180 | 0x40 | 0x2000, 50, 0, {0, 0, 100, 140}, 200, 280, true},
};
void PrintTo(const Sizing& c, std::ostream* out) { *out << c.name; }

class SizingTest : public ::testing::TestWithParam<Sizing> {};

// The page is four quarters of its own colours, so that a turn or a cut
// shows.
TEST_P(SizingTest, ThePageLandsWhereItsFlagsPutIt) {
  const Sizing& c = GetParam();
  const int pw = c.pageWidth, ph = c.pageHeight;
  MetafileBuilder m(100, 100, 1);
  m.BeginPage(200, 280, 0, 0, 0, 0, kPagePortrait | c.flags).Sizing(0, c.contentWidth, c.contentHeight);
  for (int q = 0; q < 4; ++q)
    m.SolidRect(q % 2 * pw / 2, q / 2 * ph / 2, (q % 2 + 1) * pw / 2, (q / 2 + 1) * ph / 2, AsRecord(PageColour(q)));
  m.EndPage().EndJob();
  const std::vector<Side> sides = DrawSides(m.bytes());
  ASSERT_EQ(sides.size(), 1u);
  Side expected{200, 280, std::vector<uint32_t>(200 * 280, 0xFFFFFF), 0};
  const Rect& p = c.place;
  const int w = p.right - p.left, h = p.bottom - p.top;
  for (int v = std::max(p.top, 0); v < std::min(p.bottom, 280); ++v)
    for (int u = std::max(p.left, 0); u < std::min(p.right, 200); ++u) {
      // The page pixel under the side pixel.
      const int x = int(long(u - p.left) * pw / w), y = int(long(v - p.top) * ph / h);
      const int q = (x >= pw / 2) + 2 * (y >= ph / 2);
      const int sx = c.upsideDown ? 199 - u : u, sy = c.upsideDown ? 279 - v : v;
      expected.px[size_t(sy) * 200 + sx] = PageColour(q);
    }
  EXPECT_EQ(Differing(sides[0], expected), 0u);
}

INSTANTIATE_TEST_SUITE_P(Flags, SizingTest, ::testing::ValuesIn(kSizings),
                         [](const auto& info) { return std::string(info.param.name); });

// Header values at their limits are drawn within the side or refused,
// never drawn outside it, and take no more sides than the cap allows: a
// content size far larger than the side kept at its size, the largest
// zoom, a poster of the largest growth, a content size beyond what the
// engine draws.
TEST(SizingTest, ExtremeValuesStayInsideTheSide) {
  struct Extreme {
    const char* name;
    uint32_t flags;
    int contentWidth, contentHeight;
    uint8_t poster;
    size_t sides;  // 0: refused
  };
  const Extreme kExtremes[] = {
      {"kept_huge", 0x20000, 32000, 600, 0, 1},
      {"kept_wider_than_a_strip_holds", 0x20000, 65535, 600, 0, 0},
      {"kept_huge_centred_upside_down", 0x20000 | kPageRotate180, 30000, 20000, 0, 1},
      {"zoom_500_poster", 0x40, 500, 0, 2, 4},
      {"poster_capped", 0, 0, 0, 255, 256},
      {"kept_beyond_the_limit", 0x20000, 65536, 10, 0, 0},
      {"fitted_beyond_the_limit", 0x80, 40000, 40000, 0, 0},
  };
  for (const Extreme& e : kExtremes) {
    SCOPED_TRACE(e.name);
    MetafileBuilder m(100, 100, 1);
    m.BeginPage(40, 30).Sizing(e.flags, e.contentWidth, e.contentHeight).Poster(e.poster);
    m.SolidRect(0, 0, 40000, 40000, AsRecord(PageColour(2))).EndPage().EndJob();
    size_t sides = 0;
    std::string why;
    const bool drawn = imgraster::DrawJobPages(
        reinterpret_cast<const uint8_t*>(m.bytes().data()), m.bytes().size(), 7,
        [&](const metstream::MetPageHeader&, size_t, const PageFormat& f, const Strip& strip) {
          EXPECT_EQ(f.width, 40);
          EXPECT_EQ(f.height, 30);
          sides += strip.top() == 0;
        },
        &why);
    EXPECT_EQ(drawn, e.sides > 0) << why;
    if (drawn) EXPECT_EQ(sides, e.sides);
  }
}

// A poster: the page enlarged `growth` times across `growth` x `growth`
// sides, each side one tile of it, counted across then down.
TEST(PosterTest, EachSideIsOneTileOfThePageEnlarged) {
  for (const int growth : {2, 3}) {
    SCOPED_TRACE(growth);
    MetafileBuilder m(100, 100, 1);
    m.BeginPage(120, 90).Poster(uint8_t(growth));
    // A grid of growth x growth blocks, each of its own colour.
    for (int k = 0; k < growth * growth; ++k)
      m.SolidRect(k % growth * 120 / growth, k / growth * 90 / growth, (k % growth + 1) * 120 / growth,
                  (k / growth + 1) * 90 / growth, AsRecord(PageColour(k)));
    m.EndPage().EndJob();
    const std::vector<Side> sides = DrawSides(m.bytes());
    ASSERT_EQ(sides.size(), size_t(growth * growth));
    for (int t = 0; t < growth * growth; ++t) {
      const Side expected{120, 90, std::vector<uint32_t>(120 * 90, PageColour(t)), 1};
      EXPECT_EQ(Differing(sides[size_t(t)], expected), 0u) << "tile " << t;
    }
  }
}

// More pages per sheet make no poster.
TEST(PosterTest, PagesPerSheetMakeNone) {
  MetafileBuilder m(100, 100, 1);
  m.BeginPage(200, 280).Layout(4).Poster(2).SolidRect(0, 0, 200, 280, AsRecord(PageColour(1))).EndPage().EndJob();
  const std::vector<Side> sides = DrawSides(m.bytes());
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_EQ(Differing(sides[0], ExpectedSide(200, 280, 200, 280, {2, 2, Turn::kNone}, 1, 1)), 0u);
}

// The booklet's order: the pages of each side, left then right, -1 empty.
struct BookletOrder {
  int pages;
  bool boundRight;
  std::vector<std::array<int, 2>> sides;
};
TEST(BookletOrderTest, SheetsFoldedTogetherReadInOrder) {
  const BookletOrder kOrders[] = {
      {1, false, {{-1, 0}, {-1, -1}}},
      {4, false, {{3, 0}, {1, 2}}},
      {5, false, {{-1, 0}, {1, -1}, {-1, 2}, {3, 4}}},
      {8, false, {{7, 0}, {1, 6}, {5, 2}, {3, 4}}},
      {8, true, {{0, 7}, {6, 1}, {2, 5}, {4, 3}}},
      {0, false, {}},
  };
  for (const BookletOrder& o : kOrders)
    EXPECT_EQ(imgraster::BookletSides(o.pages, o.boundRight), o.sides) << o.pages << (o.boundRight ? " right" : "");
}

// A booklet job: its pages two to a side in booklet order, each re-read
// from the stream (the bitmap a later page names kept from the page that
// brought it); a page of another kind ends the booklet and goes on after it.
TEST(BookletTest, PagesGoOnTheSidesInBookletOrder) {
  MetafileBuilder m(100, 100, 1);
  m.JobFlags(0x2);
  for (int k = 0; k < 5; ++k)
    m.BeginPage(200, 280).Layout(2).SolidRect(0, 0, 200, 280, AsRecord(PageColour(k))).EndPage();
  m.BeginPage(200, 280).Layout(1).SolidRect(0, 0, 200, 280, AsRecord(PageColour(9))).EndPage();
  m.EndJob();
  const std::vector<Side> sides = DrawSides(m.bytes());
  ASSERT_EQ(sides.size(), 5u);
  const Expected twoUp{2, 1, Turn::kTopLeft};
  // Page k of the booklet in cell `cell` of a side.
  auto side = [&](std::initializer_list<int> cells) {
    Side s{200, 280, std::vector<uint32_t>(200 * 280, 0xFFFFFF), 0};
    int cell = 0;
    for (const int k : cells) {
      if (k >= 0) {
        const Side one = ExpectedSide(200, 280, 200, 280, twoUp, k - cell, cell + 1);
        // Only the cell's own page: the earlier cells come from `one` too.
        const Side before = cell ? ExpectedSide(200, 280, 200, 280, twoUp, k - cell, cell) : Side{};
        for (size_t i = 0; i < s.px.size(); ++i)
          if (one.px[i] != (cell ? before.px[i] : 0xFFFFFFu)) s.px[i] = one.px[i];
      }
      ++cell;
    }
    return s;
  };
  EXPECT_EQ(Differing(sides[0], side({-1, 0})), 0u);
  EXPECT_EQ(Differing(sides[1], side({1, -1})), 0u);
  EXPECT_EQ(Differing(sides[2], side({-1, 2})), 0u);
  EXPECT_EQ(Differing(sides[3], side({3, 4})), 0u);
  EXPECT_EQ(sides[0].firstPage, 1u);
  EXPECT_EQ(sides[3].firstPage, 4u);
  EXPECT_EQ(sides[4].At(100, 140), PageColour(9));
  EXPECT_EQ(sides[4].firstPage, 6u);
}

// A printed cover from another bin stays in the booklet: the driver chose
// bins side by side in document order (a cover of one side, pages 1 and
// 2, or of both sides of its sheet, pages 1 to 4), and the booklet's
// sides are fed in printing order as those sides were, so the cover's
// sheet is the outermost.
TEST(BookletTest, TheCoverSheetIsFedAsTheCoverPagesAsk) {
  struct Cover {
    int coverPages;
    std::vector<uint16_t> bins;  // of the booklet's sides in printing order
  };
  for (const Cover& c : {Cover{2, {3, 257, 257, 257}}, Cover{4, {3, 3, 257, 257}}}) {
    SCOPED_TRACE(c.coverPages);
    MetafileBuilder m(100, 100, 1);
    m.JobFlags(0x2);
    for (int k = 0; k < 7; ++k) {
      const bool cover = k < c.coverPages;
      m.BeginPage(200, 280, 0, 0, 0, 0, kPagePortrait, cover ? 3 : 257, cover ? "Cover" : "Plain")
          .Layout(2)
          .SolidRect(0, 0, 200, 280, AsRecord(PageColour(k)))
          .EndPage();
    }
    m.EndJob();
    const std::vector<Side> sides = DrawSides(m.bytes());
    ASSERT_EQ(sides.size(), 4u);
    std::vector<uint16_t> bins;
    std::vector<size_t> firsts;
    for (const Side& s : sides) bins.push_back(s.bin), firsts.push_back(s.firstPage);
    EXPECT_EQ(bins, c.bins);
    EXPECT_EQ(firsts, (std::vector<size_t>{1, 2, 6, 4}));  // (8) 1, 2 7, 6 3, 4 5: the first page placed
  }
}

// Page boxes: a frame of the job's border width inside each page placed
// (one pixel when the width is 0); the side's empty cell has none.
TEST(PageBoxTest, EachPlacedPageIsFramed) {
  for (const int width : {0, 3}) {
    SCOPED_TRACE(width);
    MetafileBuilder m(100, 100, 1);
    m.BorderWidth(uint16_t(width));
    for (int k = 0; k < 3; ++k)
      m.BeginPage(200, 280).Layout(4, 0, 1).SolidRect(0, 0, 200, 280, AsRecord(PageColour(k))).EndPage();
    m.EndJob();
    const std::vector<Side> sides = DrawSides(m.bytes());
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(Differing(sides[0], ExpectedSide(200, 280, 200, 280, {2, 2, Turn::kNone}, 0, 3, std::max(width, 1))),
              0u);
  }
}

// A page that cannot join the open side ends it: another count, a sheet
// closed by the driver, and a page on a side of its own.
TEST(SideGroupingTest, APageOfAnotherKindStartsANewSide) {
  MetafileBuilder m(100, 100, 1);
  auto page = [&](int k, uint8_t perSheet, uint32_t flags = kPagePortrait) {
    m.BeginPage(200, 280, 0, 0, 0, 0, flags).Layout(perSheet).SolidRect(0, 0, 200, 280, AsRecord(PageColour(k))).EndPage();
  };
  page(0, 4), page(1, 4);
  page(2, 2);                                  // another count
  page(3, 2, kPagePortrait | kPageSheetClosed);  // the driver closed the sheet
  page(4, 1);                                  // a side of its own
  page(5, 4);
  m.EndJob();
  const std::vector<Side> sides = DrawSides(m.bytes());
  ASSERT_EQ(sides.size(), 5u);
  std::vector<size_t> firsts;
  for (const Side& s : sides) firsts.push_back(s.firstPage);
  EXPECT_EQ(firsts, (std::vector<size_t>{1, 3, 4, 5, 6}));
  EXPECT_EQ(Differing(sides[0], ExpectedSide(200, 280, 200, 280, {2, 2, Turn::kNone}, 0, 2)), 0u);
  EXPECT_EQ(Differing(sides[1], ExpectedSide(200, 280, 200, 280, {2, 1, Turn::kTopLeft}, 2, 1)), 0u);
  EXPECT_EQ(sides[3].At(100, 140), PageColour(4));  // drawn at its own size
}

// A gray job's side: its pages' grays in their cells, white elsewhere.
TEST(SideGroupingTest, AGrayJobsSideHoldsThePagesGrays) {
  MetafileBuilder m(100, 100, 0);
  for (int k = 0; k < 2; ++k)
    m.BeginPage(200, 280).Layout(4).SolidRect(0, 0, 200, 280, AsRecord(PageColour(k + 9))).EndPage();
  m.EndJob();
  const std::vector<Side> sides = DrawSides(m.bytes());
  ASSERT_EQ(sides.size(), 1u);
  auto gray = [](uint32_t c) {
    const uint32_t g = (74 * (c >> 16 & 0xFF) + 155 * (c >> 8 & 0xFF) + 27 * (c & 0xFF)) >> 8;
    return g << 16 | g << 8 | g;
  };
  EXPECT_EQ(sides[0].At(50, 70), gray(PageColour(9)));
  EXPECT_EQ(sides[0].At(150, 70), gray(PageColour(10)));
  EXPECT_EQ(sides[0].At(50, 210), 0xFFFFFFu);
  EXPECT_EQ(sides[0].At(150, 210), 0xFFFFFFu);
}

// More pages to a side than it has pixels across: refused, never drawn
// outside the side.
TEST(SideGroupingTest, ASideTooSmallForItsGridIsRefused) {
  MetafileBuilder m(100, 100, 1);
  m.BeginPage(12, 9).Layout(255).SolidRect(0, 0, 12, 9, AsRecord(PageColour(1))).EndPage().EndJob();
  std::string why;
  EXPECT_FALSE(imgraster::DrawJobPages(reinterpret_cast<const uint8_t*>(m.bytes().data()), m.bytes().size(), 4,
                                       [](const metstream::MetPageHeader&, size_t, const PageFormat&, const Strip&) {},
                                       &why));
  EXPECT_NE(why.find("cannot hold 255 pages"), std::string::npos) << why;
}

}  // namespace
}  // namespace imetest
