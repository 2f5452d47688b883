// DrawDib: a DIB's source rectangle drawn into a memory DC, for bottom-up
// and top-down images; headers that are not whole DIBs draw nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "test_support.h"
#include "win/vfw.h"

namespace {

// A 4 x 4 image of 24 bits whose pixel (x, y) from the top is
// RGB(x * 60, y * 60, 7), bottom-up or top-down.
struct Dib {
  explicit Dib(bool bottomUp) {
    bytes.resize(sizeof(BITMAPINFOHEADER) + 4 * 12);  // rows of 12 bytes, no padding
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
    h->biSize = sizeof *h;
    h->biWidth = 4;
    h->biHeight = bottomUp ? 4 : -4;
    h->biPlanes = 1;
    h->biBitCount = 24;
    for (int y = 0; y < 4; ++y) {
      BYTE* row = bytes.data() + sizeof *h + (bottomUp ? 3 - y : y) * 12;
      for (int x = 0; x < 4; ++x) {
        row[x * 3] = 7;  // blue, green, red
        row[x * 3 + 1] = BYTE(y * 60);
        row[x * 3 + 2] = BYTE(x * 60);
      }
    }
  }
  BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
  const void* bits() { return bytes.data() + sizeof(BITMAPINFOHEADER); }
  std::vector<BYTE> bytes;
};

class DrawDibTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(8, 8, 1, 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, 8, 8, WHITENESS);
    dd_ = DrawDibOpen();
  }
  void TearDown() override {
    DrawDibClose(dd_);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    RootFixture::TearDown();
  }
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  HDRAWDIB dd_ = nullptr;
};

TEST_F(DrawDibTest, TheSourceRectangleCountsFromTheImagesTop) {
  for (bool bottomUp : {true, false}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    Dib dib(bottomUp);
    PatBlt(dc_, 0, 0, 8, 8, WHITENESS);
    // Source (1, 2) 2 x 2 at (0, 0) as it is, then doubled at (4, 4).
    ASSERT_TRUE(DrawDibDraw(dd_, dc_, 0, 0, -1, -1, dib.header(), dib.bits(), 1, 2, 2, 2, 0));
    EXPECT_EQ(GetPixel(dc_, 0, 0), RGB(60, 120, 7));
    EXPECT_EQ(GetPixel(dc_, 1, 1), RGB(120, 180, 7));
    EXPECT_EQ(GetPixel(dc_, 2, 0), RGB(255, 255, 255));
    ASSERT_TRUE(DrawDibDraw(dd_, dc_, 4, 4, 4, 4, dib.header(), dib.bits(), 1, 2, 2, 2, DDF_HALFTONE));
    EXPECT_EQ(GetPixel(dc_, 4, 4), RGB(60, 120, 7));
    EXPECT_EQ(GetPixel(dc_, 7, 7), RGB(120, 180, 7));
  }
}

TEST_F(DrawDibTest, ASourceBeyondTheImageIsCutToIt) {
  Dib dib(true);
  // Source (-2, -2) 4 x 4: only its quarter on the image, pixel (0, 0) of
  // the image, lands two pixels in.
  ASSERT_TRUE(DrawDibDraw(dd_, dc_, 0, 0, 4, 4, dib.header(), dib.bits(), -2, -2, 4, 4, 0));
  EXPECT_EQ(GetPixel(dc_, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc_, 2, 2), RGB(0, 0, 7));
  EXPECT_EQ(GetPixel(dc_, 3, 3), RGB(60, 60, 7));
  EXPECT_FALSE(DrawDibDraw(dd_, dc_, 0, 0, 4, 4, dib.header(), dib.bits(), 4, 0, 2, 2, 0));
}

TEST_F(DrawDibTest, HeadersThatAreNoWholeDibDrawNothing) {
  Dib dib(true);
  EXPECT_TRUE(mfp::PackedDibFits(dib.header(), dib.bytes.size()));
  EXPECT_FALSE(mfp::PackedDibFits(dib.header(), dib.bytes.size() - 1));
  const struct {
    const char* what;
    void (*spoil)(BITMAPINFOHEADER*);
  } cases[] = {
      {"size", [](BITMAPINFOHEADER* h) { h->biSize = 12; }},
      {"planes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; }},
      {"depth", [](BITMAPINFOHEADER* h) { h->biBitCount = 3; }},
      {"compression", [](BITMAPINFOHEADER* h) { h->biCompression = 1; }},
      {"width", [](BITMAPINFOHEADER* h) { h->biWidth = 0x40000000; }},
      {"height", [](BITMAPINFOHEADER* h) { h->biHeight = -0x40000000; }},
  };
  for (const auto& c : cases) {
    Dib spoiled(true);
    c.spoil(spoiled.header());
    EXPECT_FALSE(DrawDibDraw(dd_, dc_, 0, 0, -1, -1, spoiled.header(), spoiled.bits(), 0, 0, -1, -1, 0)) << c.what;
    EXPECT_FALSE(mfp::PackedDibFits(spoiled.header(), spoiled.bytes.size())) << c.what;
  }
  EXPECT_FALSE(DrawDibDraw(nullptr, dc_, 0, 0, -1, -1, dib.header(), dib.bits(), 0, 0, -1, -1, 0));
}

}  // namespace
