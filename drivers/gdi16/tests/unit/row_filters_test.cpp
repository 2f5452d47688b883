// Filter chains over DIB and memory-bitmap rows: the order and place rows
// are handed in, rows shifted into the buffer, each conversion and test,
// output in parts, and a broken chain reported instead of waited on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "row_filters.h"
#include "win/module.h"

namespace imgdrv::test {
namespace {

// Keeps every row handed to it and where it lay.
struct Seen {
  std::vector<std::vector<BYTE>> rows;
  std::vector<const BYTE*> places;
  // Gains one entry per call of the filter, not per row, so its size tells in how many parts the
  // rows arrived.
  std::vector<LONG> steps;
  WORD answer = 1;
};
// Ends a chain by copying what it is given. The copies matter because a converter may reuse its
// output for the next part; the pointers in places are kept for comparing, not for reading later.
WORD Keep(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  auto* seen = static_cast<Seen*>(slot->context);
  for (DWORD i = 0; i < count; ++i) {
    // Both factors are made signed and pointer-wide first. A bottom-up DIB has a negative step,
    // and LONG times DWORD would be worked out unsigned and point far beyond the rows.
    const BYTE* row = rows + ptrdiff_t(step) * ptrdiff_t(i);
    seen->rows.emplace_back(row, row + length);
    seen->places.push_back(row);
  }
  seen->steps.push_back(step);
  return seen->answer;
}

// A DIB with a palette of 256 entries: entry i is (i, i + 1, i + 2).
struct Dib {
  std::vector<BYTE> info, bits;
  size_t stride;
  // A negative height means a top-down DIB, so the sign goes into the header while the storage is
  // sized by the absolute value.
  Dib(LONG width, LONG height, WORD bpp) : stride(PaddedRow(width, bpp)) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width, h.biHeight = height;
    h.biPlanes = 1, h.biBitCount = bpp;
    // Room for the full palette is made at every depth. The fourth byte of each entry stays zero,
    // and the sums wrap in a BYTE: entry 255 is (255, 0, 1).
    info.resize(sizeof h + 256 * 4);
    std::memcpy(info.data(), &h, sizeof h);
    for (int i = 0; i < 256; ++i)
      info[sizeof h + 4 * size_t(i)] = BYTE(i), info[sizeof h + 4 * size_t(i) + 1] = BYTE(i + 1),
                                info[sizeof h + 4 * size_t(i) + 2] = BYTE(i + 2);
    bits.assign(stride * size_t(std::abs(height)), 0);
  }
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  // Counts rows as they lie in memory. With a positive height, row 0 is the bottom line of the
  // image.
  BYTE* row(size_t m) { return bits.data() + stride * m; }
  // Passes no device, so sources that need imgcore32 are refused here. The buffer is refilled with
  // a nonzero byte before each walk, so padding bits that were not cleared would show.
  WORD Read(const RECT& rect, FilterSlot* chain, DWORD bufferSize = 256) {
    buffer.assign(bufferSize, 0xEE);
    return ConvertScanlines(nullptr, header(), bits.data(), rect, buffer.data(), bufferSize, chain);
  }
  std::vector<BYTE> buffer;
};

TEST(RowFilters, ABottomUpDibHandsItsRowsInPlaceTopRowFirst) {
  Dib dib(4, 3, 8);
  for (size_t m = 0; m < 3; ++m) std::memset(dib.row(m), int(m + 1), 4);
  Seen seen;
  // The empty slot marks the end of the chain; Keep does not look for a next filter.
  FilterSlot chain[] = {{Keep, &seen}, {}};
  EXPECT_EQ(dib.Read(RECT{0, 0, 4, 3}, chain), 1);
  ASSERT_EQ(seen.rows.size(), 3u);
  EXPECT_EQ(seen.rows[0], std::vector<BYTE>(4, 3));  // memory rows 2, 1, 0
  EXPECT_EQ(seen.rows[2], std::vector<BYTE>(4, 1));
  EXPECT_EQ(seen.places[0], dib.row(2));
  // A single entry: all three rows came in one call, walked backwards through memory.
  EXPECT_EQ(seen.steps, std::vector<LONG>{-LONG(dib.stride)});
}

TEST(RowFilters, OneBitRowsStartingInsideAByteAreShiftedAndPaddedWithZeros) {
  Dib dib(24, -1, 1);
  // The bits are 1011 0011 1100 1010 1111 1111. Columns 3 to 19 give 1001 1110, 0101 0111 and a
  // last 1, which padded with zeros is 9E 57 80.
  dib.row(0)[0] = 0xB3, dib.row(0)[1] = 0xCA, dib.row(0)[2] = 0xFF;
  struct Case {
    RECT rect;
    std::vector<BYTE> want;
    bool inPlace;
  };
  const Case cases[] = {
      {{3, 0, 11, 1}, {0x9E}, false},        // 1011 0011 1100 1010 from bit 3
      {{3, 0, 7, 1}, {0x90}, false},         // four bits, the rest zero
      {{3, 0, 20, 1}, {0x9E, 0x57, 0x80}, false},
      {{8, 0, 16, 1}, {0xCA}, true},         // on a byte: in place from byte 1
  };
  for (const Case& c : cases) {
    Seen seen;
    FilterSlot chain[] = {{Keep, &seen}, {}};
    EXPECT_EQ(dib.Read(c.rect, chain), 1);
    ASSERT_EQ(seen.rows.size(), 1u);
    EXPECT_EQ(seen.rows[0], c.want) << c.rect.left << ".." << c.rect.right;
    EXPECT_EQ(seen.places[0] == dib.row(0) + 1, c.inPlace);
  }
}

TEST(RowFilters, EmptyRectanglesAnswerOneAndOthersStopAtAFailedTest) {
  Dib dib(2, -2, 24);
  Seen seen;
  FilterSlot keep[] = {{Keep, &seen}, {}};
  // Left equals right, so there is no column to read and the filter is not called.
  EXPECT_EQ(dib.Read(RECT{1, 1, 1, 2}, keep), 1);
  EXPECT_EQ(dib.Read(RECT{0, 5, 2, 9}, keep), 1);  // below the image
  EXPECT_TRUE(seen.rows.empty());

  std::memset(dib.bits.data(), 0xFF, dib.bits.size());
  FilterSlot test[] = {{RgbBlackWhiteTest, nullptr}, {}};
  EXPECT_EQ(dib.Read(RECT{0, 0, 2, 2}, test), 1);
  // The middle byte of the second pixel in the second row: the first row still passes, so the
  // answer must come from a later one.
  dib.row(1)[4] = 0x80;  // one gray byte
  EXPECT_EQ(dib.Read(RECT{0, 0, 2, 2}, test), 0);

  ConvertContext colour;
  FilterSlot solid[] = {{SolidColourTest, &colour}, {}};
  std::memset(dib.bits.data(), 0, dib.bits.size());
  for (size_t m = 0; m < 2; ++m)
    for (int x = 0; x < 2; ++x) dib.row(m)[3 * x] = 0x10, dib.row(m)[3 * x + 2] = 0x30;  // blue, red
  EXPECT_EQ(dib.Read(RECT{0, 0, 2, 2}, solid), 1);
  // Rows hold blue first, but the colour has red in its lowest byte and blue in its third, with
  // the top bit set: 0x80100030.
  EXPECT_EQ(colour.colour, 0x80000000u | 0x30u | 0x10u << 16);
  dib.row(1)[3] = 0x11;
  // The context outlives a walk and still holds the colour found by the last one.
  colour.colour = 0;
  EXPECT_EQ(dib.Read(RECT{0, 0, 2, 2}, solid), 0);
}

TEST(RowFilters, EachConversionGivesItsRows) {
  BYTE palette[2][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  BYTE table[256] = {};
  for (int i = 0; i < 256; ++i) table[i] = BYTE(2 * i);
  struct Case {
    const char* name;
    RowFilter filter;
    std::vector<BYTE> row;
    DWORD width;
    // Read by filter: a palette of four-byte entries for the conversions to colour, a map of 256
    // bytes for those from 8 bits to gray or one bit.
    const BYTE* table;
    std::vector<BYTE> want;
  };
  // Pixels are taken from the high end of a byte: 0x10 is index 1, then 0. For one bit, the map
  // turns 1, 0, 1 into 2, 0, 2, giving bits 101, or 0xA0. Full red alone becomes gray 73, blue 26
  // and green 154.
  const Case cases[] = {
      {"1 bit to colour", Index1ToRgb24Filter, {0x80}, 2, &palette[0][0], {4, 5, 6, 1, 2, 3}},
      {"4 bits to colour", Index4ToRgb24Filter, {0x10}, 2, &palette[0][0], {4, 5, 6, 1, 2, 3}},
      {"8 bits to colour, beyond the palette black", Index8ToRgb24Filter, {1, 7}, 2, &palette[0][0],
       {4, 5, 6, 0, 0, 0}},
      {"8 bits to one bit", Index8ToMonoFilter, {1, 0, 1}, 3, table, {0xA0}},
      {"8 bits to gray", Index8ToGrayFilter, {1, 2, 3}, 3, table, {2, 4, 6}},
      {"colour to one bit", Rgb24ToMonoFilter, {255, 255, 255, 0, 0, 0}, 2, nullptr, {0x80}},
      {"colour to gray", Rgb24ToGrayFilter, {0, 0, 255, 255, 0, 0}, 2, nullptr, {73, 26}},
      {"32 bits to gray", Rgb32ToGrayFilter, {0, 255, 0, 9}, 1, nullptr, {154}},
      {"32 to 24 bits", Rgb32ToRgb24Filter, {1, 2, 3, 4, 5, 6, 7, 8}, 2, nullptr, {1, 2, 3, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> output(64, 0xEE);
    ConvertContext context;
    context.output = output.data();
    context.outputSize = DWORD(output.size());
    context.outputStep = 16;
    context.width = c.width;
    context.table = c.table;
    // Limits the palette lookups, so index 7 gives black. The byte maps are not bound by it:
    // indexes 2 and 3 still become 4 and 6.
    context.tableEntries = 2;
    Seen seen;
    FilterSlot chain[] = {{c.filter, &context}, {Keep, &seen}, {}};
    // The filter is called directly with its own slot, and finds Keep in the slot after it. Keep's
    // answer comes back as the result.
    EXPECT_EQ(chain[0].pfnFilter(c.row.data(), LONG(c.row.size()), DWORD(c.row.size()), 1, chain), 1) << c.name;
    ASSERT_EQ(seen.rows.size(), 1u) << c.name;
    EXPECT_EQ(seen.rows[0], c.want) << c.name;
  }
}

TEST(RowFilters, ColourOutputGoesOnInPartsTheOutputHolds) {
  // Eight bytes of output at a step of 4 hold two rows, so five rows need three rounds over the
  // same memory.
  std::vector<BYTE> rows(5, 1), output(2 * 4);
  BYTE palette[2][4] = {{0, 0, 0, 0}, {9, 8, 7, 0}};
  ConvertContext context;
  context.output = output.data();
  context.outputSize = DWORD(output.size());
  context.outputStep = 4;
  context.width = 1;
  context.table = &palette[0][0];
  context.tableEntries = 2;
  Seen seen;
  FilterSlot chain[] = {{Index8ToRgb24Filter, &context}, {Keep, &seen}, {}};
  EXPECT_EQ(chain[0].pfnFilter(rows.data(), 1, 1, 5, chain), 1);
  EXPECT_EQ(seen.steps.size(), 3u);  // 2 + 2 + 1 rows
  ASSERT_EQ(seen.rows.size(), 5u);
  EXPECT_EQ(seen.rows[4], (std::vector<BYTE>{9, 8, 7}));
}

TEST(RowFilters, ThirtyTwoBitRowsAreCopiedOneByOneByImgcore32) {
  PDEVICE dev{};
  dev.hCore32 = LoadLibraryEx32W("imgcore32", 0, 0);
  ASSERT_NE(dev.hCore32, 0u);
  Dib dib(3, 2, 32);  // bottom-up
  // Each byte holds its own offset. A row is 12 bytes, so memory row 1, pixel 1 starts at 12 + 4 =
  // 16, and the fourth byte of each pixel, such as 19, is dropped.
  for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = BYTE(i);
  std::vector<BYTE> output(64);
  ConvertContext context;
  context.output = output.data();
  context.outputSize = DWORD(output.size());
  context.outputStep = 8;
  context.width = 2;
  Seen seen;
  FilterSlot chain[] = {{Rgb32ToRgb24Filter, &context}, {Keep, &seen}, {}};
  std::vector<BYTE> buffer(64);
  const RECT rect{1, 0, 3, 2};
  EXPECT_EQ(ConvertScanlines(&dev, dib.header(), dib.bits.data(), rect, buffer.data(), DWORD(buffer.size()), chain),
            1);
  ASSERT_EQ(seen.rows.size(), 2u);
  EXPECT_EQ(seen.rows[0], (std::vector<BYTE>{16, 17, 18, 20, 21, 22}));  // memory row 1, pixels 1 and 2
  EXPECT_EQ(seen.rows[1], (std::vector<BYTE>{4, 5, 6, 8, 9, 10}));
  FreeLibrary32W(dev.hCore32);
}

TEST(RowFilters, ABrokenChainIsReportedAndStopsTheWalk) {
  Dib dib(2, 1, 8);
  std::vector<BYTE> output(64);
  ConvertContext context;
  context.output = output.data();
  context.outputSize = 64, context.outputStep = 8, context.width = 2;
  // The converter has a row to hand on but an empty slot after it; the chain further down is empty
  // from its first slot.
  FilterSlot chain[] = {{Index8ToGrayFilter, &context}, {}};
  testing::internal::CaptureStderr();
  EXPECT_EQ(dib.Read(RECT{0, 0, 2, 1}, chain), 0);
  FilterSlot none[] = {{}};
  EXPECT_EQ(dib.Read(RECT{0, 0, 2, 1}, none), 0);
  const std::string report = testing::internal::GetCapturedStderr();
  // The text stops before the line number, so the match survives edits that move the assertion,
  // but not a renamed file or expression.
  EXPECT_NE(report.find("ASSERTION FAILED: Expression pfnFilter, File row_filters.cpp, Line "), std::string::npos)
      << report;
}

TEST(RowFilters, MemoryBitmapRowsAndRefusedSources) {
  // A 24-bit memory bitmap of 4 x 3 pixels: row y, byte b holds 16 y + b.
  std::vector<BYTE> pixels(3 * 12);
  for (size_t y = 0; y < 3; ++y)
    for (size_t b = 0; b < 12; ++b) pixels[12 * y + b] = BYTE(16 * y + b);
  GDIBITMAP bitmap{};
  // The depth is planes times bits, 3 x 8 = 24, and bmWidthBytes counts one plane: a row takes 4 x
  // 3 = 12 bytes.
  bitmap.bmWidth = 4, bitmap.bmHeight = 3, bitmap.bmWidthBytes = 4, bitmap.bmPlanes = 3, bitmap.bmBitsPixel = 8;
  bitmap.bmBits = pixels.data();
  Seen seen;
  FilterSlot chain[] = {{Keep, &seen}, {}};
  BYTE buffer[64];
  const RECT rect{1, 1, 3, 3};
  EXPECT_EQ(ReadBitmapRows(nullptr, &bitmap, &rect, buffer, sizeof buffer, chain), 1);
  ASSERT_EQ(seen.rows.size(), 2u);
  // Row 1 from pixel 1 starts at byte 3, so its first value is 16 + 3 = 19.
  EXPECT_EQ(seen.rows[0], (std::vector<BYTE>{19, 20, 21, 22, 23, 24}));
  EXPECT_EQ(seen.places[1], pixels.data() + 24 + 3);

  bitmap.bmBitsPixel = 4;  // 12 bits: no rows the device has
  EXPECT_EQ(ReadBitmapRows(nullptr, &bitmap, nullptr, buffer, sizeof buffer, chain), 0);
  // Rows of 32 bits are copied by imgcore32, which a job without it lacks.
  Dib wide(2, 2, 32);
  EXPECT_EQ(wide.Read(RECT{0, 0, 2, 2}, chain), 0);
  // Shifted rows need a buffer that holds one.
  Dib mono(64, 1, 1);
  // Columns 1 to 63 are 63 bits, which need 8 bytes once shifted; the buffer has 4.
  EXPECT_EQ(mono.Read(RECT{1, 0, 64, 1}, chain, 4), 0);
}

}  // namespace
}  // namespace imgdrv::test
