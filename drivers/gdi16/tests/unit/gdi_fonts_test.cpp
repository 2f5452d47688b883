// Raster and glyph-record fonts that GDI realised itself, handed to
// EXTTEXTOUT as fixture structures: their widths and glyphs, the glyph-set
// cache of eight slots, and indexes bounded by the fonts' tables.
#include <cstring>
#include <set>

#include "drawing_fixture.h"
#include "gdi_fonts.h"
#include "text.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

// A raster font of characters 'A'..'D' (default 'A'), 8 pixels high,
// variable widths 3 + i, glyph bits column by column: column c of
// character i is (i + 1) in every row.
std::vector<BYTE> RasterFont(BYTE marker = 0) {
  std::vector<BYTE> bytes(200, 0);
  FONTINFO f{};
  f.dfPixHeight = 8;
  f.dfFirstChar = 'A', f.dfLastChar = 'D', f.dfDefaultChar = 0, f.dfBreakChar = 0;
  f.dfAvgWidth = 5;
  f.dfBitsOffset = 120;
  f.dfWeight = 400;
  std::memcpy(bytes.data(), &f, sizeof f);
  bytes[60] = marker;  // the part of the header the cache keys on
  for (int i = 0; i < 4; ++i) {
    const WORD width = WORD(3 + i);
    const DWORD offset = 120 + 8 * DWORD(i);
    std::memcpy(&bytes[FONTINFO_CHARTABLE + 6 * i], &width, 2);
    std::memcpy(&bytes[FONTINFO_CHARTABLE + 6 * i + 2], &offset, 4);
    for (int row = 0; row < 8; ++row) bytes[offset + row] = BYTE(0x80 >> i);
  }
  return bytes;
}

class GdiFontsTest : public DrawingFixture {
 protected:
  DWORD Text(const std::vector<BYTE>& font, const char* text, int x = 100, int y = 100) {
    return EXTTEXTOUT(record_.data(), x, y, &page_, text, int(std::strlen(text)),
                      reinterpret_cast<const FONTINFO*>(font.data()), &mode_, nullptr, nullptr, nullptr, 0);
  }
};

TEST_F(GdiFontsTest, RasterGlyphsGoOncePerPageFromTheirColumnsAndCodesOutsideTakeTheDefault) {
  const auto font = RasterFont();
  mode_.bkMode = TRANSPARENT;
  const std::string bytes = OnePage([&] {
    EXPECT_EQ(Text(font, "ABBA"), 1u);
    EXPECT_EQ(Text(font, "AZ"), 1u);  // 'Z' is outside: the default glyph, under its own code
  });
  EXPECT_EQ(Problems(bytes), "");
  EXPECT_EQ(Count(bytes, kMetGlyphSet), 1u);
  std::set<uint32_t> codes;
  for (const Record& r : Drawing(bytes)) {
    if (r.baseType() != kMetGlyph) continue;
    const auto g = RecordAs<MetGlyph>(r);
    codes.insert(g.code);
    EXPECT_EQ(g.height, 8);
    const BYTE first = r.bytes[kGlyphFixed];
    if (g.code == 'B') {
      EXPECT_EQ(g.width, 4);
      EXPECT_EQ(first, 0x40);
    }
    if (g.code == 'Z') {
      EXPECT_EQ(g.width, 3);  // character 'A'
      EXPECT_EQ(first, 0x80);
    }
  }
  EXPECT_EQ(codes, (std::set<uint32_t>{'A', 'B', 'Z'}));
  const auto t = Nth<MetText>(bytes, kMetText);
  EXPECT_EQ(t.flags, kTextWideCodes);
  EXPECT_EQ(t.font, Nth<MetGlyphSet>(bytes, kMetGlyphSet).id);
  EXPECT_EQ(Nth<MetGlyphSet>(bytes, kMetGlyphSet).kind, 4u);
  // Widths: 3, 4, 4, 3 from the table.
  EXPECT_EQ(t.bounds[2] - t.bounds[0], 3 + 4 + 4 + 3);
}

TEST_F(GdiFontsTest, NineFontsInEightSlotsGiveTheFirstANewSetWhenItComesBack) {
  std::vector<std::vector<BYTE>> fonts;
  for (int i = 0; i < 9; ++i) fonts.push_back(RasterFont(BYTE(i)));
  const std::string bytes = OnePage([&] {
    for (const auto& f : fonts) EXPECT_EQ(Text(f, "A"), 1u);
    EXPECT_EQ(Text(fonts[8], "B"), 1u);  // still in its slot
    EXPECT_EQ(Text(fonts[0], "A"), 1u);  // its slot went to the ninth
  });
  EXPECT_EQ(Problems(bytes), "");
  EXPECT_EQ(Count(bytes, kMetGlyphSet), 10u);
}

TEST_F(GdiFontsTest, WidthsOfManyCodesAreAllComputed) {
  const auto font = RasterFont();
  std::vector<SHORT> widths(2048, -1);
  EXPECT_EQ(GETCHARWIDTH(record_.data(), widths.data(), 0, 2047, reinterpret_cast<const FONTINFO*>(font.data()),
                         &mode_, nullptr),
            1);
  EXPECT_EQ(widths['B'], 4);
  EXPECT_EQ(widths[2000], 3);  // beyond the table: the default character's width
}

TEST_F(GdiFontsTest, GlyphRecordFontsStandAtTheirOriginsAndBigCodesTakeTheDefault) {
  std::vector<BYTE> font(1400, 0);
  FONTINFO f{};
  f.dfPixHeight = 6;
  f.dfType = PF_WIDE_CODES;
  f.dfFirstChar = 0x20, f.dfDefaultChar = 1;  // the default is 0x21
  std::memcpy(font.data(), &f, sizeof f);
  const WORD at = 1200;
  std::memcpy(&font[FONTINFO_GLYPHOFFSETS + 2 * 0x21], &at, 2);
  const WORD width = 7;
  std::memcpy(&font[FONTINFO_GLYPHWIDTHS + 2 * 0x21], &width, 2);
  const BYTE glyph[] = {0, 2, 5, 3, 0xF8, 0x88, 0xF8};  // x, y origin, width, height, rows
  std::memcpy(&font[at], glyph, sizeof glyph);
  const RECTS box{10, 20, 40, 30};
  TEXTXFORM xform{};
  std::memcpy(&xform, &box, sizeof box);
  const WORD codes[2] = {0x21, 0x4E2D};  // the second beyond the tables
  const std::string bytes = OnePage([&] {
    EXPECT_EQ(EXTTEXTOUT(record_.data(), 100, 100, &page_, codes, 2, reinterpret_cast<const FONTINFO*>(font.data()),
                         &mode_, &xform, nullptr, nullptr, 0),
              1u);
  });
  EXPECT_EQ(Problems(bytes), "");
  const auto t = Nth<MetText>(bytes, kMetText);
  EXPECT_EQ(t.bounds[0], 10);  // the box GDI gave
  EXPECT_EQ(t.bounds[3], 30);
  EXPECT_EQ(Count(bytes, kMetGlyph), 2u);
  EXPECT_EQ(Nth<MetGlyphSet>(bytes, kMetGlyphSet).kind, 16u);
  const auto g = Nth<MetGlyph>(bytes, kMetGlyph, 1);
  EXPECT_EQ(g.width, 5);
  EXPECT_EQ(g.height, 3);
}

}  // namespace
}  // namespace imgdrv::test
