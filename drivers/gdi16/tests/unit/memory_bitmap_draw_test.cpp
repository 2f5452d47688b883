// The device's own fills, copies and pixels on its colour memory bitmaps:
// each BITBLT the driver draws itself leaves the bitmap byte for byte as
// the DIB engine would have drawn it; other operations still reach the
// engine; OUTPUT's scanlines filled by the device match the engine's too;
// patterns lie from the brush origin;
// a copy onto the same bitmap one row down moves every row; PIXEL
// sets and reads the device's colour bytes.
#include <cstring>
#include <functional>

#include "drawing_fixture.h"
#include "memory_bitmap_draw.h"
#include "pens_brushes.h"
#include "win/dibengine.h"

namespace imgdrv::test {
namespace {

constexpr int kW = 19, kH = 11;

class MemoryBitmapDrawTest : public DrawingFixture {
 protected:
  struct Target {
    std::shared_ptr<mfp::gdi::Bitmap> bitmap;
    GDIBITMAP header{};
    BYTE* bytes() const { return header.bmBits; }
    size_t size() const { return size_t(header.bmWidthBytes) * header.bmPlanes * size_t(header.bmHeight); }
  };
  // A bitmap in the device's colour format (or 1 bit) with bytes that
  // differ from place to place.
  static Target Make(bool mono = false) {
    Target t;
    t.bitmap = mfp::gdi::Bitmap::Create(kW, kH, mono ? 1 : 24);
    mfp::gdi::DescribeBitmap(t.bitmap->surface(), nullptr, &t.header);
    if (!mono) t.header.bmPlanes = 3, t.header.bmBitsPixel = 8, t.header.bmWidthBytes = t.bitmap->surface().stride / 3;
    for (size_t i = 0; i < t.size(); ++i) t.bytes()[i] = BYTE(i * 7 + i / 13);
    return t;
  }
  // A brush realised for the bitmap with its origin at (3, 1); a pattern
  // brush takes `pattern`, or else a 1-bit one of the test's own.
  Realised BrushFor(Target& t, WORD style, COLORREF colour, WORD hatch = 0, const GDIBITMAP* pattern = nullptr) {
    const Target mono = Make(true);  // the brush keeps a copy of its bits
    DDILOGBRUSH brush{};
    brush.lbStyle = style;
    brush.lbColor = colour;
    brush.lbHatch = hatch;
    brush.lbPattern = style == BS_PATTERN ? (pattern ? pattern : &mono.header) : nullptr;
    brush.lbBkColor = RGB(255, 255, 255);
    const POINTS origin{3, 1};
    return Realise(OBJ_BRUSH, &brush, &origin, &t.header);
  }
};

TEST_F(MemoryBitmapDrawTest, TheDevicesOwnBlitsLeaveWhatTheDibEngineWould) {
  DRAWMODE mode{};
  mode.Rop2 = R2_COPYPEN;
  mode.TextColor = mode.LTextColor = 0x0000FF;  // red
  mode.bkColor = mode.LbkColor = 0x00FF00;
  struct Case {
    const char* name;
    DWORD rop;
    int source;  // 0 none, 1 a colour bitmap, 2 a 1-bit bitmap
    WORD brushStyle, hatch;
  };
  const Case cases[] = {
      {"whiteness", WHITENESS, 0, BS_SOLID, 0},
      {"blackness", BLACKNESS, 0, BS_SOLID, 0},
      {"a solid pattern", PATCOPY, 0, BS_SOLID, 0},
      {"a hatched pattern (the engine's)", PATCOPY, 0, BS_HATCHED, HS_DIAGCROSS},
      {"a one-bit pattern from the brush origin", PATCOPY, 0, BS_PATTERN, 0},
      {"a colour source", SRCCOPY, 1, BS_SOLID, 0},
      {"a one-bit source", SRCCOPY, 2, BS_SOLID, 0},
      {"an inverting source (the engine's)", SRCINVERT, 1, BS_SOLID, 0},
  };
  for (const Case& c : cases) {
    Target mine = Make(), engine = Make(), colour = Make(), mono = Make(true);
    std::memset(colour.bytes(), 0x3C, colour.size() / 2);
    Realised brush = BrushFor(mine, c.brushStyle, RGB(10, 120, 240), c.hatch);
    ASSERT_NE(brush.get(), nullptr) << c.name;
    const GDIBITMAP* src = c.source == 1 ? &colour.header : c.source == 2 ? &mono.header : nullptr;
    // Partly outside the bitmap: cut like the engine cuts.
    EXPECT_EQ(BITBLT(&mine.header, -2, 3, const_cast<GDIBITMAP*>(src), 1, 2, 15, 20, c.rop, brush.get(), &mode), 1)
        << c.name;
    EXPECT_EQ(DMBITBLT(&engine.header, -2, 3, src, 1, 2, 15, 20, c.rop, GetEngineBrush(brush.get()), &mode), 1)
        << c.name;
    EXPECT_EQ(0, std::memcmp(mine.bytes(), engine.bytes(), mine.size())) << c.name;
  }
  // What the device leaves to the engine.
  Target t = Make();
  Realised hatch = BrushFor(t, BS_HATCHED, RGB(1, 2, 3), HS_CROSS);
  EXPECT_EQ(BltMemoryBitmap(&t.header, 0, 0, &t.header, 0, 0, 4, 4, SRCINVERT, nullptr, &mode), -1);
  EXPECT_EQ(BltMemoryBitmap(&t.header, 0, 0, nullptr, 0, 0, 4, 4, PATCOPY,
                            static_cast<const RealizedBrush*>(hatch.get()), &mode),
            -1);
}

// OUTPUT's scanlines (a row's segments) and scan lists (scans in the
// region form): the device's own fills leave each bitmap byte for byte as
// the DIB engine draws them, and what it does not fill reaches the engine.
TEST_F(MemoryBitmapDrawTest, ScanlineFillsLeaveWhatTheDibEngineWould) {
  // Row 4: segments 2-7, 9-30 (past the right edge) and -5-1 (past the left).
  const std::vector<POINTS> segments{{0, 4}, {2, 7}, {9, 30}, {-5, 1}};
  // Two scans: rows 1-3 with pairs (0, 5), (8, 12); rows 6-14 (past the
  // bottom) with pair (3, 25).
  const std::vector<SHORT> scanWords{4, 1, 3, 0, 5, 8, 12, 4, 2, 6, 14, 3, 25, 2};
  const RegionClip region({RECT{0, 0, 19, 2}, RECT{4, 2, 10, 9}, RECT{12, 2, 16, 9}});
  const RECTS inside{1, 1, 15, 8};
  struct Case {
    const char* name;
    int style;
    WORD brushStyle;  // 0xFFFF: no brush
    WORD rop2;
    const void* clip;
    bool device;      // filled by the device (else the engine's)
  };
  const Case cases[] = {
      {"segments of a solid brush", OS_SCANLINES, BS_SOLID, R2_COPYPEN, nullptr, true},
      {"a scan list of a solid brush", OS_POLYSCANLINE, BS_SOLID, R2_COPYPEN, nullptr, true},
      {"segments in the pen's colour", OS_SCANLINES, 0xFFFF, R2_COPYPEN, nullptr, true},
      {"a hollow brush", OS_POLYSCANLINE, BS_HOLLOW, R2_COPYPEN, nullptr, true},
      {"a rectangle clip", OS_POLYSCANLINE, BS_SOLID, R2_COPYPEN, &inside, true},
      {"a region clip", OS_POLYSCANLINE, BS_SOLID, R2_COPYPEN, region.get(), true},
      {"segments cut by a region", OS_SCANLINES, BS_SOLID, R2_COPYPEN, region.get(), true},
      {"an inverting raw operation (the engine's)", OS_SCANLINES, BS_SOLID, R2_NOT, nullptr, false},
      {"a hatched brush (the engine's)", OS_POLYSCANLINE, BS_HATCHED, R2_COPYPEN, nullptr, false},
      {"a one-bit pattern brush", OS_POLYSCANLINE, BS_PATTERN, R2_COPYPEN, region.get(), true},
  };
  for (const Case& c : cases) {
    DRAWMODE mode{};
    mode.Rop2 = c.rop2;
    mode.bkMode = OPAQUE;
    mode.TextColor = mode.LTextColor = 0x0000FF;
    mode.bkColor = mode.LbkColor = 0x00FF00;
    Target mine = Make(), engine = Make();
    Realised brush;
    if (c.brushStyle != 0xFFFF) brush = BrushFor(mine, c.brushStyle, RGB(10, 120, 240), HS_CROSS);
    DDILOGPEN logPen{};
    logPen.lopnStyle = PS_SOLID;
    logPen.lopnColor = RGB(200, 30, 90);
    Realised pen = Realise(OBJ_PEN, &logPen, nullptr, &mine.header);
    ASSERT_NE(pen.get(), nullptr) << c.name;
    const POINTS* points = c.style == OS_SCANLINES ? segments.data() : reinterpret_cast<const POINTS*>(scanWords.data());
    const int count = c.style == OS_SCANLINES ? int(segments.size()) : 2;
    // Who draws it (on a bitmap of its own), then the entry.
    Target scratch = Make();
    EXPECT_EQ(OutputColourBitmap(&scratch.header, c.style, count, points, static_cast<RealizedPen*>(pen.get()),
                                 static_cast<RealizedBrush*>(brush.get()), &mode, c.clip) == 1,
              c.device)
        << c.name;
    EXPECT_EQ(OUTPUT(&mine.header, c.style, count, points, pen.get(), brush.get(), &mode, c.clip), 1) << c.name;
    EXPECT_EQ(DMOUTPUT(&engine.header, c.style, count, points, GetEnginePen(pen.get()), GetEngineBrush(brush.get()),
                       &mode, c.clip),
              1)
        << c.name;
    EXPECT_EQ(0, std::memcmp(mine.bytes(), engine.bytes(), mine.size())) << c.name;
  }
  // Other styles are the engine's.
  Target t = Make();
  DRAWMODE mode{};
  mode.Rop2 = R2_COPYPEN;
  const std::vector<POINTS> line{{0, 0}, {10, 5}};
  EXPECT_EQ(OutputColourBitmap(&t.header, OS_POLYLINE, 2, line.data(), nullptr, nullptr, &mode, nullptr), -1);
}

// A pattern in the device's colour, which the engine has no part of: its
// first pixel lies at the brush origin, and it repeats from there.
TEST_F(MemoryBitmapDrawTest, AColourPatternLiesFromTheBrushOrigin) {
  Target t = Make(), pattern = Make();
  pattern.header.bmWidth = 5, pattern.header.bmHeight = 3;
  Realised brush = BrushFor(t, BS_PATTERN, 0, 0, &pattern.header);
  ASSERT_NE(brush.get(), nullptr);
  DRAWMODE mode{};
  mode.Rop2 = R2_COPYPEN;
  EXPECT_EQ(BITBLT(&t.header, 2, 2, nullptr, 0, 0, 12, 7, PATCOPY, brush.get(), &mode), 1);
  const size_t row = size_t(t.header.bmWidthBytes) * 3, patternRow = size_t(pattern.header.bmWidthBytes) * 3;
  for (int y = 2; y < 9; ++y)
    for (int x = 2; x < 14; ++x) {
      const int px = ((x - 3) % 5 + 5) % 5, py = ((y - 1) % 3 + 3) % 3;
      EXPECT_EQ(0, std::memcmp(t.bytes() + row * size_t(y) + 3 * size_t(x),
                               pattern.bytes() + patternRow * size_t(py) + 3 * size_t(px), 3))
          << x << "," << y;
    }
}

TEST_F(MemoryBitmapDrawTest, ACopyOntoItselfOneRowDownMovesEveryRow) {
  Target t = Make();
  const size_t row = size_t(t.header.bmWidthBytes) * 3;
  std::vector<BYTE> before(t.bytes(), t.bytes() + t.size());
  EXPECT_EQ(BITBLT(&t.header, 0, 1, &t.header, 0, 0, kW, kH - 1, SRCCOPY, nullptr, nullptr), 1);
  for (int y = 1; y < kH; ++y)
    EXPECT_EQ(0, std::memcmp(t.bytes() + row * size_t(y), before.data() + row * size_t(y - 1), 3 * kW)) << y;
  // And up again, the rows from the first on.
  EXPECT_EQ(BITBLT(&t.header, 0, 0, &t.header, 0, 1, kW, kH - 1, SRCCOPY, nullptr, nullptr), 1);
  EXPECT_EQ(0, std::memcmp(t.bytes(), before.data(), row * size_t(kH - 1)));
}

TEST_F(MemoryBitmapDrawTest, PixelsAreTheDevicesColourBytes) {
  Target t = Make();
  DRAWMODE mode{};
  mode.Rop2 = R2_COPYPEN;
  EXPECT_EQ(PIXEL(&t.header, 4, 2, 0x00FF8040, &mode), 1u);
  const BYTE* at = t.bytes() + size_t(t.header.bmWidthBytes) * 3 * 2 + 12;
  EXPECT_EQ(at[0], 0xFF);
  EXPECT_EQ(at[1], 0x80);
  EXPECT_EQ(at[2], 0x40);
  EXPECT_EQ(PIXEL(&t.header, 4, 2, 0, nullptr), 0x00FF8040u);
  // Another raw operation is the engine's: XOR with itself gives black.
  mode.Rop2 = R2_XORPEN;
  PIXEL(&t.header, 4, 2, 0x00FF8040, &mode);
  EXPECT_EQ(PIXEL(&t.header, 4, 2, 0, nullptr), 0u);
}

}  // namespace
}  // namespace imgdrv::test
