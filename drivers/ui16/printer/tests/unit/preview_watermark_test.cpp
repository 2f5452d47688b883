// The preview's view of the printer's watermark records: a text record
// with its face, size and colour (grey on a colour device printing black),
// a picture record with its rendered file.
#include <gtest/gtest.h>

#include <cstring>

#include "ui16/preview_watermark.h"

namespace {

TEST(PreviewWatermarkTest, TextAndPictureRecordsAsThePreviewDrawsThem) {
  watermark text = NewWatermarkRecord();
  text.ulWMType = WM_KIND_TEXT;
  std::strcpy(text.tcWMString, "CONFIDENTIAL");
  text.sWMPtSize = 60;
  text.sWMAngle = 450;
  text.ulWMColor = RGB(200, 40, 20);
  text.bWMBold = 1;
  PREVIEW_WATERMARK v = PreviewWatermarkOf(text, false);
  EXPECT_EQ(v.kind, 1);
  EXPECT_STREQ(v.text, "CONFIDENTIAL");
  EXPECT_STREQ(v.face, text.tcWMFace);
  EXPECT_EQ(v.pointSize, 60);
  EXPECT_EQ(v.angle, 450);
  EXPECT_TRUE(v.bold);
  EXPECT_EQ(v.colour, RGB(200, 40, 20));
  // Grey = (R x 74 + G x 155 + B x 27) / 256 = (14800 + 6200 + 540) / 256 = 84.
  v = PreviewWatermarkOf(text, true);
  EXPECT_EQ(v.colour, RGB(84, 84, 84));

  watermark picture = NewWatermarkRecord();
  picture.ulWMType = WM_KIND_IMAGE;
  std::strcpy(picture.tcWMString, "Logo");
  std::strcpy(picture.tcImageName, "C:\\PICS\\LOGO.BMP");
  picture.lWidth = 600;
  picture.lHeight = 300;
  picture.sWMResolution = 300;
  v = PreviewWatermarkOf(picture, true);
  EXPECT_EQ(v.kind, 2);
  EXPECT_STREQ(v.picture, "C:\\PICS\\LOGO.BMP");
  EXPECT_EQ(v.width, 0);  // not rendered yet: the preview sizes it
  EXPECT_STREQ(v.face, "");
  // The rendered file, once there, is what is drawn, at its size: 600
  // pixels at 300 dots per inch are 2 inches.
  std::strcpy(picture.tcMonoName, "C:\\PRN\\0000ABCD.WM");
  v = PreviewWatermarkOf(picture, false);
  EXPECT_STREQ(v.picture, "C:\\PRN\\0000ABCD.WM");
  EXPECT_EQ(v.width, 5080);
  EXPECT_EQ(v.height, 2540);
}

// A rendered picture is sized from its resolution only when the record has
// one (a record from a settings file may carry 0, or a negative number):
// else the preview sizes the picture itself, and nothing is divided by it.
TEST(PreviewWatermarkTest, ARenderedPictureWithoutAResolutionIsSizedByThePreview) {
  const struct {
    const char* what;
    SHORT resolution;
    LONG width, height;
    LONG shownWidth, shownHeight;  // hundredths of a millimetre; 0: the preview's own size
  } cases[] = {
      {"600 dots per inch", 600, 600, 300, 2540, 1270},
      {"no resolution", 0, 600, 300, 0, 0},
      {"a negative resolution", -300, 600, 300, 0, 0},
      {"no width", 300, 0, 300, 0, 0},
      {"no height", 300, 600, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    watermark picture = NewWatermarkRecord();
    picture.ulWMType = WM_KIND_IMAGE;
    std::strcpy(picture.tcImageName, "C:\\PICS\\LOGO.BMP");
    std::strcpy(picture.tcMonoName, "C:\\PRN\\0000ABCD.WM");
    picture.sWMResolution = c.resolution;
    picture.lWidth = c.width;
    picture.lHeight = c.height;
    const PREVIEW_WATERMARK v = PreviewWatermarkOf(picture, false);
    EXPECT_EQ(v.width, c.shownWidth);
    EXPECT_EQ(v.height, c.shownHeight);
    EXPECT_STREQ(v.picture, "C:\\PRN\\0000ABCD.WM");
  }
}

}  // namespace
