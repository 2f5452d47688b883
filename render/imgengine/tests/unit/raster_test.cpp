// The rasteriser draws into strips, clipped to the strip, the page and the
// record's clip, as the GDI layer draws the same calls; it leaves the
// application's raw data to the device and answers for records that name
// what the page lacks. (Every record kind against the GDI layer's own
// drawing: tests/integration.)
#include <gtest/gtest.h>

#include "job_reader.h"
#include "metafile_builder.h"
#include "raster.h"
#include "side.h"

namespace imetest {
namespace {

using imgraster::PageFormat;
using imgraster::PageObjects;
using imgraster::Place;
using imgraster::Rasteriser;
using imgraster::Result;
using imgraster::Strip;

const uint32_t kBlack = MetafileBuilder::Rgb(0, 0, 0);
const uint32_t kRed = MetafileBuilder::Rgb(255, 0, 0);

// A page of records drawn whole into one strip, or strip by strip.
class RasterTest : public ::testing::Test {
 protected:
  // Draws the records of `page` (builder content between BeginPage and
  // EndPage) into a page of `w` x `h` pixels; the results in order.
  std::vector<Result> Draw(MetafileBuilder& page, int w, int h, bool colour = true, int stripRows = 0) {
    page.EndPage().EndJob();
    bytes_ = page.bytes();
    ime::MemorySource source(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    ime::JobReader reader(source);
    EXPECT_EQ(reader.Next(), ime::JobReader::Part::kJobStart);
    EXPECT_EQ(reader.Next(), ime::JobReader::Part::kPage) << reader.error();
    run_ = reader.page().run;
    run_.Seal();
    format_ = PageFormat{w, h, 300, 300, colour};
    pixels_.assign(size_t(w) * h * 3, 0);
    PageObjects objects;
    for (const auto& r : run_.records)
      if (PageObjects::IsObjectRecord(r.type)) objects.Keep(r);
    Rasteriser raster(format_);
    std::vector<Result> results;
    const int rows = stripRows ? stripRows : h;
    for (int top = 0; top < h; top += rows) {
      Strip strip(format_, top, std::min(rows, h - top));
      std::vector<Result> these;
      for (const auto& r : run_.records) these.push_back(raster.Draw(r, Place{strip, objects, 0, 0}));
      if (top == 0) results = these;
      for (int y = strip.top(); y < strip.bottom(); ++y)
        std::memcpy(&pixels_[size_t(y) * w * 3], strip.Row(y), size_t(w) * 3);
    }
    return results;
  }
  // The pixel as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    const uint8_t* p = &pixels_[(size_t(y) * format_.width + x) * 3];
    return uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
  }
  // Pixels of colour `rgb` in the rectangle.
  int Count(uint32_t rgb, int l = 0, int t = 0, int r = -1, int b = -1) const {
    if (r < 0) r = format_.width;
    if (b < 0) b = format_.height;
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += At(x, y) == rgb;
    return n;
  }
  static MetafileBuilder Page() {
    MetafileBuilder m;
    m.BeginPage(1000, 1000);
    return m;
  }

  std::string bytes_;
  ime::RecordRun run_;
  PageFormat format_;
  std::vector<uint8_t> pixels_;
};

TEST_F(RasterTest, ARectangleFillsItsPixelsRightAndBottomLeftOut) {
  MetafileBuilder m = Page();
  m.SolidRect(10, 20, 30, 25, kRed);
  EXPECT_EQ(Draw(m, 50, 50), std::vector<Result>{Result::kDrawn});
  EXPECT_EQ(Count(0xFF0000), 20 * 5);
  EXPECT_EQ(At(10, 20), 0xFF0000u);
  EXPECT_EQ(At(29, 24), 0xFF0000u);
  EXPECT_EQ(At(30, 24), 0xFFFFFFu);
  EXPECT_EQ(At(29, 25), 0xFFFFFFu);
}

TEST_F(RasterTest, AGrayPageDrawsEveryColourAsItsGray) {
  MetafileBuilder m = Page();
  m.SolidRect(0, 0, 4, 4, kRed);
  Draw(m, 8, 8, false);
  const uint32_t gray = (74 * 255) >> 8;
  EXPECT_EQ(At(1, 1), gray << 16 | gray << 8 | gray);
}

TEST_F(RasterTest, StripsGiveThePixelsOfTheWholePage) {
  auto page = [] {
    MetafileBuilder m = Page();
    m.Pen(5, 0x81, 3, kBlack).PointList(1, {{3, {5, 5, 90, 40, 20, 95}}});
    m.Poly(1, kRed, 5, 1).Line(0, 99, 99, 0, kBlack).FillRect(30, 30, 70, 70, MetafileBuilder::Rgb(0, 0, 255), kBlack);
    return m;
  };
  MetafileBuilder whole = page(), pieces = page();
  Draw(whole, 100, 100);
  const std::vector<uint8_t> once = pixels_;
  Draw(pieces, 100, 100, true, 7);
  EXPECT_TRUE(once == pixels_);
  EXPECT_GT(Count(0xFF0000), 500);
}

TEST_F(RasterTest, TheClipsRectanglesLimitTheFill) {
  MetafileBuilder m = Page();
  m.Clip(4, {{0, 0, 10, 10}, {5, 5, 20, 20}}).Clip(5, {}, 30, 30, 35, 35);
  m.FillRect(0, 0, 50, 50, kRed, 0, 4).FillRect(0, 0, 50, 50, kBlack, 0, 5);
  Draw(m, 50, 50);
  EXPECT_EQ(Count(0xFF0000), 100 + 225 - 25);  // the overlap painted once
  EXPECT_EQ(Count(0x000000), 25);              // a clip of bounds alone
  EXPECT_EQ(At(12, 2), 0xFFFFFFu);
}

TEST_F(RasterTest, APenOutlinesTheRectanglesBorderPixels) {
  MetafileBuilder m = Page();
  m.FillRect(2, 2, 12, 8, kRed, kBlack);
  Draw(m, 20, 20);
  EXPECT_EQ(Count(0x000000), 2 * 10 + 2 * 4);
  EXPECT_EQ(Count(0xFF0000), 8 * 4);
  EXPECT_EQ(At(11, 7), 0x000000u);
  EXPECT_EQ(At(12, 7), 0xFFFFFFu);
}

TEST_F(RasterTest, ALineLeavesOutItsLastPointAndAWidePenIsWide) {
  MetafileBuilder m = Page();
  m.Line(0, 0, 10, 0, kBlack).Pen(7, 0x81 | 0x10000 | 0x1000000, 3, kRed).Line(0, 10, 10, 10, 7);
  Draw(m, 20, 20);
  EXPECT_EQ(Count(0x000000, 0, 0, 20, 1), 10);
  EXPECT_EQ(Count(0xFF0000, 0, 9, 20, 12), 3 * 12);  // three rows, the round ends half the width beyond the ends
  EXPECT_EQ(Count(0xFF0000, 0, 8, 20, 9), 0);
}

TEST_F(RasterTest, TheFillRulesOfOverlappingFigures) {
  // A square inside a square, both drawn the same way round.
  const std::vector<int32_t> outer{0, 0, 20, 0, 20, 20, 0, 20}, inner{5, 5, 15, 5, 15, 15, 5, 15};
  for (int mode : {1, 2}) {
    MetafileBuilder m = Page();
    m.PointList(1, {{3, outer}, {3, inner}}).Poly(1, kBlack, 0, uint8_t(mode));
    Draw(m, 30, 30);
    EXPECT_EQ(Count(0x000000), mode == 1 ? 400 - 100 : 400) << "fill mode " << mode;
  }
}

TEST_F(RasterTest, RasterOperationsCombineWithThePage) {
  MetafileBuilder m = Page();
  m.SolidRect(0, 0, 10, 10, kRed).FillRect(5, 0, 15, 10, MetafileBuilder::Rgb(255, 255, 0), 0, 0, 7);  // xor
  Draw(m, 20, 10);
  EXPECT_EQ(At(7, 5), 0x00FF00u);   // red ^ yellow
  EXPECT_EQ(At(12, 5), 0x0000FFu);  // white ^ yellow
}

TEST_F(RasterTest, CoordinatesFarOffThePageCostNothing) {
  MetafileBuilder m = Page();
  m.SolidRect(-2000000000, -2000000000, 2000000000, 5, kRed);
  m.PointList(1, {{3, {-2000000000, 0, 2000000000, 0, 0, 2000000000}}}).Poly(1, kRed, 0, 1);
  m.Line(-2000000000, 3, 2000000000, 3, kBlack);
  Draw(m, 40, 40);
  EXPECT_EQ(Count(0x000000), 40);
  EXPECT_GT(Count(0xFF0000), 40 * 5);
}

// The application's raw data is the device's; references to what the page
// (or, for bitmaps, the job) lacks are damage.
TEST_F(RasterTest, RawDataIsLeftToTheDeviceAndMissingObjectsAreAnswered) {
  MetafileBuilder m = Page();
  m.Raw("%!PS");
  m.Record(kMetBrushPattern, 0, std::string("\x09\0\0\0\x01\0\0\x80", 8)).FillRect(0, 0, 5, 5, 9);  // no bitmap
  m.FillRect(0, 0, 5, 5, 77).Line(0, 0, 5, 5, kBlack, 99).Poly(42, kRed, 0, 1);                     // missing
  const std::vector<Result> r = Draw(m, 10, 10);
  const std::vector<Result> expected{Result::kNotRendered, Result::kKept,    Result::kDamaged,
                                     Result::kDamaged,     Result::kDamaged, Result::kDamaged};
  EXPECT_EQ(r, expected);
  EXPECT_EQ(Count(0xFFFFFF), 100);  // nothing of them drawn
}

// A 2 x 2 bitmap of 24-bit rows (top row first) with its id: red green /
// blue black, or all of one grey.
std::string Bitmap24(uint32_t id, int grey = -1) {
  MetBitmap b{};
  b.hdr = {kMetBitmap, 0, uint32_t(sizeof b + 16)};
  b.id = id, b.width = 2, b.height = -2, b.bitsPerPixel = 24, b.kind = 0;
  std::string out(reinterpret_cast<const char*>(&b) + 8, sizeof b - 8);
  uint8_t rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
  if (grey >= 0) std::memset(rows, grey, sizeof rows);
  return out + std::string(reinterpret_cast<const char*>(rows), sizeof rows);
}
std::string Blt(int l, int t, int r, int b, uint32_t bitmap) {
  MetBitBlt x{};
  x.dest[0] = l, x.dest[1] = t, x.dest[2] = r, x.dest[3] = b, x.bitmap = bitmap, x.rop = 0xCCCC;
  return std::string(reinterpret_cast<const char*>(&x) + 8, sizeof x - 8);
}

// Every page of a job drawn by the side drawing the engine uses, in strips
// of `rows`: the pages' pixels as 0xRRGGBB.
std::vector<std::vector<uint32_t>> DrawJob(const std::string& bytes, int rows) {
  std::vector<std::vector<uint32_t>> pages;
  std::string why;
  EXPECT_TRUE(imgraster::DrawJobPages(
      reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), rows,
      [&](const metstream::MetPageHeader&, size_t, const PageFormat& format, const Strip& strip) {
        if (strip.top() == 0) pages.emplace_back(size_t(format.width) * format.height);
        for (int y = strip.top(); y < strip.bottom(); ++y)
          for (int x = 0; x < format.width; ++x) {
            const uint8_t* p = strip.Row(y) + 3 * x;
            pages.back()[size_t(y) * format.width + x] = uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
          }
      },
      &why))
      << why;
  return pages;
}

// An overlay drawn where the page places it, its clip moved with it; a
// bitmap written on page 1 and named again on page 2 (the driver's cache);
// a glyph that straddles two strips.
TEST(SideDrawingTest, OverlaysBitmapsOfEarlierPagesAndGlyphsAcrossStrips) {
  MetafileBuilder m(300, 300, 1);
  m.BeginRecording(4, 40, 40).Clip(2, {{0, 0, 5, 5}}).FillRect(0, 0, 10, 10, kRed, 0, 2).EndRecording();
  m.BeginPage(40, 40).Overlay(4, 20, 10);
  m.Record(kMetBitmap, 0, Bitmap24(1)).Record(kMetBitBlt, 0, Blt(0, 0, 2, 2, 1)).EndPage();
  m.BeginPage(40, 40).Record(kMetBitBlt, 0, Blt(4, 4, 6, 6, 1));
  // The glyph: a 3 x 4 block of ink whose origin puts it at rows 5 to 8.
  MetGlyphSet set{};
  set.id = 6;
  m.Record(kMetGlyphSet, 0, std::string(reinterpret_cast<const char*>(&set) + 8, sizeof set - 8));
  MetGlyph g{};
  g.code = 'A', g.glyphSet = 6, g.width = 3, g.height = 4, g.originX = 1, g.originY = -4;
  const std::string rows(16, '\0');
  std::string glyph = std::string(reinterpret_cast<const char*>(&g) + 8, sizeof g - 8) + rows;
  for (int y = 0; y < 4; ++y) glyph[size_t(kGlyphFixed - 8 + 4 * y)] = char(0xE0);
  m.Record(kMetGlyph, 0, glyph);
  MetText t{};
  t.bounds[0] = 20, t.bounds[1] = 5, t.bounds[2] = 24, t.bounds[3] = 9;
  t.font = 6, t.brush = MetafileBuilder::Rgb(0, 0, 255), t.count = 1, t.flags = kTextWideCodes, t.rop = t.rop2 = 13;
  std::string text(reinterpret_cast<const char*>(&t) + 8, sizeof t - 8);
  const int32_t at[2] = {20, 9};
  text += std::string(reinterpret_cast<const char*>(at), 8) + std::string("A\0", 2);
  m.Record(kMetText, 0, text).EndPage().EndJob();
  const auto pages = DrawJob(m.bytes(), 7);
  ASSERT_EQ(pages.size(), 2u);
  auto at1 = [&](size_t page, int x, int y) { return pages[page][size_t(y) * 40 + x]; };
  EXPECT_EQ(at1(0, 20, 10), 0xFF0000u);  // the overlay's fill, within its clip
  EXPECT_EQ(at1(0, 24, 14), 0xFF0000u);
  EXPECT_EQ(at1(0, 25, 10), 0xFFFFFFu);
  EXPECT_EQ(at1(0, 0, 0), 0xFF0000u);  // the bitmap's four pixels
  EXPECT_EQ(at1(0, 1, 0), 0x00FF00u);
  EXPECT_EQ(at1(0, 0, 1), 0x0000FFu);
  EXPECT_EQ(at1(1, 4, 4), 0xFF0000u);  // named again
  EXPECT_EQ(at1(1, 5, 5), 0x000000u);
  for (int y = 5; y < 9; ++y)  // across the strips' edge at row 7
    for (int x = 20; x < 25; ++x) EXPECT_EQ(at1(1, x, y), x >= 21 && x < 24 ? 0x0000FFu : 0xFFFFFFu) << x << "," << y;
}

// A recording placed over the page is drawn after the page's own drawing,
// one placed under it (or with no placement) where the page places it,
// before its drawing. The recording was a job of its own and numbers its
// bitmaps from 1 as the page does: each keeps its own bitmap 1.
TEST(SideDrawingTest, RecordingsGoOverOrUnderThePageAndKeepTheirOwnBitmaps) {
  const struct {
    uint32_t placement;
    bool over;
  } cases[] = {
      {kPlacedOverPage, true},       {kPlacedUnderPage, false},        {0, false},
      {0x18 | kPlacedOverPage, true}, {0x18 | kPlacedUnderPage, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    MetafileBuilder m(300, 300, 1);
    m.BeginRecording(4, 10, 10).Record(kMetBitmap, 0, Bitmap24(1)).Record(kMetBitBlt, 0, Blt(0, 0, 2, 2, 1));
    m.EndRecording();
    m.BeginPage(10, 10).Overlay(4, 3, 3, c.placement);
    m.Record(kMetBitmap, 0, Bitmap24(1, 0x80)).Record(kMetBitBlt, 0, Blt(3, 3, 5, 5, 1));
    m.SolidRect(0, 0, 2, 2, MetafileBuilder::Rgb(0, 0, 255)).EndPage().EndJob();
    const auto pages = DrawJob(m.bytes(), 4);
    ASSERT_EQ(pages.size(), 1u);
    auto at = [&](int x, int y) { return pages[0][size_t(y) * 10 + x]; };
    EXPECT_EQ(at(3, 3), c.over ? 0xFF0000u : 0x808080u);
    EXPECT_EQ(at(4, 3), c.over ? 0x00FF00u : 0x808080u);
    EXPECT_EQ(at(4, 4), c.over ? 0x000000u : 0x808080u);
    EXPECT_EQ(at(1, 1), 0x0000FFu);  // the page's own drawing either way
    EXPECT_EQ(at(6, 6), 0xFFFFFFu);
  }
}

}  // namespace
}  // namespace imetest
