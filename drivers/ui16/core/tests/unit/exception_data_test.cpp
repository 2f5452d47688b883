// Exception data: round trip through the writer and the decoder, and
// hostile areas that claim more than 98 bytes hold.
#include <gtest/gtest.h>

#include <cstring>

#include "ui16/exception_data.h"

namespace {

// Checks the encoding from both sides: what the writer stores must come back from the decoder, and
// the decoder must cope with areas no writer would produce. The area opens with a style count and
// a block count, followed by the styles, each led by its own size, and then the blocks, each with
// a style index, a page count and 16-bit pages.
TEST(ExceptionDataTest, WrittenDataDecodesAgain) {
  BYTE data[QL_EXCEPTIONDATA_SIZE];
  ExceptionDataWriter w(data);
  ExceptionStyle media;
  media.bType = EXCEPTION_TYPE_MEDIA;
  media.sBin = 2;
  media.sMediaTypeIndex = 3;
  ExceptionStyle blank;
  blank.bType = EXCEPTION_TYPE_BLANK;
  blank.bUsage = EXCEPTION_USAGE_ODD;
  blank.sPaperSize = 9;
  blank.sPaperLength = 2970;
  blank.sPaperWidth = 2100;
  ExceptionStyle wm;
  wm.bType = EXCEPTION_TYPE_WATERMARK;
  ASSERT_TRUE(w.AddStyle(media));
  ASSERT_TRUE(w.AddStyle(blank));
  ASSERT_TRUE(w.AddStyle(wm));
  const WORD pages[] = {1, 5, 9};
  ASSERT_TRUE(w.AddBlock(1, pages, 3));
  EXPECT_FALSE(w.AddStyle(media));  // styles come before every block
  // Two count bytes, styles of 8, 14 and 4 bytes, then a block of 2 bytes plus three pages of 2
  // make 36.
  EXPECT_EQ(w.Used(), 2 + 8 + 14 + 4 + 2 + 6);

  // The bytes as the encoding lays them out.
  EXPECT_EQ(data[0], 3);
  EXPECT_EQ(data[1], 1);
  EXPECT_EQ(data[2], 8);
  EXPECT_EQ(data[4], EXCEPTION_TYPE_MEDIA);
  // The first style starts at 2 and is 8 bytes long, so the second starts at 10, the third at 10 +
  // 14 = 24 and the block at 24 + 4 = 28.
  EXPECT_EQ(data[10], 14);
  EXPECT_EQ(data[24], 4);
  EXPECT_EQ(data[26], EXCEPTION_TYPE_WATERMARK);
  EXPECT_EQ(data[28], 1);
  EXPECT_EQ(data[29], 3);
  EXPECT_EQ(data[30] | data[31] << 8, 1);

  ExceptionSet set;
  DecodeExceptionData(data, &set);
  EXPECT_FALSE(set.truncated);
  ASSERT_EQ(set.nStyles, 3);
  EXPECT_EQ(+set.styles[0].sMediaTypeIndex, 3);
  EXPECT_EQ(+set.styles[1].sPaperWidth, 2100);
  EXPECT_EQ(+set.styles[1].bUsage, EXCEPTION_USAGE_ODD);
  EXPECT_EQ(+set.styles[2].bType, EXCEPTION_TYPE_WATERMARK);
  ASSERT_EQ(set.nBlocks, 1);
  EXPECT_EQ(set.blocks[0].bStyleIndex, 1);
  ASSERT_EQ(set.blocks[0].bPageCount, 3);
  EXPECT_EQ(set.blocks[0].wPages[2], 9);
}

TEST(ExceptionDataTest, WriterStopsAtTheAreaAndAtEightPages) {
  BYTE data[QL_EXCEPTIONDATA_SIZE];
  ExceptionDataWriter w(data);
  ExceptionStyle blank;
  blank.bType = EXCEPTION_TYPE_BLANK;
  int added = 0;
  while (w.AddStyle(blank)) ++added;
  // 96 / 14 gives 6 blank styles, which end at byte 86; a seventh would need to reach byte 100.
  EXPECT_EQ(added, (98 - 2) / 14);
  const WORD pages[9] = {};
  EXPECT_FALSE(w.AddBlock(0, pages, 9));
  // The refused calls must leave both counts as they were.
  EXPECT_EQ(data[0], added);
  EXPECT_EQ(data[1], 0);
}

TEST(ExceptionDataTest, HostileAreasStayInside) {
  struct Case {
    const char* name;
    void (*make)(BYTE*);
    int styles, blocks, pagesOfFirst;
  } cases[] = {
      {"size zero", [](BYTE* d) { d[0] = 255; d[2] = 0; }, 0, 0, 0},
      {"size past end", [](BYTE* d) { d[0] = 1; d[2] = 200; }, 0, 0, 0},
      {"styles claim too many", [](BYTE* d) {
         d[0] = 255;
         // Sizes of 4 at 2, 6, up to 94 make 24 whole styles that end exactly at 98, so the 25th
         // claimed style has no room.
         for (int p = 2; p + 4 <= 98; p += 4) d[p] = 4;
       }, 24, 0, 0},
      {"block pages past end", [](BYTE* d) {
         // A single block claims 255 pages; the decoder keeps 8 of them and reports one block, not
         // three.
         d[0] = 0; d[1] = 3; d[2] = 0; d[3] = 255;
       }, 0, 1, 8},
      {"blocks claim too many", [](BYTE* d) { d[0] = 0; d[1] = 255; }, 0, 48, 0},
  };
  for (const Case& c : cases) {
    BYTE data[QL_EXCEPTIONDATA_SIZE] = {};
    c.make(data);
    ExceptionSet set;
    DecodeExceptionData(data, &set);
    EXPECT_TRUE(set.truncated) << c.name;
    EXPECT_EQ(set.nStyles, c.styles) << c.name;
    // In the last case each zeroed block takes 2 bytes, so 96 / 2 = 48 fit before the area ends.
    EXPECT_EQ(set.nBlocks, c.blocks) << c.name;
    if (set.nBlocks > 0) {
      EXPECT_EQ(set.blocks[0].bPageCount, c.pagesOfFirst) << c.name;
    }
  }
}

}  // namespace
