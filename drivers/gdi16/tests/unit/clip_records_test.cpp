// Clip records and the object cache: the clip forms, the ring that writes a
// clip once per page, the CRC key, and the clip path of CLIP_TO_PATH.
#include "clip_records.h"
#include "drawing_fixture.h"
#include "point_list.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

// The stream tests draw short lines through Line under different clips, then read the finished
// stream back to see which clip records were written and which id each line carries. Line draws
// with pen_, realised in SetUp, so a test that enables the device again also makes the pen again.
// The stream is read after the job has ended, through Stream or OnePage. The CRC test and the
// rectangle test start no job and call the helpers directly.
class ClipRecordsTest : public DrawingFixture {
 protected:
  // A thin black line drawn with `clip`.
  int Line(const void* clip) { return Output(OS_POLYLINE, {{10, 10}, {20, 20}}, &pen_, nullptr, clip); }
  void SetUp() override {
    DrawingFixture::SetUp();
    pen_ = Pen(PS_SOLID, 0, 0);
  }
  Realised pen_;
};

TEST(Crc32Huge, IsTheStandardCrcFromAllOnesAndChains) {
  const char digits[] = "123456789";
  EXPECT_EQ(Crc32Huge(digits, 9, 0xFFFFFFFFu), 0xCBF43926u);
  // With no bytes to add, the register is only complemented on the way out, so all ones give 0.
  EXPECT_EQ(Crc32Huge(digits, 0, 0xFFFFFFFFu), 0u);
  // The register is not complemented on entry: seeded with the complement
  // of a result it goes on over the joined bytes; the region key chains on
  // the result itself.
  const DWORD first = Crc32Huge(digits, 4, 0xFFFFFFFFu);
  EXPECT_EQ(Crc32Huge(digits + 4, 5, ~first), 0xCBF43926u);
  EXPECT_NE(Crc32Huge(digits + 4, 5, first), 0xCBF43926u);
}

TEST_F(ClipRecordsTest, BoundingRectanglesAndSplitsOfEveryForm) {
  PDEVICE* dev = Dev();
  const RECTS rect{10, 20, 30, 40};
  const RegionClip one({{5, 5, 50, 50}});
  const RegionClip two({{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 10, 25, 20}});
  RegionClip none({});
  RECT r;
  GetClipRect(dev, nullptr, &r);
  EXPECT_EQ(r.right, 2380);
  GetClipRect(dev, &rect, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 40);
  GetClipRect(dev, two.get(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 30);
  // The right edge comes from the second rectangle and the bottom from the third: the bounds
  // enclose the whole region.
  EXPECT_EQ(r.bottom, 20);

  struct Case {
    const char* name;
    const void* clip;
    RECT rect;
    std::vector<RECT> pieces;
  };
  const Case cases[] = {
      {"no clip", nullptr, {1, 2, 3, 4}, {{1, 2, 3, 4}}},
      {"the page", &page_, {-5, -5, 3000, 4000}, {{-5, -5, 3000, 4000}}},
      {"a rectangle", &rect, {0, 0, 15, 25}, {{10, 20, 15, 25}}},
      {"a region of one rectangle", one.get(), {0, 0, 10, 10}, {{5, 5, 10, 10}}},
      {"a region", two.get(), {5, 5, 22, 15}, {{5, 5, 10, 10}, {20, 5, 22, 10}, {5, 10, 22, 15}}},
      {"a region it does not meet", two.get(), {40, 40, 50, 50}, {}},
      {"a rectangle it does not meet", &rect, {40, 40, 50, 50}, {}},
  };
  // In the region case {5, 5, 22, 15} is cut by each rectangle in turn: {0, 0, 10, 10} leaves {5,
  // 5, 10, 10}, {20, 0, 30, 10} leaves {20, 5, 22, 10} and {5, 10, 25, 20} leaves {5, 10, 22, 15}.
  // A null clip and the page clip leave the rectangle whole, even where it reaches past the page.
  for (const Case& c : cases) {
    RECTS list[kMaxListRects];
    const DWORD n = ClipRectToList(dev, c.clip, c.rect, list);
    ASSERT_EQ(n, c.pieces.size()) << c.name;
    for (DWORD i = 0; i < n; ++i) {
      EXPECT_EQ(list[i].left, c.pieces[i].left) << c.name << " " << i;
      EXPECT_EQ(list[i].top, c.pieces[i].top) << c.name << " " << i;
      EXPECT_EQ(list[i].right, c.pieces[i].right) << c.name << " " << i;
      EXPECT_EQ(list[i].bottom, c.pieces[i].bottom) << c.name << " " << i;
    }
  }
  EXPECT_TRUE(IsPageCovering(dev, &page_));
  const RegionClip pageRegion({{0, 0, 2380, 3408}});
  EXPECT_TRUE(IsPageCovering(dev, pageRegion.get()));
  EXPECT_FALSE(IsPageCovering(dev, one.get()));
}

TEST_F(ClipRecordsTest, AClipIsWrittenOncePerPageAndFoundAgainInTheRing) {
  const RegionClip region({{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 10, 25, 20}});
  const RECTS rect{100, 100, 200, 200};
  const RegionClip pageRegion({{0, 0, 2380, 3408}});
  ASSERT_EQ(StartDoc(), 1);
  for (const void* clip : {region.get(), static_cast<const void*>(&rect), region.get(), static_cast<const void*>(&rect),
                           static_cast<const void*>(&page_), pageRegion.get()})
    EXPECT_EQ(Line(clip), 1);
  EXPECT_EQ(Page(), 1);
  // The ring does not carry over to a new page, so the region cannot be named by its page 1 record
  // here.
  EXPECT_EQ(Line(region.get()), 1);
  EXPECT_EQ(Control(ENDDOC), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Problems(stream), "");
  // Page 1: the region with its three rectangles and the rectangle with
  // none; the page-covering clips are none. Page 2: the region again, with
  // a new id.
  ASSERT_EQ(Count(stream, kMetClipRects), 3u);
  const auto region1 = Nth<MetClipRects>(stream, kMetClipRects, 0);
  const auto rect1 = Nth<MetClipRects>(stream, kMetClipRects, 1);
  const auto region2 = Nth<MetClipRects>(stream, kMetClipRects, 2);
  EXPECT_EQ(region1.id, kFirstObjectId);
  EXPECT_EQ(region1.count, 3u);
  EXPECT_EQ(region1.bounds[0], 0);
  EXPECT_EQ(region1.bounds[2], 30);
  EXPECT_EQ(region1.bounds[3], 20);
  EXPECT_EQ(rect1.count, 0u);
  EXPECT_EQ(rect1.bounds[0], 100);
  EXPECT_GT(region2.id, rect1.id);
  // One id for each line in drawing order, counted over both pages. A 0 says the line has no clip,
  // as for the two page-covering ones.
  const DWORD clips[] = {region1.id, rect1.id, region1.id, rect1.id, 0, 0, region2.id};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Nth<MetLine>(stream, kMetLine, i).clip, clips[i]) << i;
}

TEST_F(ClipRecordsTest, TheThirtyThirdClipOfAPageReplacesTheFirst) {
  ASSERT_EQ(StartDoc(), 1);
  std::vector<RECTS> clips;
  // Each clip is shifted by one pixel, so no two are equal and none can be found in place of
  // another; 33 is one more than the ring holds.
  for (SHORT i = 0; i < 33; ++i) clips.push_back(RECTS{i, 0, SHORT(i + 100), 100});
  for (const RECTS& c : clips) EXPECT_EQ(Line(&c), 1);
  // This has to come before clips[0]: writing that one again takes the next place in the ring, the
  // one clips[1] holds.
  EXPECT_EQ(Line(&clips[1]), 1);  // still in the ring
  EXPECT_EQ(Line(&clips[0]), 1);  // replaced: written again
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Control(ENDDOC), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Problems(stream), "");
  // 33 first uses, and clips[0] once more.
  EXPECT_EQ(Count(stream, kMetClipRects), 34u);
  EXPECT_EQ(Nth<MetLine>(stream, kMetLine, 33).clip, Nth<MetLine>(stream, kMetLine, 1).clip);
  EXPECT_EQ(Nth<MetLine>(stream, kMetLine, 34).clip, Nth<MetClipRects>(stream, kMetClipRects, 33).id);
}

TEST_F(ClipRecordsTest, ARegionOfManyRectanglesIsOneRecord) {
  std::vector<RECT> rects;
  // Each of the 50 rows has 100 rectangles one pixel wide with a gap of one pixel, so neighbours
  // in a row do not touch and cannot be joined.
  for (LONG y = 0; y < 50; ++y)
    for (LONG x = 0; x < 100; ++x) rects.push_back(RECT{2 * x, y, 2 * x + 1, y + 1});  // 5000 rectangles
  const RegionClip region(rects);
  const std::string stream = OnePage([&] { EXPECT_EQ(Line(region.get()), 1); });
  EXPECT_EQ(Problems(stream), "");
  ASSERT_EQ(Count(stream, kMetClipRects), 1u);
  for (const metstream::Record& r : Drawing(stream)) {
    if (r.baseType() != kMetClipRects) continue;
    // At 16 bytes a rectangle the list takes 80000 bytes, more than a 16-bit length could count.
    EXPECT_EQ(r.length, kClipRectsFixed + 16 * 5000u);
    const auto list = ClipRectList(r);
    ASSERT_EQ(list.size(), 5000u);
    EXPECT_EQ(list[4999], (std::array<int32_t, 4>{198, 49, 199, 50}));
  }
}

TEST_F(ClipRecordsTest, AClipPathGivesOneRecordPerClipUntilItsModeIsSetAgain) {
  // Set before Enable, which reads the features when it fills the device record.
  gui_->values[kValLanguageFeatures] = 0x400;  // a language with paths
  ASSERT_EQ(Enable(), 1);
  pen_ = Pen(PS_SOLID, 0, 0);
  const RECTS rect{0, 0, 500, 500};
  // The first word is the action: 0 saves, 1 restores, 2 keeps drawing inside the path. The second
  // word of `inside` is the fill mode, found again as 2 in the records below.
  const SHORT save = 0, restore = 1, inside[2] = {2, 2};
  PathInfo keep{};  // render mode 0: the clip path
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Control(CLIP_TO_PATH, &save), 1);
    EXPECT_EQ(Control(CLIP_TO_PATH, &save), 0);  // one level only
    EXPECT_EQ(Control(BEGIN_PATH), 1);
    EXPECT_EQ(Output(OS_ALTPOLYGON, {{0, 0}, {100, 0}, {50, 80}, {0, 0}}, &pen_, nullptr), 1);
    EXPECT_EQ(Control(END_PATH, &keep), 0);
    EXPECT_EQ(Line(&rect), 1);  // no action yet: the clip alone
    EXPECT_EQ(Control(CLIP_TO_PATH, inside), 1);
    EXPECT_EQ(Line(&rect), 1);
    EXPECT_EQ(Line(&rect), 1);  // the same clip-path record
    EXPECT_EQ(Line(&page_), 1);  // another clip: another record
    EXPECT_EQ(Control(CLIP_TO_PATH, inside), 1);
    EXPECT_EQ(Line(&rect), 1);  // the mode set again: a new record
    // Restoring uses up the one saved level, so a second restore answers 0 and the line after it
    // has the bare rectangle clip.
    EXPECT_EQ(Control(CLIP_TO_PATH, &restore), 1);
    EXPECT_EQ(Control(CLIP_TO_PATH, &restore), 0);
    EXPECT_EQ(Line(&rect), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  ASSERT_EQ(Count(stream, kMetClipPath), 3u);
  // The path's points are looked up once, because all the clip-path records have to name this same
  // list.
  const auto list = Nth<MetPointList>(stream, kMetPointList);
  const auto clip = Nth<MetClipRects>(stream, kMetClipRects);
  const auto first = Nth<MetClipPath>(stream, kMetClipPath, 0);
  EXPECT_EQ(first.clip, clip.id);
  EXPECT_EQ(first.levels, 1u);
  for (const metstream::Record& r : Drawing(stream)) {
    if (r.baseType() != kMetClipPath) continue;
    const auto levels = ClipPathLevels(r);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].pointList, list.id);
    EXPECT_EQ(levels[0].fillMode, 2);
    EXPECT_EQ(levels[0].action, kClipPathInclusive);
  }
  // This line was drawn under the page-covering clip, which counts as none, so the path alone
  // limits it.
  EXPECT_EQ(Nth<MetClipPath>(stream, kMetClipPath, 1).clip, 0u);
  // The last line goes back to the id of the first: the rectangle's record is still in the ring on
  // this page.
  const DWORD lineClips[] = {clip.id, first.id, first.id, Nth<MetClipPath>(stream, kMetClipPath, 1).id,
                             Nth<MetClipPath>(stream, kMetClipPath, 2).id, clip.id};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Nth<MetLine>(stream, kMetLine, i).clip, lineClips[i]) << i;
}

}  // namespace
}  // namespace imgdrv::test
