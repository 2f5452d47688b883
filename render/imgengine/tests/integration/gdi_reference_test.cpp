// Every record kind through the driver and the engine, against the GDI
// layer's DIB engine drawing the same calls on a memory bitmap of the
// printable area: the pages must agree pixel for pixel, except where the
// record stream keeps less than the application drew, which each case
// names with the share of inked pixels that may differ.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine_run.h"
#include "gdi_reference.h"
#include "jobstream.h"
#include "win/module.h"

namespace imetest {
namespace {

// A DIB of `bpp` bits: a photo-like gradient (24 and 32 bits), a palette
// of bands, or a checker of black and white (1 bit).
struct TestDib {
  // The first vector holds the header with the colour table or bit masks right behind it, as the
  // GDI calls expect. header() points into it, so the TestDib has to outlive the call that uses
  // the pointer.
  std::vector<uint8_t> info, bits;
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};
// The rows are filled in memory order whichever way up the DIB is, so the same pixels appear
// upside down between a top-down and a bottom-up DIB.
TestDib MakeDib(int width, int height, int bpp, bool topDown = false) {
  TestDib d;
  // Up to 8 bits a pixel is an index into a table of 2^bpp entries; deeper pixels hold their
  // colour themselves and get no table.
  const int colours = bpp <= 8 ? 1 << bpp : 0;
  d.info.assign(sizeof(BITMAPINFOHEADER) + 4 * colours, 0);
  BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width, topDown ? -height : height, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(d.info.data(), &h, sizeof h);
  for (int i = 0; i < colours; ++i) {
    uint8_t* e = d.info.data() + sizeof h + 4 * i;
    // Entries are blue, green, red, and a value past a byte wraps. With 16 entries, number 3 is
    // blue 3 * 255 / 15 = 51, green 255 - 111 = 144 and red 273, kept as 17.
    e[0] = uint8_t(i * 255 / std::max(1, colours - 1)), e[1] = uint8_t(255 - i * 37), e[2] = uint8_t(i * 91);
  }
  if (bpp == 1) {  // black and white
    uint8_t* e = d.info.data() + sizeof h;
    std::memset(e, 0, 4);
    std::memset(e + 4, 255, 3);
  }
  // DIB rows are padded to 32 bits: 61 pixels of 1 bit take (61 + 31) / 32 * 4 = 8 bytes. Unused
  // bits stay zero from the assign.
  const size_t stride = (size_t(width) * bpp + 31) / 32 * 4;
  d.bits.assign(stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* row = d.bits.data() + stride * y;
      const int v = (x * 7 + y * 3) & 0xFF;
      switch (bpp) {
        case 1:
          // Squares of 3 x 3 pixels. The leftmost pixel of a byte is its highest bit.
          if (((x / 3) + (y / 3)) & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8));
          break;
        // The upper half of v is the index, and the even pixel takes the high nibble. At x = 5, y
        // = 2, v is 41, so index 2 goes into the low nibble of byte 2.
        case 4: row[x / 2] |= uint8_t((v >> 4) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = uint8_t(v); break;
        case 16: {
          // Without bit fields a 16-bit pixel is 5-5-5: red from bit 10, green from bit 5, blue
          // from bit 0, the top bit unused.
          const uint16_t p = uint16_t(((x & 31) << 10) | ((y & 31) << 5) | ((x + y) & 31));
          std::memcpy(row + 2 * x, &p, 2);
          break;
        }
        default: {
          uint8_t* p = row + (bpp / 8) * x;
          // Blue grows to the right and green with y, so a shifted or mirrored row shows up as a
          // difference. At 32 bits the fourth byte stays 0.
          p[0] = uint8_t(x * 255 / width), p[1] = uint8_t(y * 255 / height), p[2] = uint8_t((x ^ y) & 0xFF);
        }
      }
    }
  return d;
}

// An 8-bit run-length DIB: per row a run of the row's own entry, a run of
// entry 200 and a literal run of four entries.
TestDib MakeRle8Dib(int width, int height) {
  // Taken for its header and its table of 256 entries; the plain pixels are replaced by the
  // encoded ones.
  TestDib d = MakeDib(width, height, 8);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(d.info.data());
  h->biCompression = BI_RLE8;
  d.bits.clear();
  for (int y = 0; y < height; ++y) {
    // The three parts fill the row exactly: width 48 gives 24 + 20 + 4. Each run count has to lie
    // between 1 and 255, because a count of 0 begins an escape; so the width has to be from 9 to
    // 511.
    const int first = width / 2, second = width - first - 4;
    // Two runs as count and index, then 0, 4 for four literal indices and 0, 0 for the end of the
    // row. A literal run is padded to an even length, which four already is.
    d.bits.insert(d.bits.end(), {uint8_t(first), uint8_t(y * 5), uint8_t(second), 200, 0, 4, 10, 60, 110, 160, 0, 0});
  }
  // The escape 0, 1 ends the bitmap.
  d.bits.insert(d.bits.end(), {0, 1});
  // Plain DIBs may leave the size at 0, but a compressed one has to state it, since it does not
  // follow from width and height.
  h->biSizeImage = DWORD(d.bits.size());
  return d;
}

// A 16-bit DIB with 5-6-5 bit fields.
TestDib MakeBitFieldDib(int width, int height) {
  TestDib d;
  // The three masks of 4 bytes each stand where a colour table would.
  d.info.assign(sizeof(BITMAPINFOHEADER) + 12, 0);
  BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width, height, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
  std::memcpy(d.info.data(), &h, sizeof h);
  // In the order red, green, blue. Green has six bits, so reading these pixels as 5-5-5 would give
  // other colours.
  const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(d.info.data() + sizeof h, masks, sizeof masks);
  const size_t stride = (size_t(width) * 16 + 31) / 32 * 4;
  d.bits.assign(stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Red follows x, blue follows y and green their sum. At x = 1, y = 2 the pixel is 0x0800 |
      // 0x0060 | 0x0002 = 0x0862.
      const uint16_t p = uint16_t(((x & 31) << 11) | (((x + y) & 63) << 5) | (y & 31));
      std::memcpy(d.bits.data() + stride * y + 2 * x, &p, 2);
    }
  return d;
}

// A memory bitmap of `bpp` bits filled with a drawing, selected into a
// device context that the caller's function blits from.
template <class F>
void WithSource(HDC like, int width, int height, int bpp, F&& use) {
  HDC src = CreateCompatibleDC(like);
  TestDib d = MakeDib(width, height, bpp == 1 ? 1 : 24);
  void* bits = nullptr;
  // A bitmap from CreateBitmap has no colour table, so a blit from it takes the destination's text
  // and background colours, which the case blit_memory1_colours depends on. Other depths get a DIB
  // section of 24 bits.
  HBITMAP b = bpp == 1 ? CreateBitmap(width, height, 1, 1, nullptr)
                       : CreateDIBSection(src, d.header(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(src, b);
  SetDIBits(src, b, 0, UINT(height), d.bits.data(), d.header(), DIB_RGB_COLORS);
  use(src);
  // The bitmap is deselected so that it can be deleted. The function must not keep src, which ends
  // here.
  SelectObject(src, old);
  DeleteObject(b);
  DeleteDC(src);
}

// ------------------------------------------------------------ the cases
const std::vector<Case> kBitmapCases = {
    {"dib1", [](HDC dc) { auto d = MakeDib(61, 45, 1); SetDIBitsToDevice(dc, 30, 110, 61, 45, 0, 0, 0, 45, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib4", [](HDC dc) { auto d = MakeDib(63, 40, 4); SetDIBitsToDevice(dc, 30, 90, 63, 40, 0, 0, 0, 40, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib8", [](HDC dc) { auto d = MakeDib(70, 150, 8); SetDIBitsToDevice(dc, 40, 60, 70, 150, 0, 0, 0, 150, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib16", [](HDC dc) { auto d = MakeDib(50, 50, 16); SetDIBitsToDevice(dc, 20, 20, 50, 50, 0, 0, 0, 50, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib24", [](HDC dc) { auto d = MakeDib(300, 220, 24); SetDIBitsToDevice(dc, 50, 70, 300, 220, 0, 0, 0, 220, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib24_topdown", [](HDC dc) { auto d = MakeDib(120, 90, 24, true); SetDIBitsToDevice(dc, 50, 70, 120, 90, 0, 0, 0, 90, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib32", [](HDC dc) { auto d = MakeDib(80, 60, 32); SetDIBitsToDevice(dc, 10, 95, 80, 60, 0, 0, 0, 60, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib8_rle", [](HDC dc) { auto d = MakeRle8Dib(48, 30); SetDIBitsToDevice(dc, 60, 40, 48, 30, 0, 0, 0, 30, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"stretch8_rle", [](HDC dc) { auto d = MakeRle8Dib(48, 30); StretchDIBits(dc, 60, 40, 144, 90, 0, 0, 48, 30, d.bits.data(), d.header(), DIB_RGB_COLORS, SRCCOPY); }, 0, nullptr},
    {"dib16_bitfields", [](HDC dc) { auto d = MakeBitFieldDib(64, 40); SetDIBitsToDevice(dc, 20, 30, 64, 40, 0, 0, 0, 40, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib24_twice_cached", [](HDC dc) {
       // The second call repeats the first at the same place, so the expected page is that of a
       // single call.
       auto d = MakeDib(100, 80, 24);
       SetDIBitsToDevice(dc, 20, 20, 100, 80, 0, 0, 0, 80, d.bits.data(), d.header(), DIB_RGB_COLORS);
       SetDIBitsToDevice(dc, 20, 20, 100, 80, 0, 0, 0, 80, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"stretch24", [](HDC dc) { auto d = MakeDib(64, 48, 24); StretchDIBits(dc, 30, 40, 200, 150, 0, 0, 64, 48, d.bits.data(), d.header(), DIB_RGB_COLORS, SRCCOPY); }, 0, nullptr},
    {"stretch8_shrink", [](HDC dc) { auto d = MakeDib(200, 160, 8); SetStretchBltMode(dc, COLORONCOLOR); StretchDIBits(dc, 30, 40, 90, 70, 0, 0, 200, 160, d.bits.data(), d.header(), DIB_RGB_COLORS, SRCCOPY); }, 0, nullptr},
    {"stretch24_mirrored", [](HDC dc) { auto d = MakeDib(64, 48, 24); StretchDIBits(dc, 230, 40, -200, 150, 0, 0, 64, 48, d.bits.data(), d.header(), DIB_RGB_COLORS, SRCCOPY); }, 0, nullptr},
    {"blit_memory24_rops", [](HDC dc) {
       // A coloured ground for the operations to combine with. The upper row of blits, y = 20 to
       // 90, lies wholly on it; the lower one, from y = 110, has its first ten rows on it and the
       // rest on white.
       Solid(dc, RGB(0, 128, 255), 0, 0, 400, 120);
       WithSource(dc, 90, 70, 24, [&](HDC src) {
         const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGEPAINT};
         // Three blits a row: i = 4 goes to x = 110, y = 110.
         for (int i = 0; i < 6; ++i) BitBlt(dc, 10 + 100 * (i % 3), 20 + 90 * (i / 3), 90, 70, src, 0, 0, rops[i]);
       }); }, 0, nullptr},
    {"blit_memory1_colours", [](HDC dc) {
       WithSource(dc, 70, 50, 1, [&](HDC src) {
         // Replaces the checker that WithSource() filled in by a black block on white.
         PatBlt(src, 0, 0, 70, 50, WHITENESS);
         PatBlt(src, 10, 10, 30, 20, BLACKNESS);
         // In a blit from one bit to colour, 0 bits take the text colour and 1 bits the background
         // colour. The block comes out red and its surround blue.
         SetTextColor(dc, RGB(200, 0, 0));
         SetBkColor(dc, RGB(0, 0, 180));
         BitBlt(dc, 40, 140, 70, 50, src, 0, 0, SRCCOPY);
       }); }, 0, nullptr},
    {"blit_pattern_rop", [](HDC dc) {
       HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 140, 0));
       SelectObject(dc, hatch);
       WithSource(dc, 120, 80, 24, [&](HDC src) { BitBlt(dc, 20, 30, 120, 80, src, 0, 0, 0x00B8074A); });
       // The stock white brush is a new device context's own, so selecting it frees the hatch for
       // deletion without keeping the old handle.
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       DeleteObject(hatch); }, 0.9, "the driver records a hatch as its own 8 x 8 bitmap, whose lines are two pixels wide"},
    {"patblt_solid_and_black", [](HDC dc) {
       HBRUSH b = CreateSolidBrush(RGB(10, 200, 90));
       SelectObject(dc, b);
       PatBlt(dc, 10, 10, 200, 90, PATCOPY);
       // Needs no brush: it inverts the page. Down to y = 100 it meets the filled colour and turns
       // (10, 200, 90) into (245, 55, 165); below that it meets white paper and leaves black.
       PatBlt(dc, 40, 30, 50, 120, DSTINVERT);
       PatBlt(dc, 150, 50, 40, 40, BLACKNESS);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       DeleteObject(b); }, 0, nullptr},
};

const std::vector<Case> kTextCases = {
    {"sans_sizes", [](HDC dc) {
       Text(dc, "DejaVu Sans", -20, 0, 20, 20, "Small sans 0123", RGB(0, 0, 0));
       Text(dc, "DejaVu Sans", -60, 0, 20, 60, "Larger sans Qgjy", RGB(0, 0, 160));
       Text(dc, "DejaVu Sans", -140, 0, 20, 160, "Huge Ag", RGB(180, 0, 0)); }, 0, nullptr},
    {"serif_and_mono", [](HDC dc) {
       Text(dc, "DejaVu Serif", -48, 0, 30, 30, "Serif text, fi fl", RGB(0, 0, 0));
       Text(dc, "DejaVu Sans Mono", -40, 0, 30, 120, "Mono { } [ ] 1l", RGB(0, 90, 0));
       Text(dc, "DejaVu Serif", -48, 0, 30, 200, "Bold italic", RGB(0, 0, 0), FW_BOLD, true); }, 0, nullptr},
    {"underlined_opaque", [](HDC dc) {
       Text(dc, "DejaVu Sans", -40, 0, 30, 30, "Underlined words", RGB(0, 0, 0), FW_NORMAL, false, true);
       // Comes after Text(), which sets the transparent mode. The two strings below are drawn
       // directly for the same reason.
       SetBkMode(dc, OPAQUE);
       SetBkColor(dc, RGB(255, 255, 0));
       HFONT font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
       HGDIOBJ old = SelectObject(dc, font);
       TextOutA(dc, 30, 120, "On yellow", 9);
       RECT box{20, 200, 400, 260};
       // ETO_OPAQUE fills the whole box with the background colour, also where no character
       // stands, and ETO_CLIPPED cuts the text at its edges.
       ExtTextOutA(dc, 30, 205, ETO_OPAQUE | ETO_CLIPPED, &box, "Clipped and opaque box", 22, nullptr);
       SelectObject(dc, old);
       DeleteObject(font); }, 0.005,
     "the driver fills an opaque run's bounds, which end at the last character's ink, not at its cell"},
    {"rotated_right_angles", [](HDC dc) {
       // Angles run counterclockwise about the starting point: 900 goes up from (60, 400), 1800
       // goes left from (400, 100) with the characters upside down, and 2700 goes down from (460,
       // 60).
       Text(dc, "DejaVu Sans", -40, 900, 60, 400, "Up 90", RGB(0, 0, 0));
       Text(dc, "DejaVu Sans", -40, 1800, 400, 100, "Down 180", RGB(0, 0, 0));
       Text(dc, "DejaVu Sans", -40, 2700, 460, 60, "Side 270", RGB(0, 0, 0)); }, 0, nullptr},
    {"rotated_30", [](HDC dc) { Text(dc, "DejaVu Serif", -44, 300, 40, 300, "Thirty degrees", RGB(0, 0, 120)); },
     0.01, "the driver turns each character's place with its fixed-point sine and its own rounding"},
};

// Lines of every pen style and width, curves, and shapes with every brush
// kind and a range of binary raster operations.
const std::vector<Case> kShapeCases = {
    {"pen_styles", [](HDC dc) {
       const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
       for (int i = 0; i < 5; ++i) {
         // CreatePen keeps the dashed and dotted styles at a width of 1 only; a wider pen would
         // come out solid.
         HPEN pen = CreatePen(styles[i], 1, RGB(0, 0, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 20, 20 + 20 * i, nullptr);
         LineTo(dc, 400, 30 + 20 * i);
         SelectObject(dc, old);
         DeleteObject(pen);
       } }, 0, nullptr},
    {"pen_widths", [](HDC dc) {
       const int widths[] = {2, 3, 5, 9, 16};
       for (int i = 0; i < 5; ++i) {
         HPEN pen = CreatePen(PS_SOLID, widths[i], RGB(40 * i, 0, 200));
         HGDIOBJ old = SelectObject(dc, pen);
         // One call for the whole zigzag, so the joins at its corners are compared along with the
         // strokes. The lines lie 60 apart to leave room for the widest pen.
         const POINT zig[4] = {{20, 40 + 60 * i}, {150, 10 + 60 * i}, {280, 50 + 60 * i}, {400, 20 + 60 * i}};
         Polyline(dc, zig, 4);
         SelectObject(dc, old);
         DeleteObject(pen);
       } }, 0, nullptr},
    {"polygons_fill_modes", [](HDC dc) {
       HBRUSH b = CreateSolidBrush(RGB(250, 120, 0));
       SelectObject(dc, b);
       // A five-pointed star that crosses itself. ALTERNATE leaves its centre empty and WINDING
       // fills it, so the two copies tell a lost fill mode.
       const POINT star[5] = {{100, 20}, {180, 250}, {10, 100}, {200, 100}, {30, 250}};
       SetPolyFillMode(dc, ALTERNATE);
       Polygon(dc, star, 5);
       POINT moved[5];
       for (int i = 0; i < 5; ++i) moved[i] = POINT{star[i].x + 220, star[i].y};
       SetPolyFillMode(dc, WINDING);
       Polygon(dc, moved, 5);
       // Two triangles in one call, each repeating its first point as its fourth; the counts must
       // add up to the eight points. The WINDING mode set above still applies.
       const POINT two[8] = {{20, 300}, {200, 300}, {110, 450}, {20, 300}, {230, 300}, {400, 300}, {320, 450}, {230, 300}};
       const INT counts[2] = {4, 4};
       PolyPolygon(dc, two, counts, 2);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       DeleteObject(b); }, 0, nullptr},
    {"rectangles_brushes", [](HDC dc) {
       HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 200));
       // One WORD for each row, of which 8 pixels use the low byte: four rows with the left half
       // set, then four with the right half, a checker of 4 x 4 squares.
       const WORD rows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
       HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
       HBRUSH pattern = CreatePatternBrush(bits);
       HBRUSH solid = CreateSolidBrush(RGB(0, 160, 80));
       SelectObject(dc, solid);
       Rectangle(dc, 10, 10, 200, 120);
       // A one-bit pattern has no colours of its own: its 0 bits are painted red and its 1 bits
       // white.
       SetTextColor(dc, RGB(200, 0, 0));
       SetBkColor(dc, RGB(255, 255, 255));
       SelectObject(dc, pattern);
       Rectangle(dc, 220, 10, 420, 120);
       SelectObject(dc, hatch);
       Rectangle(dc, 10, 140, 200, 260);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       DeleteObject(hatch), DeleteObject(pattern), DeleteObject(solid), DeleteObject(bits); }, 0.12,
     "the driver records a hatch as its own 8 x 8 bitmap, whose lines are two pixels wide"},
    {"raster_operations", [](HDC dc) {
       // The ground ends at y = 60 and the bars run from 20 to 80, so each operation meets both
       // blue and white.
       Solid(dc, RGB(0, 120, 255), 10, 10, 420, 60);
       HBRUSH b = CreateSolidBrush(RGB(255, 200, 0));
       HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 120));
       SelectObject(dc, b);
       SelectObject(dc, pen);
       RasterOperationBars(dc);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       SelectObject(dc, GetStockObject(BLACK_PEN));
       DeleteObject(b), DeleteObject(pen); }, 0, nullptr},
    {"curves", [](HDC dc) {
       HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
       SelectObject(dc, pen);
       // Two curves joined at (240, 200): a start point and then three points a curve, so the
       // count has to be 3n + 1.
       const POINT curve[7] = {{20, 200}, {80, 20}, {160, 380}, {240, 200}, {300, 60}, {360, 300}, {420, 200}};
       PolyBezier(dc, curve, 7);
       SelectObject(dc, GetStockObject(BLACK_PEN));
       DeleteObject(pen); }, 0, nullptr},
    {"ellipses_arcs_pies", [](HDC dc) {
       HBRUSH b = CreateSolidBrush(RGB(120, 200, 255));
       SelectObject(dc, b);
       Ellipse(dc, 10, 10, 200, 130);
       // The last four numbers are two points that give the directions of start and end from the
       // box's centre, drawn counterclockwise. The arc is the quarter from right to top, the chord
       // the upper half, the pie the upper right quarter.
       Arc(dc, 220, 10, 420, 130, 420, 70, 320, 10);
       Chord(dc, 10, 150, 200, 280, 200, 215, 10, 215);
       Pie(dc, 220, 150, 420, 280, 420, 215, 320, 150);
       RoundRect(dc, 10, 300, 200, 420, 50, 40);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       DeleteObject(b); }, 0.03,
     "the driver flattens arcs, ellipses and rounded corners into points every 2 degrees, from the box's edges as given"},
    {"clip_regions", [](HDC dc) {
       const POINT diamond[4] = {{160, 90}, {230, 160}, {160, 230}, {90, 160}};
       HRGN clip = CreateRectRgn(20, 20, 300, 300), hole = CreatePolygonRgn(diamond, 4, ALTERNATE);
       // The region is the square less the diamond. The fill, bitmap and text below each reach
       // past it, so a record drawn without the clip leaves ink outside.
       CombineRgn(clip, clip, hole, RGN_DIFF);
       SelectClipRgn(dc, clip);
       Solid(dc, RGB(160, 0, 160), 0, 0, 400, 400);
       auto d = MakeDib(200, 200, 24);
       SetDIBitsToDevice(dc, 150, 150, 200, 200, 0, 0, 0, 200, d.bits.data(), d.header(), DIB_RGB_COLORS);
       Text(dc, "DejaVu Sans", -50, 0, 10, 240, "Clipped text", RGB(0, 0, 0));
       // Null takes the clip off again, so the drawing leaves the device context unclipped.
       SelectClipRgn(dc, nullptr);
       DeleteObject(clip), DeleteObject(hole); }, 0, nullptr},
};

class ReferenceTest : public GdiReferenceFixture {};

// The colour model at 600 dpi: every bitmap encoding the driver writes,
// stretched, mirrored, from memory bitmaps, with raster operations. The
// cases run as two tests of about half the pages each, so a sanitizer build
// compares them side by side.
std::vector<Case> BitmapCaseRange(size_t first, size_t end) {
  // An end past the table is cut to its size; first has to lie within it.
  return {kBitmapCases.begin() + first, kBitmapCases.begin() + std::min(end, kBitmapCases.size())};
}
// Both tests split at this number, so their ranges meet and no case is left out or run twice. The
// first ten cases end with dib16_bitfields.
constexpr size_t kBitmapHalf = 10;

TEST_F(ReferenceTest, BitmapsOfEveryEncodingAgree) {
  SetUpModel("Colour C5200", "VERANTOC5200");
  ExpectAgree("bitmap", BitmapCaseRange(0, kBitmapHalf));
}

TEST_F(ReferenceTest, CachedStretchedAndBlittedBitmapsAgree) {
  SetUpModel("Colour C5200", "VERANTOC5200");
  ExpectAgree("bitmap", BitmapCaseRange(kBitmapHalf, kBitmapCases.size()));
}

// Text in three faces and several sizes, bold, italic, underlined, opaque,
// clipped and rotated.
TEST_F(ReferenceTest, TextThroughTheFontEngineAgrees) {
  SetUpModel("Colour C5200", "VERANTOC5200");
  ExpectAgree("text", kTextCases);
}

TEST_F(ReferenceTest, LinesShapesBrushesAndClipsAgree) {
  SetUpModel("Colour C5200", "VERANTOC5200");
  ExpectAgree("shape", kShapeCases);
}

// The fax model: a gray job at the fax resolution, its pages compared as
// grays (the engine's raster of a gray job holds grays only).
TEST_F(ReferenceTest, TheFaxModelsGrayPagesAgree) {
  SetUpModel("Fax 7140", "VERANTO7140");
  // Holds copies, so the wider limit set below does not reach the colour tests. The names form the
  // outer loop, which puts blit_memory24_rops last.
  std::vector<Case> cases;
  for (const char* name : {"dib1", "dib8", "dib24", "stretch24", "blit_memory24_rops"})
    for (const Case& c : kBitmapCases)
      if (std::string(c.name) == name) cases.push_back(c);
  // Raster operations on a gray job combine the grays of source and page;
  // the memory bitmap combines colours and is turned gray afterwards.
  cases.back().allowed = 0.3;
  // back() is still the blit case here; the text and shape cases may be added only after this.
  cases.back().reason = "a gray job's raster operations combine grays, not the colours they came from";
  for (const Case& c : kTextCases)
    if (std::string(c.name) == "sans_sizes" || std::string(c.name) == "serif_and_mono") cases.push_back(c);
  for (const Case& c : kShapeCases)
    if (std::string(c.name) == "pen_styles" || std::string(c.name) == "polygons_fill_modes") cases.push_back(c);
  ExpectAgree("fax", cases);
  // Starts out true and is set from the rendered job, so this shows that the job really was gray
  // and the references were grayed to match.
  EXPECT_FALSE(colour_);
}

// Pages of other paper sizes and orientations: the printable area's frame
// and a little of everything, on a device context made with the settings.
// A paper the model puts on a larger sheet (A5 on A4: the page header's
// content size with flag 0x80) is drawn at its own size at the sheet's
// top left; the rest of the sheet must stay white.
TEST_F(ReferenceTest, OtherPaperSizesAndOrientationsAgree) {
  SetUpModel("Colour C5200", "VERANTOC5200");
  const char* printer = "Colour C5200";
  // With mode 0 the call returns the size of the whole settings block, which may be larger than
  // DEVMODE by the driver's own data. The block below is allocated at that size.
  const LONG size = DocumentPropertiesA(nullptr, nullptr, const_cast<LPSTR>(printer), nullptr, nullptr, 0);
  ASSERT_GE(size, LONG(sizeof(DEVMODE)));
  // The default page (A4 portrait).
  const int firstWidth = GetDeviceCaps(dc_, HORZRES), firstHeight = GetDeviceCaps(dc_, VERTRES);
  struct Paper {
    const char* name;
    short orientation, paper;  // the paper as DEVMODE numbers it (1 Letter, 9 A4, 11 A5)
  };
  for (const Paper& p : {Paper{"a5_portrait", 1, 11}, Paper{"letter_landscape", DMORIENT_LANDSCAPE, 1},
                         Paper{"a5_landscape", DMORIENT_LANDSCAPE, 11}}) {
    SCOPED_TRACE(p.name);
    std::vector<uint8_t> block(static_cast<size_t>(size));
    auto* dm = reinterpret_cast<DEVMODE*>(block.data());
    ASSERT_GT(DocumentPropertiesA(nullptr, nullptr, const_cast<LPSTR>(printer), dm, nullptr, DM_OUT_BUFFER), 0);
    // The driver heeds a member only when its bit is set here; the rest keeps the defaults just
    // read.
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    dm->dmOrientation = p.orientation;
    dm->dmPaperSize = p.paper;
    // Print() draws on dc_ and DrawReference() takes its size from it, so replacing it changes
    // both pages together.
    DeleteDC(dc_);
    dc_ = CreateDC(nullptr, printer, nullptr, dm);
    ASSERT_NE(dc_, nullptr);
    const int w = GetDeviceCaps(dc_, HORZRES), h = GetDeviceCaps(dc_, VERTRES);
    // Guards the test itself: with the settings ignored, the default page would agree just as well
    // and prove nothing.
    EXPECT_TRUE(w != firstWidth || h != firstHeight) << "the settings change the page";
    const Case frame{"frame", [w, h](HDC dc) {
                       // With no brush the rectangles are outlines, so neither covers what lies
                       // inside. The outer one touches the last row and column of the printable
                       // area, where a page cut or shifted by one pixel shows.
                       SelectObject(dc, GetStockObject(NULL_BRUSH));
                       Rectangle(dc, 0, 0, w, h);
                       Rectangle(dc, 10, 10, w - 10, h - 10);
                       SelectObject(dc, GetStockObject(WHITE_BRUSH));
                       Text(dc, "DejaVu Serif", -80, 0, 60, 140, "Page", RGB(0, 0, 0));
                       auto d = MakeDib(160, 120, 24);
                       // Ends 40 pixels short of the right and bottom edges, so its place depends
                       // on the page's size.
                       SetDIBitsToDevice(dc, w - 200, h - 160, 160, 120, 0, 0, 0, 120, d.bits.data(), d.header(),
                                         DIB_RGB_COLORS);
                     }};
    ExpectAgree(std::string("paper-") + p.name, {frame});
  }
}

// The same documents through the engine module on one thread and on
// several: text, bitmaps the driver caches across pages, rotated text and
// clips, on the colour model and on the fax model's gray pages. The job
// streams are byte for byte the same.
TEST_F(ReferenceTest, OneThreadAndSeveralWriteTheSameJobStream) {
  // Two names appear twice, so their bitmaps come back on later pages of the same document.
  const char* const kPages[] = {"sans_sizes", "dib24_twice_cached", "rotated_30", "dib8",
                                "clip_regions", "dib24_twice_cached", "dib8", "polygons_fill_modes"};
  std::vector<Case> cases;
  for (const char* name : kPages)
    for (const std::vector<Case>* table : {&kTextCases, &kBitmapCases, &kShapeCases})
      for (const Case& c : *table)
        if (std::string(c.name) == name) cases.push_back(c);
  // A name that is misspelt or found in two tables changes the count.
  ASSERT_EQ(cases.size(), std::size(kPages));
  struct Model {
    const char *printer, *model;
  };
  for (const Model& m : {Model{"Colour C5200", "VERANTOC5200"}, Model{"Fax 7140", "VERANTO7140"}}) {
    SCOPED_TRACE(m.model);
    // The device context of the model before has to go before SetUpModel() makes another. Cleared,
    // the handle cannot be deleted twice.
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    SetUpModel(m.printer, m.model);
    Print(int(cases.size()), [&](int page) { cases[size_t(page)].draw(dc_); });
    if (const auto jobs = Jobs(); jobs.size() > 1) bytes_ = Read(jobs.back().dataFile.c_str());
    HMODULE engine = nullptr;
    const ImeRenderFn render = LoadEngine(&engine);
    ASSERT_NE(render, nullptr);
    // The last argument is the number of threads: 1 here and 5 below, with everything else equal.
    const Render one = RunEngine(render, bytes_, "ocmprn.dll", CollectOutput, 1);
    ASSERT_EQ(one.answer, 0u) << one.log;
    jobstream::PrinterJob job;
    // The first stream is parsed before the comparison, because two equal streams could both be
    // malformed.
    std::vector<jobstream::Problem> problems;
    jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(one.output.data()), one.output.size(), job, problems);
    ASSERT_TRUE(problems.empty()) << problems[0].text;
    // Each page needs at least one band, so fewer bands than pages means that one was lost.
    EXPECT_GE(job.bands.size(), cases.size());
    const Render many = RunEngine(render, bytes_, "ocmprn.dll", CollectOutput, 5);
    // Unloaded only after both runs, since render points into the module.
    FreeLibrary(engine);
    EXPECT_EQ(many.answer, 0u) << many.log;
    // Compared as a truth value so that a failure prints the two sizes and not the binary streams.
    EXPECT_TRUE(many.output == one.output) << many.output.size() << " bytes against " << one.output.size();
  }
}

}  // namespace
}  // namespace imetest
