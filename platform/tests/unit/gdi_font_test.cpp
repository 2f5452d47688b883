// The font engine: face mapping, metrics against Arial's known values,
// the FONTINFO a driver reads, glyph bitmaps (bounded, rotated), code page
// mapping, enumeration, and text drawn into bitmaps.
#include <cstring>
#include <set>
#include <string>

#include "gdi_test_support.h"
#include "win/fontengine.h"

namespace mfp::test {
namespace {

using namespace mfp::gdi;

// Offsets a driver reads, pinned here as well as in the header.
static_assert(offsetof(FONTINFO, dfType) == 0 && offsetof(FONTINFO, dfPoints) == 2 &&
              offsetof(FONTINFO, dfInternalLeading) == 10 && offsetof(FONTINFO, dfUnderline) == 15 &&
              offsetof(FONTINFO, dfStrikeOut) == 16 && offsetof(FONTINFO, dfLastChar) == 30 &&
              offsetof(FONTINFO, dfWidthBytes) == 33 && offsetof(FONTINFO, dfDevice) == 35 &&
              offsetof(FONTINFO, dfBitsPointer) == 43 && sizeof(FONTINFO) == 52);
static_assert(offsetof(ENGINEFONTINFO, efUnderlineOffset) == 52 && offsetof(ENGINEFONTINFO, efUnderlineThickness) == 54 &&
              offsetof(ENGINEFONTINFO, efStrikeOutOffset) == 56 && offsetof(ENGINEFONTINFO, efStrikeOutThickness) == 58);
static_assert(FONTINFO_CHARTABLE == 82 && offsetof(GLYPHRECFONTINFO, wGlyphOffset) == 82 &&
              offsetof(GLYPHRECFONTINFO, wAdvance) == 594);
static_assert(offsetof(TEXTXFORM, ftHeight) == 0 && offsetof(TEXTXFORM, ftWidth) == 2 &&
              offsetof(TEXTXFORM, ftEscapement) == 4 && offsetof(TEXTXFORM, ftUnderline) == 11 &&
              offsetof(TEXTXFORM, ftStrikeOut) == 12);
static_assert(offsetof(GLYPHBMPMETRICS, gbOriginX) == 8 && offsetof(GLYPHBMPMETRICS, gbOriginY) == 12);

LOGFONT Logical(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE pitchAndFamily = 0) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// A font realised through the engine's DDI entry, released at the end.
struct Realised {
  ENGINEFONTINFO info{};
  TEXTXFORM xform{};
  explicit Realised(const LOGFONT& lf) {
    EXPECT_EQ(ENGINEREALIZEFONTEXT(nullptr, &lf, &xform, &info.fi, 0), sizeof(ENGINEFONTINFO));
  }
  ~Realised() { ENGINEDELETEFONT(&info.fi); }
  std::string Face() const { return reinterpret_cast<const char*>(&info) + info.fi.dfFace; }
  SHORT Width(BYTE code) const {
    SHORT w = -1;
    EXPECT_TRUE(ENGINEGETCHARWIDTH(&info.fi, code, code, &w));
    return w;
  }
};

struct FaceCase {
  const char* requested;
  BYTE pitchAndFamily;
  const char* family;
  const char* reported;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << (*c.requested ? c.requested : "empty") << " " << int(c.pitchAndFamily); }

class FaceMapping : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceMapping, ChoosesStandIn) {
  const FaceCase& c = GetParam();
  FaceChoice choice;
  ASSERT_TRUE(ChooseFace(Logical(c.requested, -20, FW_NORMAL, c.pitchAndFamily), &choice));
  EXPECT_EQ(choice.family, c.family);
  EXPECT_EQ(choice.face, c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceMapping,
    ::testing::Values(FaceCase{"Arial", 0, "Liberation Sans", "Arial"},
                      FaceCase{"arial", 0, "Liberation Sans", "Arial"},
                      FaceCase{"Times New Roman", 0, "Liberation Serif", "Times New Roman"},
                      FaceCase{"Courier New", 0, "Liberation Mono", "Courier New"},
                      FaceCase{"Courier", 0, "Liberation Mono", "Courier New"},
                      FaceCase{"Symbol", 0, "Standard Symbols PS", "Symbol"},
                      FaceCase{"MS Sans Serif", 0, "Liberation Sans", "Arial"},
                      FaceCase{"Helv", 0, "Liberation Sans", "Arial"},
                      FaceCase{"DejaVu Serif", 0, "DejaVu Serif", "DejaVu Serif"},
                      FaceCase{"No Such Face", FF_ROMAN, "Liberation Serif", "Times New Roman"},
                      FaceCase{"No Such Face", FF_MODERN, "Liberation Mono", "Courier New"},
                      FaceCase{"No Such Face", FIXED_PITCH, "Liberation Mono", "Courier New"},
                      FaceCase{"No Such Face", FF_SWISS, "Liberation Sans", "Arial"},
                      FaceCase{"", 0, "Liberation Sans", "Arial"}));

TEST(FontMapping, WeightAndSlantPickTheirFiles) {
  FaceChoice bold, italic;
  LOGFONT lf = Logical("Arial", -20, FW_BOLD);
  ASSERT_TRUE(ChooseFace(lf, &bold));
  EXPECT_NE(bold.file.find("Bold"), std::string::npos);
  lf = Logical("Times New Roman", -20);
  lf.lfItalic = 1;
  ASSERT_TRUE(ChooseFace(lf, &italic));
  EXPECT_TRUE(italic.italic);
  EXPECT_NE(italic.file.find("Italic"), std::string::npos);
}

TEST(FontMetrics, LiberationSansMatchesArial) {
  // Arial at an em of 2048 pixels gives its design units: 'A' advances
  // 1366, ascent 1854, descent 434, average width 904.
  Realised arial(Logical("Arial", -2048));
  EXPECT_EQ(arial.Width('A'), 1366);
  EXPECT_EQ(arial.Width('W'), 1933);
  const FONTINFO& f = arial.info.fi;
  EXPECT_EQ(+f.dfAscent, 1854);
  EXPECT_EQ(+f.dfPixHeight, 1854 + 434);
  EXPECT_EQ(+f.dfInternalLeading, 1854 + 434 - 2048);
  EXPECT_EQ(+f.dfAvgWidth, 904);
  EXPECT_EQ(+f.dfPixWidth, 0);  // variable pitch
  EXPECT_EQ(+f.dfPitchAndFamily & 0xF0, FF_SWISS);
  EXPECT_EQ(arial.Face(), "Arial");
  // A positive height is the cell height: the same font.
  Realised byCell(Logical("Arial", 2288));
  EXPECT_EQ(byCell.Width('A'), 1366);
  EXPECT_EQ(byCell.info.fi.dfPixHeight, 2288);
}

TEST(FontMetrics, CourierNewIsFixedPitch) {
  Realised courier(Logical("Courier New", -2048));
  for (BYTE c : {'i', 'W', ' ', '.'}) EXPECT_EQ(courier.Width(c), 1229) << c;
  EXPECT_EQ(+courier.info.fi.dfPixWidth, 1229);
  EXPECT_EQ(+courier.info.fi.dfPitchAndFamily & 0xF0, FF_MODERN);
  Realised times(Logical("Times New Roman", -2048));
  EXPECT_EQ(times.Width('A'), 1479);
}

TEST(FontMetrics, WidthScalesTheAverage) {
  Realised normal(Logical("Arial", -100));
  LOGFONT wide = Logical("Arial", -100);
  wide.lfWidth = 2 * normal.info.fi.dfAvgWidth;
  Realised doubled(wide);
  EXPECT_NEAR(+doubled.info.fi.dfAvgWidth, 2 * normal.info.fi.dfAvgWidth, 1);
  EXPECT_NEAR(doubled.Width('A'), 2 * normal.Width('A'), 2);
  EXPECT_EQ(+doubled.info.fi.dfPixHeight, +normal.info.fi.dfPixHeight);
}

TEST(FontInfo, FieldsADriverReads) {
  LOGFONT lf = Logical("Arial", -40);
  lf.lfUnderline = 1;
  lf.lfEscapement = -900;
  EXPECT_EQ(ENGINEREALIZEFONTEXT(nullptr, &lf, nullptr, nullptr, 0), 100u);
  Realised r(lf);
  const ENGINEFONTINFO& e = r.info;
  EXPECT_TRUE(+e.fi.dfType & PF_ENGINE_TYPE);
  EXPECT_EQ(+e.fi.dfFace, 68u);
  EXPECT_EQ(+e.fi.dfBitsOffset, 0u);
  EXPECT_EQ(+e.fi.dfUnderline, 1);
  EXPECT_EQ(+e.fi.dfFirstChar + e.fi.dfBreakChar, ' ');
  EXPECT_EQ(+e.fi.dfFirstChar + e.fi.dfDefaultChar, 0x1F);
  EXPECT_EQ(+e.fi.dfLastChar, 0xFF);
  // Underline and strike-out lie in the cell: below and above the baseline.
  EXPECT_GT(+e.efUnderlineOffset, +e.fi.dfAscent);
  EXPECT_LT(+e.efUnderlineOffset + e.efUnderlineThickness, +e.fi.dfPixHeight + 1);
  EXPECT_LT(+e.efStrikeOutOffset, +e.fi.dfAscent);
  EXPECT_GT(+e.efStrikeOutOffset, 0);
  EXPECT_EQ(+r.xform.ftEscapement, 2700);
  EXPECT_EQ(+r.xform.ftOrientation, 2700);
  EXPECT_EQ(+r.xform.ftHeight, +e.fi.dfPixHeight);
  EXPECT_EQ(+r.xform.ftUnderline, 1);
}

TEST(FontInfo, DeletedOrForeignFontsFailCleanly) {
  ENGINEFONTINFO copy;
  {
    Realised r(Logical("Arial", -20));
    copy = r.info;
  }
  SHORT w = 0;
  EXPECT_FALSE(ENGINEGETCHARWIDTH(&copy.fi, 'A', 'A', &w));
  EXPECT_EQ(ENGINEGETGLYPHBMP(nullptr, &copy.fi, 'A', GLYPHBMP_MONO, nullptr, 0, nullptr), GLYPHBMP_ERROR);
  EXPECT_FALSE(ENGINEDELETEFONT(&copy.fi));
  FONTINFO raster{};  // not an engine font
  EXPECT_FALSE(ENGINESETFONTCONTEXT(&raster, 900));
}

TEST(Glyphs, BitmapSizeQueryAndCapacity) {
  Realised r(Logical("Arial", -40));
  GLYPHBMPMETRICS m{};
  DWORD size = ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'W', GLYPHBMP_METRICS, nullptr, 0, &m);
  ASSERT_NE(size, GLYPHBMP_ERROR);
  EXPECT_EQ(size, DWORD((m.gbWidth + 31) / 32 * 4 * m.gbHeight));
  EXPECT_EQ(ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'W', GLYPHBMP_MONO, nullptr, 0, nullptr), size);
  EXPECT_EQ(m.gbOriginY >> 16, -m.gbHeight);  // 'W' stands on the baseline
  EXPECT_EQ(m.gbAdvanceX >> 16, r.Width('W'));
  // A short buffer gets only its capacity; the bytes after it stay.
  std::vector<uint8_t> buffer(size + 8, 0xAB);
  DWORD capacity = size / 2;
  EXPECT_EQ(ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'W', GLYPHBMP_MONO, buffer.data(), capacity, nullptr), size);
  for (size_t i = capacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << i;
  // The whole bitmap: the first row of 'W' has ink at both sides.
  EXPECT_EQ(ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'W', GLYPHBMP_MONO, buffer.data(), size, nullptr), size);
  EXPECT_TRUE(buffer[0] & 0x80);
  EXPECT_EQ(ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'W', 2, buffer.data(), size, nullptr), GLYPHBMP_ERROR);
  // A space has no bitmap at all.
  EXPECT_EQ(ENGINEGETGLYPHBMP(nullptr, &r.info.fi, ' ', GLYPHBMP_METRICS, nullptr, 0, &m), 0u);
  EXPECT_EQ(m.gbWidth, 0);
}

TEST(Glyphs, QuarterTurnRotatesThePixels) {
  LOGFONT lf = Logical("Arial", -48);
  auto font = RealizeFont(lf);
  ASSERT_TRUE(font);
  GlyphImage up, left;
  ASSERT_TRUE(font->Glyph('F', 0, &up));
  ASSERT_TRUE(font->Glyph('F', 900, &left));
  ASSERT_EQ(left.width, up.height);
  ASSERT_EQ(left.height, up.width);
  // Counterclockwise on the page: upright (x, y) goes to (y, W - 1 - x).
  int differences = 0;
  for (int y = 0; y < up.height; ++y)
    for (int x = 0; x < up.width; ++x) differences += up.Pixel(x, y) != left.Pixel(y, up.width - 1 - x);
  EXPECT_EQ(differences, 0);
  // The stem of 'F' (left column, upright) becomes the bottom row.
  EXPECT_TRUE(left.Pixel(0, left.height - 1));
  EXPECT_TRUE(left.Pixel(left.width - 1, left.height - 1));
  // The bitmap keeps its place around the reference point.
  EXPECT_EQ(left.originX, up.originY);
  EXPECT_EQ(left.originY, -(up.originX + up.width));
  EXPECT_EQ(left.advanceX, 0);
  EXPECT_EQ(left.advanceY, -(font->Advance('F') << 16));
}

TEST(Glyphs, FontContextSetsTheAngle) {
  Realised r(Logical("Arial", -48));
  GLYPHBMPMETRICS upright{}, turned{}, half{};
  ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'L', GLYPHBMP_METRICS, nullptr, 0, &upright);
  ASSERT_TRUE(ENGINESETFONTCONTEXT(&r.info.fi, 2700));
  ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'L', GLYPHBMP_METRICS, nullptr, 0, &turned);
  EXPECT_EQ(turned.gbWidth, upright.gbHeight);
  EXPECT_EQ(turned.gbHeight, upright.gbWidth);
  EXPECT_GT(turned.gbAdvanceY, 0);  // 270 degrees: the text runs down the page
  ASSERT_TRUE(ENGINESETFONTCONTEXT(&r.info.fi, 450));
  ENGINEGETGLYPHBMP(nullptr, &r.info.fi, 'L', GLYPHBMP_METRICS, nullptr, 0, &half);
  EXPECT_GT(half.gbWidth, upright.gbWidth);
  EXPECT_NEAR(double(half.gbAdvanceX), -double(half.gbAdvanceY), 2.0);
}

TEST(Glyphs, WindowsCodePageAndWideCodes) {
  Realised r(Logical("Arial", -40));
  auto bits = [&](DWORD (*call)(HDC, const FONTINFO*, WORD, WORD, LPVOID, DWORD, LPGLYPHBMPMETRICS), WORD code) {
    std::vector<uint8_t> b(8192);
    DWORD n = call(nullptr, &r.info.fi, code, GLYPHBMP_MONO, b.data(), DWORD(b.size()), nullptr);
    b.resize(n == GLYPHBMP_ERROR ? 0 : n);
    return b;
  };
  // 0x80 is the euro sign in Windows-1252 and U+20AC in the wide form.
  EXPECT_EQ(bits(ENGINEGETGLYPHBMP, 0x80), bits(ENGINEGETGLYPHBMPW, 0x20AC));
  EXPECT_NE(bits(ENGINEGETGLYPHBMP, 0x80), bits(ENGINEGETGLYPHBMP, 0x81));  // 0x81: no glyph
  EXPECT_EQ(bits(ENGINEGETGLYPHBMP, 0xE9), bits(ENGINEGETGLYPHBMPW, 0xE9));
  EXPECT_EQ(CodeToUnicode(0x92, ANSI_CHARSET), 0x2019u);
  EXPECT_EQ(CodeToUnicode(0x41, ANSI_CHARSET), 0x41u);
  SHORT w[3];
  ASSERT_TRUE(ENGINEGETCHARWIDTHEX(&r.info.fi, 0x2019, 0x2019, w));
  EXPECT_EQ(w[0], r.Width(0x92));
  EXPECT_FALSE(ENGINEGETCHARWIDTH(&r.info.fi, 'B', 'A', w));
}

// The one-bit picture of a glyph through `call` (the 8-bit or the wide
// entry); empty when there is none.
std::vector<uint8_t> bits(const Realised& r,
                          DWORD (*call)(HDC, const FONTINFO*, WORD, WORD, LPVOID, DWORD, LPGLYPHBMPMETRICS), WORD code) {
  std::vector<uint8_t> b(8192);
  DWORD n = call(nullptr, &r.info.fi, code, GLYPHBMP_MONO, b.data(), DWORD(b.size()), nullptr);
  b.resize(n == GLYPHBMP_ERROR ? 0 : n);
  return b;
}

// 8-bit codes in the Hebrew set are Windows-1255: the letters from 0xE0,
// the points from 0xC0, the new sheqel sign, codes the two sets share;
// codes 1255 leaves unassigned stay as they are. A face that has the
// Hebrew letters realised in that set draws them for those codes; one
// that has none draws Windows-1252.
TEST(Glyphs, HebrewCodePage) {
  const struct {
    BYTE code;
    uint32_t unicode;
  } cases[] = {{0xE0, 0x05D0}, {0xFA, 0x05EA}, {0xF9, 0x05E9}, {0xC0, 0x05B0}, {0xD4, 0x05F0}, {0xA4, 0x20AA},
               {0xAA, 0x00D7}, {0x80, 0x20AC}, {0x41, 0x41},     {0x8A, 0x8A},   {0xDB, 0xDB},   {0xFE, 0x200F}};
  for (const auto& c : cases) EXPECT_EQ(CodeToUnicode(c.code, HEBREW_CHARSET), c.unicode) << int(c.code);

  LOGFONT lf = Logical("Arial", -40);
  lf.lfCharSet = HEBREW_CHARSET;
  Realised hebrew(lf);
  EXPECT_EQ(hebrew.info.fi.dfCharSet, HEBREW_CHARSET);
  EXPECT_EQ(bits(hebrew, ENGINEGETGLYPHBMP, 0xF9), bits(hebrew, ENGINEGETGLYPHBMPW, 0x05E9));
  Realised western(Logical("Arial", -40));
  EXPECT_EQ(western.info.fi.dfCharSet, ANSI_CHARSET);
  EXPECT_NE(bits(western, ENGINEGETGLYPHBMP, 0xF9), bits(hebrew, ENGINEGETGLYPHBMP, 0xF9));  // u grave
}

// The Symbol face is a symbol font whatever set is asked for, as on
// Windows: its codes go to its own table as they are ('a' its alpha, not
// the Windows-1252 letter), and the display's list gives it the symbol set.
TEST(Glyphs, TheSymbolFaceDrawsItsOwnCodes) {
  for (BYTE asked : {BYTE(ANSI_CHARSET), BYTE(SYMBOL_CHARSET)}) {
    LOGFONT lf = Logical("Symbol", -40);
    lf.lfCharSet = asked;
    Realised symbol(lf);
    EXPECT_EQ(symbol.Face(), "Symbol");
    EXPECT_EQ(symbol.info.fi.dfCharSet, SYMBOL_CHARSET);
    EXPECT_FALSE(bits(symbol, ENGINEGETGLYPHBMP, 'a').empty());
    Realised arial(Logical("Arial", -40));
    EXPECT_EQ(arial.info.fi.dfCharSet, ANSI_CHARSET);
    EXPECT_NE(bits(symbol, ENGINEGETGLYPHBMP, 'a'), bits(arial, ENGINEGETGLYPHBMP, 'a'));
  }
  auto setOf = [](const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM data) -> int {
    *reinterpret_cast<int*>(data) = lf->lfCharSet;
    return 0;
  };
  int listed = -1;
  EnumFontFamilies(nullptr, "Symbol", setOf, LPARAM(&listed));
  EXPECT_EQ(listed, SYMBOL_CHARSET);
}

TEST(Enumeration, WindowsFacesFirstThenFamilies) {
  struct Seen {
    std::vector<std::string> faces;
    std::set<DWORD> types;
    int stopAfter = 1000;
  };
  auto collect = [](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data) -> int {
    auto* seen = reinterpret_cast<Seen*>(data);
    seen->faces.push_back(lf->lfFaceName);
    seen->types.insert(type);
    EXPECT_EQ(tm->tmHeight, lf->lfHeight);
    return --seen->stopAfter > 0;
  };
  Seen all;
  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collect, LPARAM(&all)), 1);
  ASSERT_GE(all.faces.size(), 4u);
  EXPECT_EQ(all.faces[0], "Arial");
  EXPECT_EQ(all.faces[2], "Times New Roman");
  EXPECT_EQ(all.faces[3], "Courier New");
  EXPECT_EQ(std::set<std::string>(all.faces.begin(), all.faces.end()).size(), all.faces.size());
  EXPECT_NE(std::find(all.faces.begin(), all.faces.end(), "DejaVu Sans"), all.faces.end());
  EXPECT_EQ(all.types, std::set<DWORD>{TRUETYPE_FONTTYPE});
  Seen styles;
  ENGINEENUMERATEFONT("Arial", collect, LPARAM(&styles));
  EXPECT_EQ(styles.faces.size(), 4u);  // regular, bold, italic, bold italic
  Seen one;
  one.stopAfter = 1;
  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collect, LPARAM(&one)), 0);
  EXPECT_EQ(one.faces.size(), 1u);
  Seen none;
  EXPECT_EQ(EnumFontFamilies(nullptr, "No Such Face", collect, LPARAM(&none)), 1);
  EXPECT_TRUE(none.faces.empty());
}

class DmText : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap_ = Mono(200, 60, 1);
    DescribeBitmap(bitmap_->surface(), nullptr, &header_);
    LOGFONT lf = Logical("Arial", -40);
    ASSERT_EQ(DMREALIZEOBJECT(&header_, OBJ_FONT, &lf, nullptr, nullptr), sizeof(ENGINEFONTINFO));
    ASSERT_EQ(DMREALIZEOBJECT(&header_, OBJ_FONT, &lf, &font_, &xform_), sizeof(ENGINEFONTINFO));
    mode_.Rop2 = R2_COPYPEN;
    mode_.bkMode = TRANSPARENT;
    mode_.LbkColor = RGB(255, 255, 255);
  }
  void TearDown() override { EXPECT_EQ(DMREALIZEOBJECT(&header_, -OBJ_FONT, &font_, nullptr, nullptr), 1u); }
  RECT Ink() const {
    RECT r{1000, 1000, -1, -1};
    const Surface& s = bitmap_->surface();
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (ReadPixel(s, x, y) == 0) {
          r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  std::shared_ptr<Bitmap> bitmap_;
  GDIBITMAP header_;
  ENGINEFONTINFO font_{};
  TEXTXFORM xform_{};
  DRAWMODE mode_{};
};

TEST_F(DmText, ExtentAndDrawnRun) {
  DWORD extent = DMEXTTEXTOUT(&header_, 0, 0, nullptr, "Hi", -2, &font_.fi, &mode_, nullptr, nullptr, nullptr, 0);
  SHORT w[2];
  ASSERT_TRUE(ENGINEGETCHARWIDTH(&font_.fi, 'H', 'H', &w[0]));
  ASSERT_TRUE(ENGINEGETCHARWIDTH(&font_.fi, 'i', 'i', &w[1]));
  EXPECT_EQ(LOWORD(extent), w[0] + w[1]);
  EXPECT_EQ(HIWORD(extent), +font_.fi.dfPixHeight);
  EXPECT_EQ(Count(bitmap_->surface(), 0), 0);  // an extent draws nothing

  EXPECT_EQ(DMEXTTEXTOUT(&header_, 10, 5, nullptr, "Hi", 2, &font_.fi, &mode_, &xform_, nullptr, nullptr, 0), 1u);
  RECT ink = Ink();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + w[0] + w[1]);
  EXPECT_EQ(ink.bottom, 5 + font_.fi.dfAscent);  // "Hi" stands on the baseline
  EXPECT_GT(ink.top, 5);
}

TEST_F(DmText, OpaqueRectangleAndClipping) {
  RECTS box{20, 10, 60, 30};
  EXPECT_EQ(DMEXTTEXTOUT(&header_, 0, 0, nullptr, "", 0, &font_.fi, &mode_, nullptr, nullptr, &box, ETO_OPAQUE), 1u);
  EXPECT_EQ(Count(bitmap_->surface(), 1), 200 * 60);  // white on white: nothing visible yet
  mode_.LbkColor = 0;
  EXPECT_EQ(DMEXTTEXTOUT(&header_, 0, 0, nullptr, "", 0, &font_.fi, &mode_, nullptr, nullptr, &box, ETO_OPAQUE), 1u);
  EXPECT_EQ(Count(bitmap_->surface(), 0), 40 * 20);
  // Clipped text stays inside the clip rectangle.
  auto fresh = Mono(200, 60, 1);
  bitmap_ = fresh;
  DescribeBitmap(bitmap_->surface(), nullptr, &header_);
  mode_.LbkColor = RGB(255, 255, 255);
  RECTS clip{0, 0, 25, 60};
  EXPECT_EQ(DMEXTTEXTOUT(&header_, 10, 5, &clip, "WWW", 3, &font_.fi, &mode_, nullptr, nullptr, nullptr, 0), 1u);
  RECT ink = Ink();
  EXPECT_EQ(ink.right, 25);
}

TEST_F(DmText, OrientationTurnsTheRun) {
  TEXTXFORM up = xform_;
  up.ftOrientation = 900;
  EXPECT_EQ(DMEXTTEXTOUT(&header_, 10, 55, nullptr, "Hi", 2, &font_.fi, &mode_, &up, nullptr, nullptr, 0), 1u);
  RECT ink = Ink();
  // At 90 degrees the run goes up from (10, 55), the baseline at x = 10 + ascent.
  EXPECT_LT(ink.top, 55);
  EXPECT_LE(ink.bottom, 55);
  EXPECT_EQ(ink.right, 10 + font_.fi.dfAscent);
}

TEST_F(DmText, UnderlineAndBackground) {
  TEXTXFORM under = xform_;
  under.ftUnderline = 1;
  mode_.bkMode = OPAQUE;
  mode_.LbkColor = RGB(0, 0, 0);
  mode_.LTextColor = RGB(255, 255, 255);
  EXPECT_EQ(DMEXTTEXTOUT(&header_, 0, 0, nullptr, "ii", 2, &font_.fi, &mode_, &under, nullptr, nullptr, 0), 1u);
  DWORD extent = DMEXTTEXTOUT(&header_, 0, 0, nullptr, "ii", -2, &font_.fi, &mode_, nullptr, nullptr, nullptr, 0);
  // The cell is black, the underline white across the whole run.
  EXPECT_EQ(ReadPixel(bitmap_->surface(), 1, 1), 0u);
  EXPECT_EQ(ReadPixel(bitmap_->surface(), LOWORD(extent) - 1, font_.efUnderlineOffset), 1u);
  EXPECT_EQ(ReadPixel(bitmap_->surface(), LOWORD(extent), font_.efUnderlineOffset), 1u);  // outside: untouched white
  EXPECT_EQ(ReadPixel(bitmap_->surface(), LOWORD(extent) - 1, font_.efUnderlineOffset - 1), 0u);
}

}  // namespace
}  // namespace mfp::test
