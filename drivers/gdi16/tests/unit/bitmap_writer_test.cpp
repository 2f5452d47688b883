// The bitmap writer's pieces that need no job: the run-length code of
// 24-bit rows, the DIB header checks, run-length data that must end inside
// its stated size, rows padded with zeros, and the stretch clip that never
// divides by an empty destination.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bitmap_records.h"
#include "blits.h"
#include "dib_rows.h"

namespace imgdrv {
namespace {

// The tests hand small made-up buffers straight to the writer's helpers and compare the bytes,
// sizes or rectangles that come back. Row packs 0xRRGGBB numbers blue byte first, as 24-bit DIB
// pixels lie in memory, and Code wraps CodeRle24Row so that a coded row can be compared as a
// value. DibBytes holds a header, palette space and pixel bytes for OpenDib. No state passes from
// one test to the next.
std::vector<BYTE> Row(std::initializer_list<DWORD> pixels) {
  std::vector<BYTE> row;
  for (DWORD p : pixels) row.insert(row.end(), {BYTE(p), BYTE(p >> 8), BYTE(p >> 16)});
  return row;
}

// `previous` is the coded form of an earlier row, not its pixels, so it has to come from another
// Code call.
std::vector<BYTE> Code(const std::vector<BYTE>& pixels, const std::vector<BYTE>* previous = nullptr,
                       bool* runs = nullptr) {
  std::vector<BYTE> out;
  bool r;
  CodeRle24Row(pixels.data(), LONG(pixels.size() / 3), previous, &out, runs ? runs : &r);
  return out;
}

TEST(BitmapWriterTest, TwentyFourBitRowsAreCodedAsRunsPlainOrRepeats) {
  std::vector<BYTE> same(300), wide(900);
  for (size_t i = 0; i < same.size(); i += 3) same[i] = 0x33, same[i + 1] = 0x22, same[i + 2] = 0x11;
  for (size_t i = 0; i < wide.size(); i += 3) wide[i] = 0x33, wide[i + 1] = 0x22, wide[i + 2] = 0x11;
  EXPECT_EQ(Code(same), (std::vector<BYTE>{0x83, 100, 0x33, 0x22, 0x11}));
  // A run's count is one byte, so 300 equal pixels split into 255 and 45; the leading 0x83 stands
  // once for the whole row.
  EXPECT_EQ(Code(wide), (std::vector<BYTE>{0x83, 255, 0x33, 0x22, 0x11, 45, 0x33, 0x22, 0x11}));
  const auto three = Row({0x010203, 0x040506, 0x070809});
  bool runs = true;
  EXPECT_EQ(Code(three, nullptr, &runs), (std::vector<BYTE>{0x81, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
  EXPECT_FALSE(runs);
  EXPECT_EQ(Code(Row({0xABCDEF})), (std::vector<BYTE>{0x83, 1, 0xEF, 0xCD, 0xAB}));
  const auto previous = Code(same);
  EXPECT_EQ(Code(same, &previous, &runs), (std::vector<BYTE>{0x82}));
  EXPECT_TRUE(runs);
}

struct DibBytes {
  std::vector<BYTE> info, bits;
  DibBytes(LONG width, LONG height, WORD bpp, DWORD compression = BI_RGB, DWORD sizeImage = 0, DWORD clrUsed = 0) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h, h.biWidth = width, h.biHeight = height, h.biPlanes = 1, h.biBitCount = bpp;
    h.biCompression = compression, h.biSizeImage = sizeImage, h.biClrUsed = clrUsed;
    // Room for 256 four-byte palette entries whatever the depth, so reading a palette for up to 8
    // bits stays inside the buffer.
    info.resize(sizeof h + 256 * 4);
    std::memcpy(info.data(), &h, sizeof h);
    // The zeros double as endless run-length data: each pair 0, 0 ends a row, so 64 bytes hold 32
    // row ends and no 0, 1 end code.
    bits.assign(4096, 0);
  }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

TEST(BitmapWriterTest, DibsWithLyingHeadersAreRefusedOrClamped) {
  struct Case {
    const char* what;
    DibBytes dib;
    bool opens;
  };
  DibBytes planes(8, 8, 8);
  reinterpret_cast<BITMAPINFOHEADER*>(planes.info.data())->biPlanes = 2;
  const Case cases[] = {
      {"a plain 8-bit image", DibBytes(8, 8, 8), true},
      {"two planes", planes, false},
      {"a depth of 7", DibBytes(8, 8, 7), false},
      {"no width", DibBytes(0, 8, 8), false},
      {"no height", DibBytes(8, 0, 8), false},
      {"an image beyond any page", DibBytes(0x7FFFFFFF, 0x7FFFFFFF, 24), false},
      {"8-bit run-length data of a 4-bit image", DibBytes(8, 8, 4, BI_RLE8, 16), false},
      {"run-length data without its size", DibBytes(8, 8, 8, BI_RLE8, 0), false},
      {"run-length data that never ends", DibBytes(8, 8, 8, BI_RLE8, 64), false},
      {"bit fields of 8 bits", DibBytes(8, 8, 8, BI_BITFIELDS), false},
      {"an unknown compression", DibBytes(8, 8, 8, 9), false},
  };
  for (const Case& c : cases) {
    DibSource dib;
    EXPECT_EQ(OpenDib(c.dib.Info(), c.dib.bits.data(), &dib), c.opens) << c.what;
  }
  // Palette counts never exceed the depth's colours.
  DibSource dib;
  DibBytes lying(8, 8, 4, BI_RGB, 0, 5000);
  ASSERT_TRUE(OpenDib(lying.Info(), lying.bits.data(), &dib));
  EXPECT_EQ(dib.paletteCount, 16u);
}

TEST(BitmapWriterTest, RunLengthDataEndsInsideItsSize) {
  // The three absolute bytes are followed by a zero that pads them to an even count, so the codes
  // take 2 + 2 + 6 + 4 + 2 = 16 bytes.
  const BYTE rle8[] = {3, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 0, 1};  // run, end of row, absolute, delta, end
  EXPECT_EQ(RunLengthSize(rle8, sizeof rle8, false), sizeof rle8);
  EXPECT_EQ(RunLengthSize(rle8, sizeof rle8 - 1, false), 0u);  // its end code cut off
  const BYTE absolutePast[] = {0, 200, 1, 2};  // 200 bytes announced, 2 there
  EXPECT_EQ(RunLengthSize(absolutePast, sizeof absolutePast, false), 0u);
}

TEST(BitmapWriterTest, PixelsCopiedFromAnOffsetLeaveNoSourceBitsBehindTheRow) {
  const BYTE row[] = {0xFF, 0xFF, 0xFF};
  BYTE out[2] = {0xAA, 0xAA};
  // The five bits from bit 3 on move to the top, giving 11111000. The 0xAA already there must not
  // show through in the low three bits.
  CopyPixels(row, 1, 3, 5, out);
  EXPECT_EQ(out[0], 0xF8);
  const BYTE nibbles[] = {0x12, 0x34, 0x56};
  CopyPixels(nibbles, 4, 1, 3, out);
  EXPECT_EQ(out[0], 0x23);
  EXPECT_EQ(out[1], 0x40);
}

TEST(BitmapWriterTest, StretchClipsKeepPartlyVisiblePixelsAndNeverDivideByAnEmptyDestination) {
  PDEVICE dev{};
  dev.rcPage = RECTS{0, 0, 2000, 3000};
  const RECTS clip{10, 0, 35, 100};
  RECT src{0, 0, 50, 50}, dst{0, 0, 100, 100};
  EXPECT_EQ(ClipStretchRects(&dev, &clip, &src, &dst), nullptr);
  EXPECT_EQ(dst.left, 10);
  EXPECT_EQ(dst.right, 35);
  // The scale is 2 to 1: 10 / 2 = 5 on the left, and 35 / 2 = 17.5 on the right, rounded out to 18
  // so that the half-visible pixel stays.
  EXPECT_EQ(src.left, 5);
  EXPECT_EQ(src.right, 18);
  EXPECT_EQ(src.bottom, 50);
  RECT src2{0, 0, 50, 50}, flat{20, 10, 20, 90};
  ClipStretchRects(&dev, &clip, &src2, &flat);
  EXPECT_EQ(flat.right - flat.left, 0);
  EXPECT_EQ(Rop2ToRop3(13), 0xCC);
  EXPECT_EQ(Rop2ToRop3(9), 0x88);
  // A pattern copy, 0xF0, becomes R2_COPYPEN whatever the second argument; a source copy, 0xCC,
  // answers with the 4 passed in.
  EXPECT_EQ(Rop3ToRop2(0xF0, 4), 13);
  EXPECT_EQ(Rop3ToRop2(0xCC, 4), 4);
}

}  // namespace
}  // namespace imgdrv
