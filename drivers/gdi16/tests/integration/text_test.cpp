// Text printed through the application GDI: the driver realises every font,
// so runs reach the record stream as MetText records naming a font record
// (a face of the device font list, upright and not italic) or a glyph set
// whose glyphs each page carries once. Read back with the record-stream
// reader and judged by the dump tool.
#include <cstring>
#include <set>

#include "print_fixture.h"

namespace imgdrv::hosttest {
namespace {

constexpr const char* kPrinter = "Laser P4100";

// Each test draws on dc_ inside a callback handed to Print along with a page count, then walks the
// records of the stream it gets back. Codes and Position decode the variable part of a MetText
// record, which the fixed struct does not cover.
class TextTest : public PrintFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetUpDc(kPrinter, "VERANTOP4100");
  }
  // The height is negated because GDI takes a negative value as the character height and a
  // positive one as the cell height. Escapement is in tenths of a degree, so 900 turns the text by
  // 90 degrees, and it serves as the orientation too.
  HFONT Font(int height, int escapement, bool italic, const char* face = "Arial") {
    HFONT font = CreateFont(-height, 0, escapement, escapement, FW_NORMAL, italic, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    fonts_.push_back(font);
    return font;
  }
  void TearDown() override {
    for (HFONT f : fonts_) DeleteObject(f);
    PrintFixture::TearDown();
  }
  // After the fixed part come count positions of 8 bytes, then count codes of one byte, or of two
  // with kTextWideCodes. Only the low byte of a wide code is kept, so the result can be compared
  // with plain text only for codes below 256.
  static std::string Codes(const Record& r) {
    const auto t = RecordAs<MetText>(r);
    const uint8_t* at = r.bytes + kTextFixed + 8 * size_t(t.count);
    if (!(t.flags & kTextWideCodes)) return std::string(reinterpret_cast<const char*>(at), t.count);
    std::string text;
    for (uint32_t i = 0; i < t.count; ++i) text += char(at[2 * i]);
    return text;
  }
  // Copied out with memcpy because the record bytes need not be aligned for int32_t. The index is
  // not checked, so i must be below the record's count.
  static std::pair<int32_t, int32_t> Position(const Record& r, size_t i) {
    int32_t xy[2];
    std::memcpy(xy, r.bytes + kTextFixed + 8 * i, sizeof xy);
    return {xy[0], xy[1]};
  }
  // Fonts made while drawing, held until TearDown. A callback that makes its font anew on each
  // page adds one entry per page.
  std::vector<HFONT> fonts_;
};

TEST_F(TextTest, ADeviceFaceGoesByNameWithItsFontRecordOncePerPage) {
  const Stream s = Print(2, [&](int) {
    SelectObject(dc_, Font(50, 0, false));
    SetTextColor(dc_, RGB(255, 0, 0));
    TextOut(dc_, 100, 100, "Hello", 5);
    TextOut(dc_, 100, 200, "World", 5);
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  for (size_t page = 0; page < 2; ++page) {
    const auto drawing = PageDrawing(s, page);
    const auto fonts = All<MetFont>(drawing, kMetFont);
    // Two runs share the font and still one record is expected. The second page must carry its
    // own, even though the first already had one.
    ASSERT_EQ(fonts.size(), 1u) << "page " << page;
    EXPECT_STREQ(fonts[0].face, "Arial");
    EXPECT_LT(fonts[0].height, 0);
    EXPECT_EQ(CountOf(drawing, kMetGlyph), 0u);
    std::vector<std::string> texts;
    for (const Record& r : drawing) {
      if (r.baseType() != kMetText) continue;
      const auto t = RecordAs<MetText>(r);
      // The exact match also rules out kTextWideCodes, which is why the length below counts 9
      // bytes a character: 8 of position and 1 of code. "Hello" takes 45 bytes after the fixed
      // part.
      EXPECT_EQ(t.flags, kTextFaceName);
      EXPECT_EQ(t.font, fonts[0].id);
      EXPECT_EQ(t.brush, kDirectColour | 0x494949);  // red on a monochrome printer: its gray
      EXPECT_EQ(r.length, kTextFixed + 9 * t.count);
      // Characters stand on the baseline, one after the other.
      EXPECT_GT(Position(r, 1).first, Position(r, 0).first);
      // TextOut's y is the top of the character cell by default, so the baseline has to lie below
      // the upper bound.
      EXPECT_GT(Position(r, 0).second, t.bounds[1]);
      texts.push_back(Codes(r));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Hello", "World"}));
  }
  EXPECT_EQ(Dump({"--job", "1"}).code, 0);
}

TEST_F(TextTest, ItalicOrTurnedTextGoesAsGlyphBitmapsEachGlyphOncePerPage) {
  const Stream s = Print(2, [&](int) {
    SelectObject(dc_, Font(40, 0, true));
    TextOut(dc_, 100, 100, "abca", 4);
    TextOut(dc_, 100, 200, "cab", 3);
    SelectObject(dc_, Font(40, 900, false));
    TextOut(dc_, 800, 1200, "up", 2);
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  for (size_t page = 0; page < 2; ++page) {
    const auto drawing = PageDrawing(s, page);
    EXPECT_EQ(CountOf(drawing, kMetFont), 0u);
    const auto sets = All<MetGlyphSet>(drawing, kMetGlyphSet);
    ASSERT_EQ(sets.size(), 2u);
    // A multiset, since a plain set would hide a glyph sent twice. "abca" and "cab" hold seven
    // characters but may bring only three glyphs.
    std::multiset<std::pair<uint32_t, uint32_t>> glyphs;
    for (const Record& r : drawing) {
      if (r.baseType() != kMetGlyph) continue;
      const auto g = RecordAs<MetGlyph>(r);
      glyphs.insert({g.glyphSet, g.code});
      // Bitmap rows hold one bit per pixel and are padded to 32 bits: a width of 20 gives 4 bytes
      // a row, a width of 33 gives 8.
      EXPECT_EQ(r.length, kGlyphFixed + uint32_t((g.width + 31) / 32 * 4 * g.height));
    }
    const std::multiset<std::pair<uint32_t, uint32_t>> expected{
        {sets[0].id, 'a'}, {sets[0].id, 'b'}, {sets[0].id, 'c'}, {sets[1].id, 'u'}, {sets[1].id, 'p'}};
    EXPECT_EQ(glyphs, expected);
    if (page == 0) {
      // The dump tool draws a glyph set's glyphs as a picture.
      const std::string png = Linux("C:\\TEMP\\glyphs.png");
      EXPECT_EQ(Dump({"--job", "1", "--quiet", "--glyphs", std::to_string(sets[0].id), png}).code, 0);
      EXPECT_EQ(mfp::test::ReadLinuxFile(png).substr(1, 3), "PNG");
    }
    std::vector<Record> texts;
    for (const Record& r : drawing)
      if (r.baseType() == kMetText) texts.push_back(r);
    ASSERT_EQ(texts.size(), 3u);
    // No kTextFaceName here, and codes of two bytes, so each character takes 10 bytes: 40 for
    // "abca".
    for (const Record& r : texts) EXPECT_EQ(RecordAs<MetText>(r).flags, kTextWideCodes);
    EXPECT_EQ(Codes(texts[0]), "abca");
    EXPECT_EQ(texts[0].length, kTextFixed + 10 * 4);
    // Turned by 90 degrees the run goes up the page.
    EXPECT_EQ(Codes(texts[2]), "up");
    EXPECT_LT(Position(texts[2], 1).second, Position(texts[2], 0).second);
    EXPECT_EQ(Position(texts[2], 1).first, Position(texts[2], 0).first);
    const auto up = RecordAs<MetText>(texts[2]);
    EXPECT_LT(up.bounds[1], 1200);
    EXPECT_LE(up.bounds[3], 1200 + 1);
  }
  EXPECT_EQ(Dump({"--job", "1"}).code, 0);
}

TEST_F(TextTest, ARunOfThreeThousandCharactersTakesConsecutiveRecords) {
  std::string line(3000, 'x');
  // The uneven pattern makes a character lost, repeated or swapped where the records split show up
  // when the pieces are joined again.
  for (size_t i = 0; i < line.size(); i += 7) line[i] = 'i';
  const Stream s = Print(1, [&](int) {
    // A fixed-pitch face, so the advance measured between the first two characters holds for 'i'
    // and 'x' alike.
    SelectObject(dc_, Font(10, 0, false, "Courier New"));
    TextOut(dc_, 0, 100, line.c_str(), int(line.size()));
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  std::vector<Record> texts;
  for (const Record& r : PageDrawing(s, 0))
    if (r.baseType() == kMetText) texts.push_back(r);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(RecordAs<MetText>(texts[0]).count, 1024u);
  EXPECT_EQ(RecordAs<MetText>(texts[1]).count, 1024u);
  // What remains of the run: 3000 - 2 * 1024 = 952.
  EXPECT_EQ(RecordAs<MetText>(texts[2]).count, 952u);
  EXPECT_EQ(Codes(texts[0]) + Codes(texts[1]) + Codes(texts[2]), line);
  // The positions run on: one advance from the last of a record to the next.
  const int32_t advance = Position(texts[0], 1).first - Position(texts[0], 0).first;
  // Without this check, a run with all its characters on one spot would pass the two comparisons
  // below with an advance of 0.
  EXPECT_GT(advance, 0);
  EXPECT_EQ(Position(texts[1], 0).first - Position(texts[0], 1023).first, advance);
  EXPECT_EQ(Position(texts[2], 0).first - Position(texts[1], 1023).first, advance);
  // Neighbouring bounds may overlap, but by no more than one advance.
  EXPECT_GE(RecordAs<MetText>(texts[1]).bounds[0], RecordAs<MetText>(texts[0]).bounds[2] - advance);
}

TEST_F(TextTest, AnOpaqueRunFillsItsBackgroundAndUnderlineIsAFill) {
  const Stream s = Print(1, [&](int) {
    // Made directly because Font offers neither bold nor underline; it joins fonts_ so that
    // TearDown deletes it as well.
    HFONT font = CreateFont(-40, 0, 0, 0, FW_BOLD, FALSE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Times New Roman");
    fonts_.push_back(font);
    SelectObject(dc_, font);
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, RGB(0, 255, 0));
    TextOut(dc_, 300, 300, "Under", 5);
    const RECT box{100, 600, 400, 700};
    // With the mode transparent, only ETO_OPAQUE can cause the fill. It still uses the background
    // colour set above, hence the same gray in the third fill.
    SetBkMode(dc_, TRANSPARENT);
    ExtTextOut(dc_, 100, 600, ETO_OPAQUE, &box, "", 0, nullptr);  // the rectangle alone
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  const auto drawing = PageDrawing(s, 0);
  // A fill may arrive as either record type, so both are gathered into one list in stream order,
  // which the checks by index rely on.
  std::vector<std::array<int32_t, 5>> fills;  // rect and brush
  for (const Record& r : drawing) {
    if (r.baseType() == kMetSolidRect) {
      const auto f = RecordAs<MetSolidRect>(r);
      fills.push_back({f.rect[0], f.rect[1], f.rect[2], f.rect[3], int32_t(f.brush)});
    } else if (r.baseType() == kMetFillRect) {
      const auto f = RecordAs<MetFillRect>(r);
      fills.push_back({f.rect[0], f.rect[1], f.rect[2], f.rect[3], int32_t(f.brush)});
    }
  }
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(uint32_t(fills[0][4]), kDirectColour | 0x9A9A9A);  // the run's (green, as gray) background first
  EXPECT_EQ(fills[0][0], 300);
  // kDirectColour with no colour bits is black, the text colour this test leaves unchanged.
  EXPECT_EQ(uint32_t(fills[1][4]), kDirectColour);              // the black underline after the text
  EXPECT_GT(fills[1][1], 300);
  EXPECT_EQ((std::array<int32_t, 5>{100, 600, 400, 700, int32_t(kDirectColour | 0x9A9A9A)}), fills[2]);
  // The empty string of the rectangle call must not add a text record of its own.
  EXPECT_EQ(CountOf(drawing, kMetText), 1u);
}

}  // namespace
}  // namespace imgdrv::hosttest
