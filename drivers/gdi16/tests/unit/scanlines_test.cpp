// Scanline batches: segments that continue the rectangle above them extend
// it, a batch is written as a few fills or as one fill clipped by a list,
// a full batch is written before it takes more, and a batch left open is
// written into its page; a failed write is answered.
#include "drawing_fixture.h"
#include "record_stream.h"
#include "scanlines.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

class ScanlinesTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    brush_ = Brush(BS_SOLID, 0x123456);
    pen_ = Pen(PS_SOLID, 0, 0x0000FF);
  }
  // One row of segments as GDI sends it: (pairs, y), then the pairs.
  int Row(SHORT y, std::vector<POINTS> pairs, Realised* pen, Realised* brush, const void* clip = nullptr) {
    pairs.insert(pairs.begin(), POINTS{SHORT(pairs.size()), y});
    return Output(OS_SCANLINES, pairs, pen, brush, clip);
  }
  int Begin() { return Output(OS_BEGINNSCAN, {}, nullptr, &brush_); }
  int End() { return Output(OS_ENDNSCAN, {}, nullptr, &brush_); }
  static std::vector<int32_t> Rect(const MetFillRect& f) { return std::vector<int32_t>(f.rect, f.rect + 4); }
  Realised brush_, pen_;
};

TEST_F(ScanlinesTest, RowsThatContinueOneAnotherBecomeOneRectangle) {
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Begin(), 1);
    for (SHORT y = 10; y < 13; ++y) EXPECT_EQ(Row(y, {{5, 20}}, nullptr, &brush_), 1);
    EXPECT_TRUE(DrawingTypes(Stream()).empty());  // nothing written before the end
    EXPECT_EQ(End(), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>{kMetFillRect}));
  const auto fill = Nth<MetFillRect>(stream, kMetFillRect);
  EXPECT_EQ(Rect(fill), (std::vector<int32_t>{5, 10, 20, 13}));
  EXPECT_EQ(fill.brush, 0x80123456u);
  EXPECT_EQ(fill.pen, 0u);
  EXPECT_EQ(fill.clip, 0u);
  EXPECT_EQ(fill.rop, 13);
}

TEST_F(ScanlinesTest, FourRectanglesAreFourFillsFiveAListAndOneFill) {
  for (int n : {4, 5}) {
    const std::string stream = OnePage([&] {
      EXPECT_EQ(Begin(), 1);
      std::vector<POINTS> pairs;
      for (int i = 0; i < n; ++i) pairs.push_back(POINTS{SHORT(10 * i), SHORT(10 * i + 5)});
      EXPECT_EQ(Row(7, pairs, nullptr, &brush_), 1);
      EXPECT_EQ(End(), 1);
    });
    EXPECT_EQ(Problems(stream), "");
    if (n == 4) {
      EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>(4, kMetFillRect)));
      EXPECT_EQ(Rect(Nth<MetFillRect>(stream, kMetFillRect, 3)), (std::vector<int32_t>{30, 7, 35, 8}));
    } else {
      EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>{kMetClipRects, kMetFillRect}));
      const auto list = Nth<MetClipRects>(stream, kMetClipRects);
      EXPECT_EQ(list.count, 5u);
      const auto fill = Nth<MetFillRect>(stream, kMetFillRect);
      EXPECT_EQ(fill.clip, list.id);
      EXPECT_EQ(Rect(fill), std::vector<int32_t>(list.bounds, list.bounds + 4));
      EXPECT_EQ(Rect(fill), (std::vector<int32_t>{0, 7, 46, 9}));  // bounds one beyond the last pixel
    }
  }
}

TEST_F(ScanlinesTest, AFullBatchIsWrittenBeforeItTakesMore) {
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Begin(), 1);
    // 8189 separate rectangles: two per row, rows apart.
    for (int i = 0; i < kScanBatchCapacity + 1; ++i) {
      const SHORT y = SHORT(2 * (i / 2)), x = SHORT(i % 2 ? 100 : 0);
      EXPECT_EQ(Row(y, {{x, SHORT(x + 10)}}, nullptr, &brush_), 1);
      if (i == kScanBatchCapacity - 1) {
        EXPECT_EQ(Count(Stream(), kMetClipRects), 0u);
      }
    }
    EXPECT_EQ(End(), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>{kMetClipRects, kMetFillRect, kMetFillRect}));
  EXPECT_EQ(Nth<MetClipRects>(stream, kMetClipRects).count, kScanBatchCapacity);
  EXPECT_EQ(Rect(Nth<MetFillRect>(stream, kMetFillRect, 1)), (std::vector<int32_t>{0, 8188, 10, 8189}));
}

TEST_F(ScanlinesTest, WithoutABracketEachCallIsWrittenAtOnceSplitByItsClip) {
  const RegionClip region({{0, 0, 10, 100}, {20, 0, 30, 100}});
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Row(5, {{0, 25}}, nullptr, &brush_, region.get()), 1);
    EXPECT_EQ(DrawingTypes(Stream()), (std::vector<uint16_t>{}));  // still in the record buffer
    EXPECT_EQ(Row(6, {{0, 25}}, &pen_, nullptr), 1);  // a pen alone fills with its colour
    EXPECT_EQ(Row(7, {{0, 25}}, nullptr, nullptr), 1);  // nothing to fill with
    // Scans in the region form: each pair a rectangle.
    const SHORT scans[] = {4, 50, 60, 0, 10, 20, 30, 4};
    EXPECT_EQ(OUTPUT(record_.data(), OS_POLYSCANLINE, 1, reinterpret_cast<const POINTS*>(scans), nullptr,
                     brush_.get(), &mode_, &page_),
              1);
  });
  EXPECT_EQ(Problems(stream), "");
  EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>(5, kMetFillRect)));
  EXPECT_EQ(Rect(Nth<MetFillRect>(stream, kMetFillRect, 0)), (std::vector<int32_t>{0, 5, 10, 6}));
  EXPECT_EQ(Rect(Nth<MetFillRect>(stream, kMetFillRect, 1)), (std::vector<int32_t>{20, 5, 25, 6}));
  EXPECT_EQ(Nth<MetFillRect>(stream, kMetFillRect, 2).brush, 0x800000FFu);
  EXPECT_EQ(Rect(Nth<MetFillRect>(stream, kMetFillRect, 4)), (std::vector<int32_t>{20, 50, 30, 60}));
}

TEST_F(ScanlinesTest, ABatchLeftOpenIsWrittenIntoItsPage) {
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(Begin(), 1);
  EXPECT_EQ(Row(3, {{1, 2}}, nullptr, &brush_), 1);
  EXPECT_EQ(Page(), 1);  // no OS_ENDNSCAN
  EXPECT_EQ(Row(4, {{1, 2}}, nullptr, &brush_), 1);
  EXPECT_EQ(End(), 1);  // no batch is open: nothing more
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Control(ENDDOC), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Problems(stream), "");
  const auto types = Types(stream);
  EXPECT_EQ(types, (std::vector<uint16_t>{0, kMetJobHeader, kMetPageHeader, kMetFillRect, kMetPageEnd, kMetPageHeader,
                                          kMetFillRect, kMetPageEnd, kMetJobEnd}));
}

TEST_F(ScanlinesTest, AFailedWriteOfABatchIsAnswered) {
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(Begin(), 1);
  EXPECT_EQ(Row(3, {{1, 2}}, nullptr, &brush_), 1);
  // The stream can take no more.
  ASSERT_TRUE(FlushRecordBuffer(Dev()));
  FreeRecordBuffer(Dev());
  EXPECT_EQ(End(), 0);
  EXPECT_EQ(Begin(), 1);
  EXPECT_EQ(Row(3, {{1, 2}}, nullptr, &brush_), 1);
  EXPECT_LE(Page(), 0);  // the batch left open at the page's end
  ASSERT_TRUE(AllocRecordBuffer(Dev()));
  EXPECT_EQ(Control(ENDDOC), SP_ERROR);  // the stream is incomplete: the job is deleted
  EXPECT_TRUE(Jobs().empty());
}

}  // namespace
}  // namespace imgdrv::test
