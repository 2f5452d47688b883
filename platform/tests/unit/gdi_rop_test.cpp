// Raster operations against the truth tables their codes define: every one
// of the 256 ternary operations on 1-bit and 24-bit bitmaps, every binary
// operation, and the operation tests and names.
#include <random>

#include "gdi_test_support.h"

namespace mfp::test {
namespace {

using namespace mfp::gdi;

// The result bit the index's truth table gives.
uint32_t TruthBit(int index, uint32_t p, uint32_t s, uint32_t d) { return (index >> (p << 2 | s << 1 | d)) & 1; }

// Applies the table to each bit position by itself. Index 0xCC is binary 11001100, with bits 2, 3,
// 6 and 7 set. Those are the rows where s is 1, so the result equals the source.
uint32_t TruthWord(int index, uint32_t p, uint32_t s, uint32_t d, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= TruthBit(index, (p >> b) & 1, (s >> b) & 1, (d >> b) & 1) << b;
  return r;
}

struct Operands {
  std::shared_ptr<Bitmap> source, dest, pattern;
};

// Random source, destination and an 8x8 pattern of the given depth (the
// pattern's depth: 1 for monochrome, 32 for colour cells).
Operands MakeOperands(int bpp, int patternBpp, unsigned seed) {
  // The fixed seed gives the same operands on every run, so a failure can be repeated.
  std::mt19937 rng(seed);
  Operands o{Bitmap::Create(24, 8, bpp), Bitmap::Create(24, 8, bpp), Bitmap::Create(8, 8, patternBpp)};
  for (auto* b : {&o.source, &o.dest, &o.pattern}) {
    Surface& s = (*b)->surface();
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) WritePixel(s, x, y, rng() & s.ValueMask());
  }
  return o;
}

TEST(Rop3, EveryCodeOnOneBitFollowsTruthTable) {
  Operands o = MakeOperands(1, 1, 17);
  for (int index = 0; index < 256; ++index) {
  // Each code starts from a fresh copy, because the destination is itself an operand and its old
  // pixels are needed for the expected value.
  auto result = Bitmap::CopyOf(o.dest->surface(), RECT{0, 0, 24, 8});
  Brush brush = Brush::Pattern(o.pattern);
  DrawState st;  // black text, white background: a monochrome pattern keeps its bits
  // The table index sits in bits 16 to 23 of the operation code, so the shift makes a code for
  // each index, named or not.
  ASSERT_TRUE(BitBlt(result->surface(), 0, 0, 24, 8, &o.source->surface(), 0, 0, DWORD(index) << 16, &brush, st));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x) {
      // The pattern repeats every 8 columns. Its height equals that of the bitmaps, so y needs no
      // wrapping.
      uint32_t p = ReadPixel(o.pattern->surface(), x % 8, y), s = ReadPixel(o.source->surface(), x, y),
               d = ReadPixel(o.dest->surface(), x, y);
      ASSERT_EQ(ReadPixel(result->surface(), x, y), TruthBit(index, p, s, d))
          << "rop " << index << " at " << x << "," << y;
    }
  }
}

TEST(Rop3, EveryCodeOnTwentyFourBitsFollowsTruthTableOnEveryBit) {
  Operands o = MakeOperands(24, 32, 29);
  for (int index = 0; index < 256; ++index) {
  auto result = Bitmap::CopyOf(o.dest->surface(), RECT{0, 0, 24, 8});
  Brush brush = Brush::Pattern(o.pattern);
  DrawState st;
  ASSERT_TRUE(BitBlt(result->surface(), 0, 0, 24, 8, &o.source->surface(), 0, 0, DWORD(index) << 16, &brush, st));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x) {
      uint32_t p = ReadPixel(o.pattern->surface(), x % 8, y), s = ReadPixel(o.source->surface(), x, y),
               d = ReadPixel(o.dest->surface(), x, y);
      // The pattern's cells are 32 bits deep, but only the 24 bits that the destination holds are
      // worked out and compared.
      ASSERT_EQ(ReadPixel(result->surface(), x, y), TruthWord(index, p, s, d, 24))
          << "rop " << index << " at " << x << "," << y;
    }
  }
}

TEST(Rop3, OperandsCoverEveryCombination) {
  // The random operands above must reach all eight rows of each truth table.
  Operands o = MakeOperands(1, 1, 17);
  int seen = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x)
      seen |= 1 << (ReadPixel(o.pattern->surface(), x % 8, y) << 2 | ReadPixel(o.source->surface(), x, y) << 1 |
                    ReadPixel(o.dest->surface(), x, y));
  // Each combination of pattern, source and destination sets one of eight bits, so 0xFF means all
  // were met. This holds for seed 17, which the one-bit test uses too, so the two seeds must be
  // changed together.
  EXPECT_EQ(seen, 0xFF);
}

TEST(Rop3, UsesSourceAndPattern) {
  struct Case {
    DWORD rop;
    bool source, pattern;
  } cases[] = {{SRCCOPY, true, false}, {PATCOPY, false, true},  {BLACKNESS, false, false},
               {DSTINVERT, false, false}, {PATINVERT, false, true}, {MERGECOPY, true, true},
               {0x00B80000, true, true}, {SRCAND, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Rop3UsesSource(ROP3_INDEX(c.rop)), c.source) << std::hex << c.rop;
    EXPECT_EQ(Rop3UsesPattern(ROP3_INDEX(c.rop)), c.pattern) << std::hex << c.rop;
  }
  EXPECT_STREQ(Rop3Name(0xCC), "SRCCOPY");
  EXPECT_STREQ(Rop3Name(0x5A), "PATINVERT");
  EXPECT_EQ(Rop3Name(0x01), nullptr);
}

TEST(Rop3, SourceRequiredWhenUsed) {
  auto dst = Canvas24(4, 4);
  DrawState st;
  // Without a source the call must fail for SRCCOPY, but BLACKNESS needs neither source nor brush
  // and fills all 4x4 pixels.
  EXPECT_FALSE(BitBlt(dst->surface(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY, nullptr, st));
  EXPECT_TRUE(BitBlt(dst->surface(), 0, 0, 4, 4, nullptr, 0, 0, BLACKNESS, nullptr, st));
  EXPECT_EQ(Count(dst->surface(), kBlack24), 16);
}

TEST(Rop2, EveryCodeFollowsItsTable) {
  std::mt19937 rng(5);
  for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
    auto dst = Bitmap::Create(16, 1, 24);
    Surface& s = dst->surface();
    std::vector<uint32_t> before(16);
    // The old value is kept while it is written, since the expected result depends on it and
    // FillRect overwrites it.
    for (int x = 0; x < 16; ++x) WritePixel(s, x, 0, before[size_t(x)] = rng() & 0xFFFFFF);
    COLORREF pen = RGB(0x3C, 0xA5, 0x0F);
    // The expected bits are worked out on pixel values, so the pen colour is first converted to
    // the surface's own format.
    uint32_t p = ColorToPixel(s, pen);
    DrawState st;
    st.rop2 = code;
    FillRect(s, RECT{0, 0, 16, 1}, Brush::Solid(pen), st);
    for (int x = 0; x < 16; ++x) {
      uint32_t expected = 0, d = before[size_t(x)];
      // A binary code less one is a table of four rows, chosen by pen bit and destination bit.
      // R2_COPYPEN is 13, which gives 12 or binary 1100: rows 2 and 3, where the pen bit is 1.
      for (int b = 0; b < 24; ++b) expected |= (((code - 1) >> (((p >> b) & 1) << 1 | ((d >> b) & 1))) & 1u) << b;
      ASSERT_EQ(ReadPixel(s, x, 0), expected) << "R2 code " << code;
    }
  }
  // The ternary code takes the pen as pattern and ignores the source, so each row of the small
  // table appears twice: 1100 becomes 11110000, or 0xF0.
  EXPECT_EQ(Rop2ToRop3(R2_COPYPEN), 0xF0);
  EXPECT_EQ(Rop2ToRop3(R2_XORPEN), 0x5A);
  EXPECT_EQ(Rop2ToRop3(R2_NOT), 0x55);
  EXPECT_EQ(Rop2ToRop3(R2_NOP), 0xAA);
  EXPECT_EQ(Rop2ToRop3(0), 0xF0);  // out of range copies
}

}  // namespace
}  // namespace mfp::test
