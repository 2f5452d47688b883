// Glyph table fonts of the special text protocol: runs as MetText records
// with 16-bit codes naming a kind 8 glyph set, each glyph once per page
// from the font's own tables (small and large glyph headers), the opaque
// list, the refused option and long runs.
#include <cstring>
#include <set>

#include "drawing_fixture.h"
#include "glyph_tables.h"
#include "text.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

// A glyph table font of 256 codes: 'A' is 5 x 3 standing 2 rows above the
// base line, 'B' 3 x 2; widths 6 + code % 4. `large`: 32-bit offsets to
// 8-byte headers.
std::vector<BYTE> TableFont(bool large, DWORD identity = 7) {
  const size_t offsets = 16, widths = offsets + 256 * (large ? 4 : 2), glyphs = widths + 512;
  std::vector<BYTE> bytes(glyphs + 64, 0);
  GlyphTableFont head{kGlyphTableMark, WORD(kGlyphTableBitmaps | (large ? kGlyphTableLarge : 0)), WORD(offsets),
                      WORD(widths), -9, identity};
  std::memcpy(bytes.data(), &head, sizeof head);
  for (int code = 0; code < 256; ++code) {
    const SHORT w = SHORT(6 + code % 4);
    std::memcpy(&bytes[widths + 2 * size_t(code)], &w, 2);
  }
  size_t at = glyphs;
  auto glyph = [&](int code, int x, int y, int w, int h, std::vector<BYTE> rows) {
    if (large) {
      const DWORD offset = DWORD(at);
      std::memcpy(&bytes[offsets + 4 * size_t(code)], &offset, 4);
      const SHORT header[4] = {SHORT(x), SHORT(y), SHORT(w), SHORT(h)};
      std::memcpy(&bytes[at], header, sizeof header);
      at += sizeof header;
    } else {
      const WORD offset = WORD(at);
      std::memcpy(&bytes[offsets + 2 * size_t(code)], &offset, 2);
      bytes[at] = BYTE(x), bytes[at + 1] = BYTE(y), bytes[at + 2] = BYTE(w), bytes[at + 3] = BYTE(h);
      at += 4;
    }
    std::memcpy(&bytes[at], rows.data(), rows.size());
    at += rows.size();
  };
  glyph('A', 1, -2, 5, 3, {0xFF, 0x88, 0xF8});  // the first row's bits past the width are not the glyph's
  glyph('B', 0, 0, 3, 2, {0xE0, 0xA0});
  return bytes;
}

class GlyphTablesTest : public DrawingFixture {
 protected:
  DWORD Run(const std::vector<BYTE>& font, const void* string, int count, UINT options = kTextProtocolGlyphs,
            const RECTS* opaque = nullptr) {
    const RECTS box{10, 20, 300, 40};
    return EXTTEXTOUT(record_.data(), 100, 200, &page_, string, count, reinterpret_cast<const FONTINFO*>(font.data()),
                      &mode_, reinterpret_cast<const TEXTXFORM*>(&box), nullptr, opaque, options);
  }
};

TEST_F(GlyphTablesTest, RunsNameOneSetAndSendEachGlyphOncePerPage) {
  for (const bool large : {false, true}) {
    const auto font = TableFont(large);
    mode_.bkMode = TRANSPARENT;
    const std::string bytes = OnePage([&] {
      EXPECT_EQ(Run(font, "AAB", 3), 1u);
      EXPECT_EQ(Run(font, "BA", 2), 1u);
    });
    EXPECT_EQ(Problems(bytes), "");
    EXPECT_EQ(Count(bytes, kMetGlyphSet), 1u);
    const auto set = Nth<MetGlyphSet>(bytes, kMetGlyphSet);
    EXPECT_EQ(set.kind, 8u);
    std::set<uint32_t> codes;
    for (const Record& r : Drawing(bytes)) {
      if (r.baseType() != kMetGlyph) continue;
      const auto g = RecordAs<MetGlyph>(r);
      codes.insert(g.code);
      if (g.code != 'A') continue;
      EXPECT_EQ(g.width, 5);
      EXPECT_EQ(g.height, 3);
      EXPECT_EQ(g.originX, 1);
      EXPECT_EQ(g.originY, -2);
      EXPECT_EQ(r.bytes[kGlyphFixed], 0xF8);  // only the glyph's five bits
      EXPECT_EQ(r.bytes[kGlyphFixed + 4], 0x88);
    }
    EXPECT_EQ(codes, (std::set<uint32_t>{'A', 'B'})) << large;
    const auto t = Nth<MetText>(bytes, kMetText);
    EXPECT_EQ(t.flags, kTextWideCodes);
    EXPECT_EQ(t.font, set.id);
    EXPECT_EQ(t.count, 3u);
    EXPECT_EQ(t.hdr.length, kTextFixed + 30);
    EXPECT_EQ(t.bounds[0], 10);  // the box at the start of the transform
    EXPECT_EQ(t.bounds[3], 40);
    // Positions along the widths from the font's table: 'A' 7, 'A' 7.
    const std::vector<Record> records = Drawing(bytes);
    const Record* text = nullptr;
    for (const Record& r : records)
      if (r.baseType() == kMetText && !text) text = &r;
    ASSERT_NE(text, nullptr);
    LONG positions[6];
    std::memcpy(positions, text->bytes + kTextFixed, sizeof positions);
    EXPECT_EQ(positions[0], 100);
    EXPECT_EQ(positions[1], 200);
    EXPECT_EQ(positions[2], 107);
    EXPECT_EQ(positions[4], 114);
  }
}

TEST_F(GlyphTablesTest, IndexesExtentsTheRefusedOptionAndLongRuns) {
  const auto font = TableFont(false);
  mode_.bkMode = TRANSPARENT;
  const WORD indexes[2] = {'B', 'A'};
  std::vector<char> long_run(3000, 'A');
  const std::string bytes = OnePage([&] {
    EXPECT_EQ(Run(font, indexes, 2, kTextProtocolGlyphs | kTextGlyphIndexes), 1u);
    EXPECT_EQ(Run(font, "AB", -2), DWORD(7 + 8) | DWORD(9) << 16);  // widths, |height|
    EXPECT_EQ(Run(font, "A", 1, kTextProtocolGlyphs | kTextProtocolOther), kTextFailed);
    EXPECT_EQ(Run(font, long_run.data(), int(long_run.size())), 1u);
  });
  EXPECT_EQ(Problems(bytes), "");
  EXPECT_EQ(Count(bytes, kMetText), 1u + 3u);  // 3000 characters in records of at most 1024
  EXPECT_EQ(Count(bytes, kMetGlyph), 2u);
  const auto last = Nth<MetText>(bytes, kMetText, 3);
  EXPECT_EQ(last.count, 3000u - 2048u);
}

TEST_F(GlyphTablesTest, EveryOpaqueRectangleBeforeTheEmptyOneIsFilled) {
  const auto font = TableFont(false);
  mode_.bkMode = TRANSPARENT;
  const RECTS list[] = {{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 40, 10}, {50, 0, 60, 10}};
  const std::string bytes = OnePage([&] {
    EXPECT_EQ(Run(font, "A", 1, kTextProtocolGlyphs, list), 1u);
    EXPECT_EQ(Run(font, "", 0, kTextProtocolGlyphs, list), 1u);  // the fills alone
  });
  EXPECT_EQ(Problems(bytes), "");
  EXPECT_EQ(Count(bytes, kMetFillRect) + Count(bytes, kMetSolidRect), 4u);
  EXPECT_EQ(Count(bytes, kMetText), 1u);
}

}  // namespace
}  // namespace imgdrv::test
