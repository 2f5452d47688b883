// The selection frame and the settings: conversions both ways, the frames
// of the original sizes, the rules a dragged frame ends by, the texts, the
// placement of windows and the preview's scaling and automatic table.
#include <gtest/gtest.h>

#include <numeric>

#include "frame_geometry.h"
#include "preview_image.h"
#include "window_placement.h"

namespace {

PreviewArea Area(int left, int top, int width, int height) {
  PreviewArea a;
  a.rect = RECT{left, top, left + width, top + height};
  return a;
}

TEST(FrameGeometry, LetterIsTheBedsWidthFromTheCorner) {
  const PreviewArea area = Area(57, 42, 180, 299);
  RECT frame;
  ASSERT_TRUE(PaperFrame(area, kSizeLetter, frame));
  EXPECT_EQ(frame.right - frame.left, area.Width() - 2);
  ScanSettings s;
  FrameToSettings(area, frame, s);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.width, 850);
  EXPECT_NEAR(s.length, 1100, 10);  // a pixel count truncated on the way
  EXPECT_FALSE(PaperFrame(area, kSizeCustom, frame));
}

TEST(FrameGeometry, SettingsSurviveTheWayThroughPixels) {
  const PreviewArea area = Area(10, 10, 300, 494);
  ScanSettings s;
  s.left = 100, s.top = 200, s.right = 600, s.bottom = 1000;
  s.width = 500, s.length = 800;
  ScanSettings back = s;
  FrameToSettings(area, FrameFromSettings(area, s), back);
  EXPECT_NEAR(back.left, s.left, 3);
  EXPECT_NEAR(back.top, s.top, 3);
  EXPECT_NEAR(back.width, s.width, 6);
  EXPECT_NEAR(back.length, s.length, 6);
}

TEST(FrameGeometry, DraggedFramesEndInsideTheAreaAndNotTooSmall) {
  const PreviewArea area = Area(0, 0, 180, 299);
  struct Case {
    RECT dragged;
    RECT expected;
  } cases[] = {
      {{50, 80, 20, 40}, {20, 40, 50, 80}},       // turned over: put in order
      {{50, 40, 50, 90}, {49, 40, 53, 90}},       // no width: 2 around its centre, then the minimum
      {{60, 100, 120, 101}, {60, 99, 120, 103}},  // one pixel high
      {{0, 0, 1, 1}, {1, 1, 5, 5}},               // in the corner, pushed inside
  };
  for (const Case& c : cases) {
    RECT f = c.dragged;
    FinishFrame(area, f);
    EXPECT_EQ(f.left, c.expected.left);
    EXPECT_EQ(f.top, c.expected.top);
    EXPECT_EQ(f.right, c.expected.right);
    EXPECT_EQ(f.bottom, c.expected.bottom);
    ScanSettings s;
    FrameToSettings(area, f, s);
    EXPECT_GE(s.width, 10);
    EXPECT_GE(s.length, 10);
    EXPECT_LE(s.left + s.width, kBedWidth);
    EXPECT_LE(s.top + s.length, kBedHeight);
  }
  // A moved frame shrinks against the border.
  const RECT moved = MovedFrame(area, RECT{10, 10, 60, 60}, POINT{150, -20});
  EXPECT_EQ(moved.left, 150);
  EXPECT_EQ(moved.right, 179);
  EXPECT_EQ(moved.top, 1);
  EXPECT_EQ(moved.bottom, 30);
  EXPECT_EQ(InsideArea(area, POINT{-5, 400}).x, 1);
  EXPECT_EQ(InsideArea(area, POINT{-5, 400}).y, 298);
}

TEST(FrameGeometry, SpotsAroundTheFrame) {
  const PreviewArea area = Area(0, 0, 180, 299);
  const RECT f{40, 50, 120, 200};
  EXPECT_EQ(SpotOf(area, f, POINT{80, 100}), kSpotInside);
  EXPECT_EQ(SpotOf(area, f, POINT{36, 100}), kSpotLeftRight);
  EXPECT_EQ(SpotOf(area, f, POINT{80, 203}), kSpotTopBottom);
  EXPECT_EQ(SpotOf(area, f, POINT{37, 47}), kSpotNwSe);
  EXPECT_EQ(SpotOf(area, f, POINT{123, 203}), kSpotNwSe);
  EXPECT_EQ(SpotOf(area, f, POINT{123, 47}), kSpotNeSw);
  EXPECT_EQ(SpotOf(area, f, POINT{10, 10}), kSpotArea);
  EXPECT_EQ(SpotOf(area, f, POINT{190, 10}), kSpotOutside);
}

TEST(FrameTexts, ImageSizeAndLengths) {
  ScanSettings s;
  s.mode = 0;
  s.xResolution = s.yResolution = 300;
  s.width = 850;
  s.length = 1100;
  double kb = 0;
  EXPECT_EQ(ImageSizeText(s, &kb), "24653 KB");  // 2550 x 3300 pixels, 25245000 bytes
  EXPECT_EQ(kb, 24654);
  s.mode = 5;
  EXPECT_EQ(ImageSizeText(s, &kb), "1027 KB");
  s.mode = 0;
  s.xResolution = s.yResolution = 600;
  s.width = 850;
  s.length = 1400;
  EXPECT_EQ(ImageSizeText(s, &kb), "122 MB");  // 128520000 bytes
  s.width = 0;
  EXPECT_EQ(ImageSizeText(s, &kb), "0 B");

  s.width = 850;
  s.unit = 0;
  EXPECT_EQ(FrameLengthText(s, false).substr(0, 1), "8");
  EXPECT_EQ(FrameLengthText(s, false).size(), 4u);  // 8.50 with the locale's separator
  s.unit = 1;
  EXPECT_EQ(FrameLengthText(s, false).substr(0, 2), "21");
  EXPECT_EQ(FrameLengthText(s, false).substr(3), "59");
  s.unit = 2;
  EXPECT_EQ(FrameLengthText(s, false), "5100");
}

TEST(WindowPlacement, CentredModes) {
  const SIZE screen{1024, 768}, size{300, 400};
  POINT remembered{0, 0}, place{0, 0};
  ASSERT_TRUE(CenteredPlace(1, screen, size, 250, remembered, place));
  EXPECT_EQ(place.x, 362);
  EXPECT_EQ(place.y, 184);
  ASSERT_TRUE(CenteredPlace(3, screen, size, 250, remembered, place));
  EXPECT_EQ(place.x, 512 + 275 - 300);  // the pair of 550 pixels centred
  EXPECT_EQ(place.y, 174);
  EXPECT_EQ(remembered.x, place.x - 250);
  ASSERT_TRUE(CenteredPlace(4, screen, size, 250, remembered, place));
  EXPECT_EQ(place.x, 487 - 250);
  ASSERT_TRUE(CenteredPlace(5, screen, size, 250, remembered, place));
  EXPECT_EQ(place.x, -255);
  EXPECT_FALSE(CenteredPlace(9, screen, size, 250, remembered, place));
}

TEST(PreviewScaling, KeepTablesMakeTheTargetCount) {
  for (auto [n, m] : {std::pair{637, 176}, {1051, 236}, {1051, 1051}, {100, 150}, {3, 5}}) {
    const std::vector<BYTE> keep = KeepTable(n, m);
    EXPECT_EQ(std::accumulate(keep.begin(), keep.end(), 0), m) << n << " onto " << m;
  }
  // No source is kept more than twice: a target above twice the sources
  // is not filled (its rest stays black).
  const std::vector<BYTE> keep = KeepTable(100, 300);
  EXPECT_EQ(std::accumulate(keep.begin(), keep.end(), 0), 200);
}

TEST(AutoExposure, EdgeCases) {
  BYTE table[256];
  // No prescan: the defaults 240 and 8.
  ExposureTable(240, 8, false, table);
  for (int k = 0; k <= 9; ++k) EXPECT_EQ(table[k], 2) << k;
  for (int k = 240; k < 256; ++k) EXPECT_EQ(table[k], 255) << k;
  // Histograms only outside 8..248: thresholds 0, white 248, black 8.
  static DWORD h[3][256] = {};
  for (int c = 0; c < 3; ++c) {
    h[c][3] = 1000;
    h[c][252] = 1000;
  }
  int white = 0, black = 0;
  ExposurePoints(h, 3, white, black);
  EXPECT_EQ(white, 248);
  EXPECT_EQ(black, 8);
  // A narrow histogram: the limits 208 and 48.
  static DWORD g[1][256] = {};
  g[0][128] = 100000;
  ExposurePoints(g, 1, white, black);
  EXPECT_EQ(white, 208);
  EXPECT_EQ(black, 48);
  ExposureTable(255, 0, true, table);
  EXPECT_EQ(table[0], 1);  // made 1 at the bottom
  EXPECT_EQ(table[100], 100);
}

}  // namespace
