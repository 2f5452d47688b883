// The rasteriser draws into strips, clipped to the strip, the page and the
// record's clip, as the GDI layer draws the same calls; it leaves the
// application's raw data to the device and answers for records that name
// what the page lacks. (Every record kind against the GDI layer's own
// drawing: tests/integration.)
#include <gtest/gtest.h>

#include "job_reader.h"
#include "metafile_builder.h"
#include "raster.h"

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

}  // namespace
}  // namespace imetest
