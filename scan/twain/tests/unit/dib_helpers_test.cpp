// DIB records, the 3-3-2 palette and the dither of whole images.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dib_helpers.h"
#include "dither332.h"

namespace {

class Dibs : public ::testing::Test {
 protected:
  // Every test is also a leak check: the number of live blocks at the end must equal the number at
  // the start, so a test has to free all it was given.
  void SetUp() override { blocks_ = mfp::LiveBlockCount(); }
  void TearDown() override { EXPECT_EQ(mfp::LiveBlockCount(), blocks_); }
  size_t blocks_ = 0;
};

TEST_F(Dibs, KindsRowsAndColourTables) {
  // Rows are padded to 4 bytes: 33 pixels of 1 bit need 33 bits, rounded up to 64, which is 8
  // bytes; 5 pixels of 24 bits need 120, rounded up to 128, which is 16.
  const struct {
    int kind, width, bits, rowBytes, colors;
  } cases[] = {
      {0, 33, 1, 8, 2}, {1, 5, 8, 8, 256}, {2, 8, 8, 8, 256}, {3, 5, 24, 16, 0}, {4, 9, 4, 8, 16}, {32, 3, 32, 12, 0},
  };
  for (const auto& c : cases) {
    DibRecord* dib = CreateDib(c.width, 7, c.kind);
    ASSERT_NE(dib, nullptr) << c.kind;
    const BITMAPINFOHEADER& h = *dib->header;
    // The unary plus gives gtest a temporary value to refer to instead of the header field itself.
    EXPECT_EQ(+h.biSize, 40u);
    EXPECT_EQ(+h.biWidth, c.width);
    EXPECT_EQ(+h.biHeight, 7);
    EXPECT_EQ(+h.biPlanes, 1);
    EXPECT_EQ(+h.biBitCount, c.bits);
    EXPECT_EQ(+h.biCompression, 0u);
    EXPECT_EQ(+h.biSizeImage, 0u);
    EXPECT_EQ(+h.biClrUsed, 256u);  // for every kind, as the callers expect
    EXPECT_EQ(DibRowBytes(dib), static_cast<DWORD>(c.rowBytes)) << c.kind;
    // The count cannot come from biClrUsed, which is 256 even for the 1-bit kind with its 2
    // colours.
    EXPECT_EQ(DibColorCount(dib), c.colors);
    EXPECT_EQ(DibColorTable(dib) != nullptr, c.colors != 0);
    // Header and colour table share one global block, the pixels have another. An 8-bit DIB needs
    // at least 40 + 1024 bytes in the first.
    EXPECT_GE(GlobalSize(GlobalHandle(dib->header)), 40u + 4u * c.colors);
    EXPECT_EQ(GlobalSize(GlobalHandle(dib->bits)), static_cast<SIZE_T>(c.rowBytes) * 7);
    FreeDib(dib);
  }
  EXPECT_EQ(CreateDib(0, 5, 3), nullptr);
  EXPECT_EQ(CreateDib(5, 0, 3), nullptr);
}

TEST_F(Dibs, PaletteIntoTheColourTable) {
  LOGPALETTE* palette = Make332Palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->palVersion, 0x300);
  EXPECT_EQ(palette->palNumEntries, 256);
  EXPECT_EQ(palette->palPalEntry[255].peRed, 255);
  // Index 121 is red 3, green 6, blue 1. Green is 6 x 255 / 7 = 218.57, rounded to 219; blue is 1
  // x 85.
  EXPECT_EQ(palette->palPalEntry[3 * 32 + 6 * 4 + 1].peGreen, 219);
  EXPECT_EQ(palette->palPalEntry[3 * 32 + 6 * 4 + 1].peBlue, 85);
  DibRecord* dib = CreateDib(4, 1, 2);
  ASSERT_EQ(CopyPaletteToDib(dib, palette), 256);
  // Palette entries store red first and RGBQUAD stores blue first, so three different values show
  // a swapped copy.
  const RGBQUAD& e = DibColorTable(dib)[3 * 32 + 5 * 4 + 2];
  EXPECT_EQ(e.rgbRed, 109);
  EXPECT_EQ(e.rgbGreen, 182);
  EXPECT_EQ(e.rgbBlue, 170);
  EXPECT_EQ(e.rgbReserved, 0);
  DibRecord* mono = CreateDib(8, 1, 0);
  EXPECT_EQ(CopyPaletteToDib(mono, palette), 2);  // only what the table holds
  FreeDib(mono);
  FreeDib(dib);
  FreeGlobalPtr(palette);
}

// A 24-bit DIB of `width` x `height` with pixel (x, row) = f(x, row).
DibRecord* TestImage(int width, int height) {
  DibRecord* dib = CreateDib(width, height, 3);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      // Rows are stepped by the padded row size, not by 3 x width: 16 bytes for 5 pixels. The
      // three channels follow different formulas, so mixed-up channels or rows change the result.
      BYTE* p = dib->bits + row * DibRowBytes(dib) + 3 * x;
      p[0] = static_cast<BYTE>(40 * x + row);  // blue
      p[1] = static_cast<BYTE>(90 + 30 * row);
      p[2] = static_cast<BYTE>(255 - 20 * x);  // red
    }
  return dib;
}

TEST_F(Dibs, DitherMakesPaddedRowsFromTheBottomUp) {
  DibRecord* source = TestImage(5, 3);
  DibRecord* out = Dither24To332(source);
  ASSERT_NE(out, nullptr);
  // The width itself is rounded up to a multiple of 4, so 5 pixels become 8 and the three extra
  // columns hold index 0.
  EXPECT_EQ(+out->header->biWidth, 8);
  EXPECT_EQ(DibRowBytes(out), 8u);
  EXPECT_EQ(DibColorTable(out)[255].rgbBlue, 255);
  for (int row = 0; row < 3; ++row) {
    // With three rows, memory row 2 uses matrix row 0 and memory row 0 uses matrix row 2.
    const unsigned r = 2 - row;  // the last row in memory is dithered first
    for (int x = 0; x < 8; ++x) {
      const BYTE* p = source->bits + row * DibRowBytes(source) + 3 * x;
      const BYTE expected = x < 5 ? Dither332(p[2], p[1], p[0], r, x) : 0;
      EXPECT_EQ(out->bits[row * 8 + x], expected) << row << "," << x;
    }
  }
  FreeDib(out);
  FreeDib(source);
}

TEST_F(Dibs, ConvertHandsOverTheTwoBlocks) {
  DibRecord* source = TestImage(6, 2);
  BITMAPINFOHEADER* header = nullptr;
  BYTE* bits = nullptr;
  ASSERT_TRUE(ConvertDib(source->header, source->bits, &header, &bits));
  EXPECT_EQ(+header->biBitCount, 8);
  // A DIB record counts as three blocks: the record, its header and its bits. Only header and bits
  // remain of the result, and the caller must free both.
  EXPECT_EQ(mfp::LiveBlockCount(), blocks_ + 3 + 2);  // source, and the caller's two blocks
  FreeGlobalPtr(header);
  FreeGlobalPtr(bits);
  // A source that is not 24-bit is refused.
  DibRecord* gray = CreateDib(4, 4, 1);
  EXPECT_FALSE(ConvertDib(gray->header, gray->bits, &header, &bits));
  FreeDib(gray);
  FreeDib(source);
}

TEST_F(Dibs, DitherInPlaceByOrderAndFromGray) {
  for (int order : {0, 1}) {
    DibRecord* dib = TestImage(5, 3);
    // CreateDib leaves the image size at 0; here it is filled in, so this loop covers a header
    // that states its size and the gray image below one that does not.
    dib->header->biSizeImage = DibRowBytes(dib) * 3;
    // The output overwrites the input and its rows are shorter: output row 1 starts at byte 8,
    // still inside the 16 bytes of source row 0. The expected values therefore need a copy.
    std::vector<BYTE> before(dib->bits, dib->bits + DibRowBytes(dib) * 3);
    DitherDib(dib->header, dib->bits, order);
    for (int row = 0; row < 3; ++row)
      for (int x = 0; x < 5; ++x) {
        const BYTE* p = before.data() + row * 16 + 3 * x;
        // Order 0 reads blue first, order 1 red first. Unlike Dither24To332, the matrix row here
        // is the memory row.
        const BYTE expected = order == 0 ? Dither332(p[2], p[1], p[0], row, x) : Dither332(p[0], p[1], p[2], row, x);
        EXPECT_EQ(dib->bits[row * 8 + x], expected);
      }
    FreeDib(dib);
  }
  DibRecord* gray = CreateDib(6, 2, 1);  // image size 0: rows from width and bit count
  for (int i = 0; i < 16; ++i) gray->bits[i] = static_cast<BYTE>(i * 16);
  DitherDib(gray->header, gray->bits, 0);
  // Six gray pixels take 8 bytes, so pixel 1 of row 1 is byte 9 with value 144, used for all three
  // channels.
  EXPECT_EQ(gray->bits[8 + 1], Dither332(9 * 16, 9 * 16, 9 * 16, 1, 1));
  // With no rows the call must leave the pixels untouched.
  gray->header->biHeight = 0;
  const BYTE kept = gray->bits[0];
  DitherDib(gray->header, gray->bits, 0);
  EXPECT_EQ(gray->bits[0], kept);
  FreeDib(gray);
}

TEST_F(Dibs, OneRowBitmaps) {
  for (BOOL gray : {TRUE, FALSE}) {
    HGLOBAL block = MakeLineDib(gray, 7);
    ASSERT_NE(block, nullptr);
    const DWORD row = gray ? 8 : 24;
    // The whole bitmap is a single block. The two sizes differ by 1024 bytes, the 256 colour
    // entries of the gray form. Seven pixels take 8 bytes in gray and 168 bits, padded to 24
    // bytes, in colour.
    EXPECT_EQ(GlobalSize(block), row + (gray ? 1160u : 136u));
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    EXPECT_EQ(+h->biHeight, 1);
    EXPECT_EQ(+h->biBitCount, gray ? 8 : 24);
    EXPECT_EQ(+h->biSizeImage, row);
    EXPECT_EQ(+h->biXPelsPerMeter, 10);
    EXPECT_EQ(+h->biClrUsed, gray ? 256u : 0u);
    if (gray) {
      // The colour table follows the header directly and is a gray ramp, entry i holding level i.
      EXPECT_EQ(reinterpret_cast<RGBQUAD*>(h + 1)[200].rgbGreen, 200);
    }
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

}  // namespace
