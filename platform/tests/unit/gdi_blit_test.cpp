// Transfers: stretching up and down in every stretch mode, mirroring,
// format conversions by GDI's colour rules, brushes and their origin.
#include <cstring>

#include "gdi_test_support.h"

namespace mfp::test {
namespace {

using namespace mfp::gdi;

// A monochrome row from a string of '0' and '1'.
std::shared_ptr<Bitmap> MonoRow(const char* bits) {
  // The string length sets the width, and any character other than 1 gives a 0 bit.
  int n = int(strlen(bits));
  auto b = Bitmap::Create(n, 1, 1);
  for (int x = 0; x < n; ++x) WritePixel(b->surface(), x, 0, bits[x] == '1');
  return b;
}

// Reads row y back as text, the reverse of MonoRow. It suits 1-bit surfaces, because a larger
// pixel value would give a character other than 0 or 1.
std::string Bits(const Surface& s, int y = 0) {
  std::string out;
  for (int x = 0; x < s.width; ++x) out += char('0' + ReadPixel(s, x, y));
  return out;
}

TEST(Stretch, DoublesEveryPixel) {
  auto src = Bitmap::Create(2, 2, 24);
  uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  // The index runs row by row: i = 2 lands at x = 0, y = 1.
  for (int i = 0; i < 4; ++i) WritePixel(src->surface(), i % 2, i / 2, colours[i]);
  auto dst = Canvas24(4, 4);
  // Each source pixel must fill a 2x2 block. The pixel at x = 3, y = 1 maps to index (1 / 2) * 2 +
  // 3 / 2 = 1, which is 0x00FF00.
  ASSERT_TRUE(StretchBlt(dst->surface(), 0, 0, 4, 4, &src->surface(), 0, 0, 2, 2, SRCCOPY, nullptr, DrawState{}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(dst->surface(), x, y), colours[(y / 2) * 2 + x / 2]);
}

// One stretch mode and the row it must produce from the pairs in CombinesByMode.
struct HalfCase {
  int mode;
  const char* expected;
};

// GoogleTest finds this by argument type and uses it to name the case in failure messages, so it
// has to stay in the namespace of HalfCase.
void PrintTo(const HalfCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class StretchHalf : public ::testing::TestWithParam<HalfCase> {};

// Halving a row merges two source pixels into one. BLACKONWHITE combines them with AND, giving
// 0100; WHITEONBLACK uses OR, giving 1101. COLORONCOLOR keeps the first pixel of each pair, giving
// 0101, and HALFTONE must give the same row for this source.
TEST_P(StretchHalf, CombinesByMode) {
  // Pairs: (0,1) (1,1) (0,0) (1,0).
  auto src = MonoRow("01110010");
  auto dst = Mono(4, 1);
  DrawState st;
  st.stretchMode = GetParam().mode;
  ASSERT_TRUE(StretchBlt(dst->surface(), 0, 0, 4, 1, &src->surface(), 0, 0, 8, 1, SRCCOPY, nullptr, st));
  EXPECT_EQ(Bits(dst->surface()), GetParam().expected);
}

// The mode number becomes the test name suffix, so each mode may appear only once in the list.
INSTANTIATE_TEST_SUITE_P(Modes, StretchHalf,
                         ::testing::Values(HalfCase{BLACKONWHITE, "0100"}, HalfCase{WHITEONBLACK, "1101"},
                                           HalfCase{COLORONCOLOR, "0101"}, HalfCase{HALFTONE, "0101"}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

// Rows are merged like columns: 0 AND 1 gives 0 for the upper row, 1 AND 1 gives 1 for the lower.
TEST(Stretch, HalvesRowsToo) {
  auto src = Bitmap::Create(1, 4, 1);
  const int column[4] = {0, 1, 1, 1};
  for (int y = 0; y < 4; ++y) WritePixel(src->surface(), 0, y, uint32_t(column[y]));
  auto dst = Mono(1, 2);
  DrawState st;  // BLACKONWHITE: black rows win
  ASSERT_TRUE(StretchBlt(dst->surface(), 0, 0, 1, 2, &src->surface(), 0, 0, 1, 4, SRCCOPY, nullptr, st));
  EXPECT_EQ(ReadPixel(dst->surface(), 0, 0), 0u);
  EXPECT_EQ(ReadPixel(dst->surface(), 0, 1), 1u);
}

TEST(Stretch, NegativeExtentsMirror) {
  auto src = MonoRow("0011");
  DrawState st;
  auto byDest = Mono(4, 1);
  // With a negative width the start is the edge just past the area: x = 4 and width -4 cover
  // columns 3 down to 0.
  ASSERT_TRUE(StretchBlt(byDest->surface(), 4, 0, -4, 1, &src->surface(), 0, 0, 4, 1, SRCCOPY, nullptr, st));
  EXPECT_EQ(Bits(byDest->surface()), "1100");
  auto bySource = Mono(8, 1);
  // The source is read from its right end as 1100 and each pixel is doubled.
  ASSERT_TRUE(StretchBlt(bySource->surface(), 0, 0, 8, 1, &src->surface(), 4, 0, -4, 1, SRCCOPY, nullptr, st));
  EXPECT_EQ(Bits(bySource->surface()), "11110000");
  auto both = Mono(4, 1);
  // Mirroring both sides cancels out.
  ASSERT_TRUE(StretchBlt(both->surface(), 4, 0, -4, 1, &src->surface(), 4, 0, -4, 1, SRCCOPY, nullptr, st));
  EXPECT_EQ(Bits(both->surface()), "0011");
}

TEST(Stretch, VerticalMirror) {
  auto src = Bitmap::Create(1, 3, 1);
  WritePixel(src->surface(), 0, 0, 1);
  // The target starts all 0, so the single 1 found in the bottom row must have come from the top
  // row of the source.
  auto dst = Mono(1, 3, 0);
  ASSERT_TRUE(StretchBlt(dst->surface(), 0, 3, 1, -3, &src->surface(), 0, 0, 1, 3, SRCCOPY, nullptr, DrawState{}));
  EXPECT_EQ(ReadPixel(dst->surface(), 0, 2), 1u);
  EXPECT_EQ(ReadPixel(dst->surface(), 0, 0), 0u);
}

// A COLORREF keeps red in its low byte while these pixel values keep it in the high byte, so
// RGB(255, 0, 0) has to read back as 0xFF0000.
TEST(Convert, MonochromeSourceTakesTextAndBackground) {
  auto src = MonoRow("0101");
  auto dst = Canvas24(4, 1);
  DrawState st;
  st.textColor = RGB(255, 0, 0);
  st.bkColor = RGB(0, 0, 255);
  ASSERT_TRUE(BitBlt(dst->surface(), 0, 0, 4, 1, &src->surface(), 0, 0, SRCCOPY, nullptr, st));
  EXPECT_EQ(ReadPixel(dst->surface(), 0, 0), 0xFF0000u);  // 0 bit: text colour
  EXPECT_EQ(ReadPixel(dst->surface(), 1, 0), 0x0000FFu);  // 1 bit: background colour
}

TEST(Convert, ColourOntoMonochromeByBackground) {
  auto src = Bitmap::Create(3, 1, 24);
  WritePixel(src->surface(), 0, 0, ColorToPixel(src->surface(), RGB(10, 20, 30)));
  WritePixel(src->surface(), 1, 0, ColorToPixel(src->surface(), RGB(255, 255, 255)));
  WritePixel(src->surface(), 2, 0, ColorToPixel(src->surface(), RGB(0, 0, 0)));
  auto dst = Mono(3, 1, 0);
  DrawState st;
  // The background is a dark colour on purpose: a rule based on brightness would give 010, while
  // matching the background gives 100.
  st.bkColor = RGB(10, 20, 30);
  ASSERT_TRUE(BitBlt(dst->surface(), 0, 0, 3, 1, &src->surface(), 0, 0, SRCCOPY, nullptr, st));
  EXPECT_EQ(Bits(dst->surface()), "100");  // only the background colour turns white
}

// Unlike a bitmap transfer, a solid fill picks black or white by closeness. The last two cases sit
// on either side of the middle: for 128, 128, 127 the squared distance is 48897 to black and 48642
// to white, so white wins; for 127, 127, 127 it is 48387 to 49152, so black wins.
TEST(Convert, SolidColoursOnMonochromeTakeTheNearest) {
  struct Case {
    COLORREF colour;
    uint32_t bit;
  } cases[] = {{RGB(200, 200, 200), 1}, {RGB(100, 100, 100), 0}, {RGB(255, 255, 0), 1}, {RGB(0, 0, 255), 0},
               {RGB(128, 128, 127), 1}, {RGB(127, 127, 127), 0}};
  for (const Case& c : cases) {
    // The pixel starts as the opposite of the expected bit, so a fill that does nothing fails the
    // test.
    auto dst = Mono(1, 1, 1 - int(c.bit));
    FillRect(dst->surface(), RECT{0, 0, 1, 1}, Brush::Solid(c.colour), DrawState{});
    EXPECT_EQ(ReadPixel(dst->surface(), 0, 0), c.bit) << std::hex << c.colour;
  }
}

TEST(Convert, PaletteSourcesMatchTheNearestEntry) {
  // RGBQUAD stores blue, green, red and a reserved byte, in that order.
  RGBQUAD pal[2] = {{0, 0, 255, 0}, {0, 255, 0, 0}};  // red, green
  auto src = Bitmap::Create(2, 1, 1, pal, 2);          // a 1-bit DIB: its colours, not text/background
  // Pixel 0 is left at index 0 and so shows the first entry, red.
  WritePixel(src->surface(), 1, 0, 1);
  auto dst = Canvas24(2, 1);
  ASSERT_TRUE(BitBlt(dst->surface(), 0, 0, 2, 1, &src->surface(), 0, 0, SRCCOPY, nullptr, DrawState{}));
  EXPECT_EQ(ReadPixel(dst->surface(), 0, 0), 0xFF0000u);
  EXPECT_EQ(ReadPixel(dst->surface(), 1, 0), 0x00FF00u);
  auto eight = Bitmap::Create(2, 1, 8);  // default table: red is entry 9
  // The 24-bit result of the first transfer is now the source, which tests the way back from
  // colours to table indices.
  ASSERT_TRUE(BitBlt(eight->surface(), 0, 0, 2, 1, &dst->surface(), 0, 0, SRCCOPY, nullptr, DrawState{}));
  EXPECT_EQ(ReadPixel(eight->surface(), 0, 0), 9u);
  EXPECT_EQ(ReadPixel(eight->surface(), 1, 0), 10u);
}

TEST(Blit, OverlappingCopyWithinOneBitmap) {
  auto b = Bitmap::Create(6, 1, 8);
  for (int x = 0; x < 6; ++x) WritePixel(b->surface(), x, 0, uint32_t(x + 1));
  // Source and target overlap by four pixels. Copying left to right in place would spread the
  // first value over the whole row; the expected row is 1 1 2 3 4 5.
  ASSERT_TRUE(BitBlt(b->surface(), 1, 0, 5, 1, &b->surface(), 0, 0, SRCCOPY, nullptr, DrawState{}));
  for (int x = 1; x < 6; ++x) EXPECT_EQ(ReadPixel(b->surface(), x, 0), uint32_t(x));
}

TEST(Blit, SourceOutsideIsNotDrawn) {
  auto src = Mono(2, 2, 0);
  auto dst = Mono(4, 4, 1);
  // The source starts at -1, -1, so its pixel 0, 0 lands at 1, 1. Target pixels with no source
  // behind them keep their old value, and the call still succeeds.
  ASSERT_TRUE(BitBlt(dst->surface(), 0, 0, 4, 4, &src->surface(), -1, -1, SRCCOPY, nullptr, DrawState{}));
  EXPECT_EQ(Picture(dst->surface(), 0), "..../.XX./.XX./....");
}

// Pixel x takes pattern column (x - origin) mod 4, with the remainder kept positive. With origin
// 2, pixel 0 gives -2, which wraps to column 2; with origin -1, pixel 3 gives 4, which wraps to
// column 0.
TEST(Brushes, PatternFollowsBrushOrigin) {
  auto pattern = Bitmap::Create(4, 1, 1);
  WritePixel(pattern->surface(), 0, 0, 1);  // "1000", 0 bits in the text colour (black)
  Brush brush = Brush::Pattern(pattern);
  DrawState st;
  auto at0 = Mono(8, 1, 0);
  FillRect(at0->surface(), RECT{0, 0, 8, 1}, brush, st);
  EXPECT_EQ(Bits(at0->surface()), "10001000");
  st.brushOrg = POINT{2, 0};
  auto at2 = Mono(8, 1, 0);
  FillRect(at2->surface(), RECT{0, 0, 8, 1}, brush, st);
  EXPECT_EQ(Bits(at2->surface()), "00100010");
  st.brushOrg = POINT{-1, 0};
  auto atMinus = Mono(8, 1, 0);
  FillRect(atMinus->surface(), RECT{0, 0, 8, 1}, brush, st);
  EXPECT_EQ(Bits(atMinus->surface()), "00010001");
}

TEST(Brushes, LargePatternsTile) {
  auto pattern = Bitmap::Create(16, 16, 24);
  // Only the last corner of the tile is marked, so a brush cut down to 8x8 would lose it.
  WritePixel(pattern->surface(), 15, 15, 0xFF0000);
  auto dst = Canvas24(40, 40, 0);
  FillRect(dst->surface(), RECT{0, 0, 40, 40}, Brush::Pattern(pattern), DrawState{});
  EXPECT_EQ(ReadPixel(dst->surface(), 31, 31), 0xFF0000u);
  EXPECT_EQ(ReadPixel(dst->surface(), 15, 31), 0xFF0000u);
  EXPECT_EQ(ReadPixel(dst->surface(), 16, 31), 0x000000u);
  // Marks fall at 15 and 31 in each direction, and the next at 47 is outside the 40x40 canvas: 2 *
  // 2 = 4.
  EXPECT_EQ(Count(dst->surface(), 0xFF0000), 4);
}

TEST(Brushes, HatchesOpaqueAndTransparent) {
  DrawState st;
  st.bkColor = RGB(0, 0, 255);
  Brush hatch = Brush::Hatched(HS_HORIZONTAL, RGB(255, 0, 0));
  auto opaque = Canvas24(8, 8, 0);
  FillRect(opaque->surface(), RECT{0, 0, 8, 8}, hatch, st);
  // One line of eight pixels crosses the 8x8 tile; the other 56 take the background colour, or
  // stay untouched in transparent mode.
  EXPECT_EQ(Count(opaque->surface(), 0xFF0000), 8);
  EXPECT_EQ(Count(opaque->surface(), 0x0000FF), 56);
  st.bkMode = TRANSPARENT;
  auto clear = Canvas24(8, 8, 0);
  FillRect(clear->surface(), RECT{0, 0, 8, 8}, hatch, st);
  EXPECT_EQ(Count(clear->surface(), 0xFF0000), 8);
  EXPECT_EQ(Count(clear->surface(), 0x000000), 56);
  for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h) {
    auto b = Mono(8, 8, 0);
    DrawState s;
    // Black background and white lines make each 1 bit a hatch pixel.
    s.bkColor = RGB(0, 0, 0);
    FillRect(b->surface(), RECT{0, 0, 8, 8}, Brush::Hatched(h, RGB(255, 255, 255)), s);
    int lines = Count(b->surface(), 1);
    // HS_CROSS has 8 + 8 - 1 = 15 pixels because its two lines share one. The two diagonals of an
    // even-sided tile do not meet in a pixel, so HS_DIAGCROSS has 16.
    EXPECT_EQ(lines, h == HS_CROSS ? 15 : h == HS_DIAGCROSS ? 16 : 8) << "hatch " << h;
  }
}

// An 8-bit DIB header with room for a full colour table.
struct Info8 {
  // The table must directly follow the header, because the tests pass this struct as a BITMAPINFO.
  BITMAPINFOHEADER h;
  RGBQUAD colours[256];
  // Fields not set here stay zero. A positive height means that rows are stored bottom-up.
  Info8(int width, int height, DWORD compression = BI_RGB) : h{}, colours{} {
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = compression;
  }
};

TEST(Dib, BottomUpRowsReadUpright) {
  // A 2x2 8-bit bottom-up DIB: memory row 0 is the bottom row.
  Info8 info(2, 2);
  // Rows are padded to four bytes, so each holds two pixels and two filler bytes.
  uint8_t bits[8] = {1, 2, 0, 0, 3, 4, 0, 0};
  DibImage dib;
  ASSERT_TRUE(dib.Open(reinterpret_cast<BITMAPINFO*>(&info), bits, sizeof bits, false));
  EXPECT_EQ(ReadPixel(dib.surface(), 0, 0), 3u);
  EXPECT_EQ(ReadPixel(dib.surface(), 1, 1), 2u);
  // One byte less than two full rows is refused, even though that byte is only padding.
  EXPECT_FALSE(dib.Open(reinterpret_cast<BITMAPINFO*>(&info), bits, sizeof bits - 1, false));
  info.h.biClrUsed = 1000;  // a count beyond the depth is cut to 256
  ASSERT_TRUE(dib.Open(reinterpret_cast<BITMAPINFO*>(&info), bits, sizeof bits, false));
  EXPECT_EQ(dib.surface().paletteSize, 256);
}

TEST(Dib, RunLengthDataIsDecodedWithinBounds) {
  Info8 info(4, 2, BI_RLE8);
  // Bottom row: four 7s; top row: absolute run 1 2 3; end of bitmap.
  uint8_t data[] = {4, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1};
  // The size of compressed data cannot be worked out from width and height, so the header has to
  // state it.
  info.h.biSizeImage = sizeof data;
  DibImage dib;
  ASSERT_TRUE(dib.Open(reinterpret_cast<BITMAPINFO*>(&info), data, sizeof data, false));
  EXPECT_TRUE(dib.encoded());
  EXPECT_EQ(ReadPixel(dib.surface(), 0, 1), 7u);
  EXPECT_EQ(ReadPixel(dib.surface(), 2, 0), 3u);
  // The top row receives only three pixels; the fourth must read as 0.
  EXPECT_EQ(ReadPixel(dib.surface(), 3, 0), 0u);
  // A run that claims more bytes than there are is refused.
  uint8_t cut[] = {0, 9, 1, 2};
  // The escape announces nine literal bytes but only two follow.
  info.h.biSizeImage = sizeof cut;
  EXPECT_FALSE(dib.Open(reinterpret_cast<BITMAPINFO*>(&info), cut, sizeof cut, false));
}

}  // namespace
}  // namespace mfp::test
