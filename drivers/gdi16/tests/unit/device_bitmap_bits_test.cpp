// DEVICEBITMAPBITS on the device's memory bitmaps: pixels moved between 1-
// and 24-bit bitmaps and DIBs both ways, bounded by both, and the formats
// left to GDI.
#include <cstring>
#include <vector>

#include "drawing_fixture.h"
#include "win/ddihost.h"

namespace imgdrv::test {
namespace {

class DeviceBitmapBitsTest : public DrawingFixture {
 protected:
  // A bitmap of the device: 24-bit (three planes of bytes) or 1-bit.
  GDIBITMAP Bitmap(int width, int height, int depth) {
    GDIBITMAP b{};
    b.bmWidth = width, b.bmHeight = height;
    b.bmPlanes = BYTE(depth == 24 ? 3 : 1), b.bmBitsPixel = BYTE(depth == 24 ? 8 : 1);
    // A row of whole 16-bit words; a colour row is three planes' bytes.
    b.bmWidthBytes = depth == 24 ? (width + 1) / 2 * 2 : (width + 15) / 16 * 2;
    b.bmWidthPlanes = DWORD(b.bmWidthBytes * b.bmPlanes);
    b.bmScanSegment = height;
    pixels_.assign(size_t(b.bmWidthPlanes) * height, 0);
    b.bmBits = pixels_.data();
    b.bmlpPDevice = record_.data();
    return b;
  }
  struct DibBuf {
    std::vector<uint8_t> info, bits;
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
  };
  static DibBuf Dib(int width, int height, int bpp) {
    DibBuf d;
    d.info.resize(sizeof(BITMAPINFOHEADER) + 256 * 4);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h, h.biWidth = width, h.biHeight = height, h.biPlanes = 1, h.biBitCount = WORD(bpp);
    std::memcpy(d.info.data(), &h, sizeof h);
    d.bits.assign((size_t(width) * bpp + 31) / 32 * 4 * size_t(std::abs(height)), 0);
    return d;
  }
  std::vector<uint8_t> pixels_;
};

TEST_F(DeviceBitmapBitsTest, TwentyFourBitPixelsGoInAndComeBackOut) {
  GDIBITMAP bitmap = Bitmap(5, 3, 24);
  DibBuf in = Dib(5, 3, 8);  // bottom-up, palette of 256
  for (int i = 0; i < 256; ++i) {
    const uint8_t e[4] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    std::memcpy(in.info.data() + sizeof(BITMAPINFOHEADER) + 4 * i, e, 4);
  }
  for (size_t i = 0; i < in.bits.size(); ++i) in.bits[i] = uint8_t(i * 3);
  EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, FALSE, 0, 3, in.bits.data(), in.Info(), nullptr, nullptr), 3);
  // The DIB's last row in memory is the bitmap's first.
  const uint8_t index = in.bits[2 * 8 + 1];
  EXPECT_EQ(pixels_[3], index);
  EXPECT_EQ(pixels_[4], uint8_t(255 - index));
  DibBuf out = Dib(5, -3, 24);  // top-down
  EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, TRUE, 0, 3, out.bits.data(), out.Info(), nullptr, nullptr), 3);
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(0, std::memcmp(out.bits.data() + 16 * size_t(y), pixels_.data() + bitmap.bmWidthPlanes * size_t(y), 15))
        << y;
}

TEST_F(DeviceBitmapBitsTest, MonochromeBitmapsTakeTheDrawModesColoursOnTheWayOut) {
  GDIBITMAP bitmap = Bitmap(10, 2, 1);
  pixels_[0] = 0xF0;  // row 0: four 1 bits
  DRAWMODE dm{};
  dm.TextColor = 0x0000FF;  // red
  dm.bkColor = 0x00FF00;
  DibBuf out = Dib(10, -2, 1);
  std::memset(out.info.data() + sizeof(BITMAPINFOHEADER), 0x77, 8);
  EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, TRUE, 0, 2, out.bits.data(), out.Info(), &dm, nullptr), 2);
  const uint8_t expected[8] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
  EXPECT_EQ(0, std::memcmp(out.info.data() + sizeof(BITMAPINFOHEADER), expected, 8));
  EXPECT_EQ(out.bits[0], 0xF0);
  EXPECT_EQ(out.Info()->bmiHeader.biClrUsed, 2u);
  DibBuf colour = Dib(10, -2, 24);
  EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, TRUE, 0, 2, colour.bits.data(), colour.Info(), &dm, nullptr), 2);
  EXPECT_EQ(colour.bits[2], 0x00);  // pixel 0 is a 1: the background, green
  EXPECT_EQ(colour.bits[1], 0xFF);
  EXPECT_EQ(colour.bits[3 * 4 + 2], 0xFF);  // pixel 4 is a 0: the text colour, red
}

TEST_F(DeviceBitmapBitsTest, PartialScansLandOnTheirRowsAndWiderBitmapsKeepTheirPixels) {
  GDIBITMAP bitmap = Bitmap(4, 4, 24);
  DibBuf in = Dib(4, 4, 4);  // bottom-up; palette entry k is blue k
  for (int k = 0; k < 16; ++k) in.info[sizeof(BITMAPINFOHEADER) + 4 * size_t(k)] = uint8_t(k);
  for (size_t m = 0; m < 4; ++m) std::memset(in.bits.data() + 4 * m, int(0x11 * (m + 1)), 2);
  // Scans 1 and 2 in memory are the bitmap's rows 2 and 1.
  EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, FALSE, 1, 2, in.bits.data(), in.Info(), nullptr, nullptr), 2);
  const size_t row = bitmap.bmWidthPlanes;
  EXPECT_EQ(pixels_[0], 0);
  EXPECT_EQ(pixels_[row], 3);
  EXPECT_EQ(pixels_[2 * row + 9], 2);
  EXPECT_EQ(pixels_[3 * row], 0);

  GDIBITMAP mono = Bitmap(12, 1, 1);
  pixels_[0] = 0xFF;
  DibBuf narrow = Dib(4, 1, 1);
  narrow.bits[0] = 0x5F;  // four pixels 0101, then bits that are no pixels
  EXPECT_EQ(DEVICEBITMAPBITS(&mono, FALSE, 0, 1, narrow.bits.data(), narrow.Info(), nullptr, nullptr), 1);
  EXPECT_EQ(pixels_[0], 0x5F);  // the bitmap's own pixels right of the DIB's kept
  pixels_[0] = 0x5A;
  DibBuf out = Dib(4, 1, 1);
  EXPECT_EQ(DEVICEBITMAPBITS(&mono, TRUE, 0, 1, out.bits.data(), out.Info(), nullptr, nullptr), 1);
  EXPECT_EQ(out.bits[0], 0x50);  // no bits past the DIB's width
}

TEST_F(DeviceBitmapBitsTest, RefusedFormatsAreLeftToGdiAndNullBitsOnlySize) {
  GDIBITMAP bitmap = Bitmap(8, 8, 24);
  struct Case {
    const char* what;
    int bpp;
    DWORD compression;
    WORD planes;
    BOOL get;
    int answer;
  };
  const Case cases[] = {
      {"a run-length DIB", 4, BI_RLE4, 1, FALSE, -1}, {"two planes", 24, BI_RGB, 2, FALSE, -1},
      {"32 bits in", 32, BI_RGB, 1, FALSE, -1},       {"16 bits in", 16, BI_RGB, 1, FALSE, -1},
      {"8 bits out", 8, BI_RGB, 1, TRUE, -1},         {"4 bits in", 4, BI_RGB, 1, FALSE, 8},
  };
  for (const Case& c : cases) {
    DibBuf d = Dib(8, 8, c.bpp);
    d.Info()->bmiHeader.biCompression = c.compression;
    d.Info()->bmiHeader.biPlanes = c.planes;
    EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, c.get, 0, 8, d.bits.data(), d.Info(), nullptr, nullptr), c.answer) << c.what;
  }
  DibBuf sized = Dib(7, -9, 24);
  EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, TRUE, 0, 9, nullptr, sized.Info(), nullptr, nullptr), 9);
  EXPECT_EQ(sized.Info()->bmiHeader.biSizeImage, 24u * 9u);
  // More scans than either holds: only the rows both have are moved.
  DibBuf tall = Dib(8, 4, 24);
  EXPECT_EQ(DEVICEBITMAPBITS(&bitmap, FALSE, 2, 100, tall.bits.data(), tall.Info(), nullptr, nullptr), 100);
}

}  // namespace
}  // namespace imgdrv::test
