// The summary's texts: the size line's numbers (decimals dropped where
// they are zero) and the summary lines in their order, at most five.
#include <gtest/gtest.h>

#include "summary.h"

namespace {

TEST(SizeLine, TrailingZeroDigitsAreDropped) {
  const struct {
    LONG width, length;
    bool metric;
    const char* line;
  } cases[] = {
      {21590, 27940, false, "8.5 x 11 in"},    // Letter: 8.50 and 11.00
      {21000, 29700, true, "210 x 297 mm"},    // A4
      {21000, 29700, false, "8.27 x 11.69 in"},
      {10050, 14800, true, "100.5 x 148 mm"},
      {22860, 27940, false, "9 x 11 in"},
      {9906, 22860, false, "3.9 x 9 in"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeLine(c.width, c.length, c.metric, ".", c.metric ? "mm" : "in"), c.line);
  EXPECT_EQ(SizeLine(21590, 27940, false, ",", "in"), "8,5 x 11 in");
}

TEST(SummaryLines, TheFirstFiveInTheirOrder) {
  QLDEVMODE record{};
  PROMPT p;
  p.lpQLDM = &record;
  p.lpDM = &record.dm;
  p.lpGui = &record.gui;
  p.lpGuiInfo = &record.gui.gui_info;
  record.gui.sSeparators = 2;
  LAYOUTSETTINGS s;
  s.colourDevice = true;
  s.colour = false;
  s.copies = 3;
  s.collate = true;
  s.reverse = true;
  s.frontCover = 2;
  s.backCover = 1;
  s.duplex = 2;
  s.scaling = true;
  UINT ids[5] = {};
  SHORT copies = 0;
  ASSERT_EQ(SummaryLines(&p, s, ids, &copies), 5);
  EXPECT_EQ(std::vector<UINT>(ids, ids + 5), (std::vector<UINT>{2613, 2602, 2603, 2605, 2606}));
  EXPECT_EQ(copies, 3);

  // A booklet leads, counts copies as collated and hides the duplex line.
  LAYOUTSETTINGS booklet;
  booklet.pagesPerSheet = 99;
  booklet.copies = 2;
  booklet.duplex = 3;
  record.gui.sSeparators = 0;
  ASSERT_EQ(SummaryLines(&p, booklet, ids, &copies), 2);
  EXPECT_EQ(ids[0], 2611u);
  EXPECT_EQ(ids[1], 2602u);
  LAYOUTSETTINGS plain;
  EXPECT_EQ(SummaryLines(&p, plain, ids, &copies), 0);
}

}  // namespace
