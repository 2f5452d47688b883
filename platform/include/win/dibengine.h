// The DIB engine: GDI's drawing into memory bitmaps. The driver's DM...
// entries (win/ddi.h) and the application's memory device contexts both
// draw through these functions.
//
// Internal to the platform: system code sees only the Windows-named calls.
//
// Pixel rules are GDI's: coordinates name pixels, right and bottom edges of
// rectangles are exclusive, lines leave out their last pixel, a shape drawn
// with a pen keeps inside its box less one pixel at the right and bottom,
// the same shape without a pen one pixel less again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/ddi.h"
#include "win/gdi.h"

namespace mfp::gdi {

// ------------------------------------------------------------- surfaces
// A view of pixel rows, top row first. Pixel values are palette indexes
// (1, 4, 8 bits), 16-bit words split by `masks`, or 0x00RRGGBB (24 and 32
// bits, stored blue, green, red as in DIBs).
struct Surface {
  uint8_t* bits = nullptr;  // first byte of the top row
  ptrdiff_t stride = 0;     // bytes to the row below; negative for bottom-up memory
  int width = 0;
  int height = 0;
  int bpp = 0;  // 1, 4, 8, 16, 24 or 32
  const RGBQUAD* palette = nullptr;  // null: monochrome for 1 bit, the default table for 4 and 8
  int paletteSize = 0;
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // red, green, blue of 16-bit pixels

  bool Valid() const;
  // A 1-bit surface without a colour table: GDI's monochrome bitmap, whose
  // blits to and from colour use the text and background colours.
  bool IsMonochrome() const { return bpp == 1 && palette == nullptr; }
  uint32_t ValueMask() const;
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

uint32_t ReadPixel(const Surface& s, int x, int y);
void WritePixel(Surface& s, int x, int y, uint32_t value);
// n pixel values of row y from column x (the range must lie inside).
void ReadRow(const Surface& s, int x, int y, int n, uint32_t* out);
// Writes n values; with a mask only where mask[i] is non-zero.
void WriteRow(Surface& s, int x, int y, int n, const uint32_t* values, const uint8_t* mask = nullptr);

// Colours. COLORREF is 0x00BBGGRR; PALETTEINDEX(i) names an entry directly.
COLORREF PixelToColor(const Surface& s, uint32_t value);
uint32_t ColorToPixel(const Surface& s, COLORREF color);  // nearest entry for palettes
// Physical colours as the DDI passes them: the palette index for 1, 4 and
// 8 bits, the 16-bit value for 16 bits, the COLORREF for 24 and 32 bits.
DWORD PixelToPhysical(const Surface& s, uint32_t value);
uint32_t PhysicalToPixel(const Surface& s, DWORD physical);

// The colour table a surface uses (its own or the default for its depth).
const RGBQUAD* EffectivePalette(const Surface& s, int* count);

// A bitmap that owns its rows (DWORD-aligned, zero-filled) and its colour table.
class Bitmap {
 public:
  static std::shared_ptr<Bitmap> Create(int width, int height, int bpp, const RGBQUAD* palette = nullptr,
                                        int paletteSize = 0);
  // A copy of a rectangle of a surface, in the same format.
  static std::shared_ptr<Bitmap> CopyOf(const Surface& s, const RECT& area);
  Surface& surface() { return surface_; }
  const Surface& surface() const { return surface_; }

 private:
  std::vector<uint8_t> rows_;
  std::vector<RGBQUAD> palette_;
  Surface surface_;
};

// Bytes per DIB row (DWORD-aligned) and of a whole uncompressed image.
size_t DibRowBytes(int width, int bpp);

// A surface over an application's DIB: bottom-up rows become a top-down view
// (negative stride), run-length data is decoded into a private copy, the
// colour table is copied and limited to the depth. `bitsSize` bounds the
// bytes read or written (SIZE_MAX when the caller cannot tell).
class DibImage {
 public:
  bool Open(const BITMAPINFO* info, const void* bits, size_t bitsSize, bool writable);
  Surface& surface() { return surface_; }
  bool encoded() const { return encoded_; }
  bool bottomUp() const { return bottomUp_; }

 private:
  std::vector<uint8_t> decoded_;
  std::vector<RGBQUAD> palette_;
  Surface surface_;
  bool encoded_ = false;
  bool bottomUp_ = false;
};

// Describes a bitmap's rows in GDI's memory bitmap header, and back.
void DescribeBitmap(const Surface& s, void* device, GDIBITMAP* out);
bool SurfaceOfBitmap(const GDIBITMAP* bitmap, Surface* out);

// ----------------------------------------------------------- operations
// Operation index (0..255) as a function of pattern, source and destination.
uint32_t EvalRop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t dest);
void ApplyRop3Row(uint8_t index, uint32_t* dest, const uint32_t* source, const uint32_t* pattern, int n);
// The name of a common operation index ("SRCCOPY"), or null.
const char* Rop3Name(uint8_t index);
// A binary operation (R2_ code, pen P over destination D) as an index of
// the pattern-destination function; out-of-range codes copy.
uint8_t Rop2ToRop3(int rop2);
bool Rop3UsesSource(uint8_t index);
bool Rop3UsesPattern(uint8_t index);

// --------------------------------------------------------- drawing state
struct DrawState {
  int rop2 = R2_COPYPEN;  // lines and fills
  int bkMode = OPAQUE;
  COLORREF bkColor = 0x00FFFFFF;
  COLORREF textColor = 0;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  POINT brushOrg = {0, 0};  // device pixel of pattern cell (0, 0)
  // Text justification (draw mode form); breakErr is carried between runs.
  int charExtra = 0;
  int breakExtra = 0;
  int breakRem = 0;
  int breakCount = 0;
  int breakErr = 0;
};

struct Pen {
  int style = PS_SOLID;  // PS_SOLID ... PS_INSIDEFRAME
  int width = 0;         // 0 and 1: one pixel; styles apply to one-pixel pens only
  COLORREF color = 0;
};

struct Brush {
  int style = BS_SOLID;  // BS_SOLID, BS_HOLLOW, BS_HATCHED, BS_PATTERN
  COLORREF color = 0;    // solid colour, hatch lines
  int hatch = HS_HORIZONTAL;
  // BS_PATTERN: any size; a monochrome pattern takes the text colour for 0
  // and the background colour for 1 when drawn.
  std::shared_ptr<const Bitmap> pattern;

  static Brush Solid(COLORREF c) { return Brush{BS_SOLID, c, 0, nullptr}; }
  static Brush Hatched(int hatch, COLORREF c) { return Brush{BS_HATCHED, c, hatch, nullptr}; }
  static Brush Pattern(std::shared_ptr<const Bitmap> p) { return Brush{BS_PATTERN, 0, 0, std::move(p)}; }
};

// The 8 rows of a hatch (bit 7 leftmost; 1 is a hatch line).
const BYTE* HatchRows(int hatch);

// A clip: disjoint rectangles. A null Clip* everywhere means no clip.
class Clip {
 public:
  Clip() = default;
  explicit Clip(const RECT& r);
  // Any rectangles, overlapping or not; empty ones are dropped.
  static Clip FromRects(const std::vector<RECT>& rects);
  // The DDI forms: RECTS, or CLIPREGION when the first word is 0x8000.
  static bool FromDdi(const void* clip, Clip* out);
  const std::vector<RECT>& rects() const { return rects_; }
  RECT Bounds() const;
  bool Contains(int x, int y) const;

 private:
  std::vector<RECT> rects_;
};

// ------------------------------------------------------------ transfers
// rop: a ternary raster operation (index in bits 16..23). src null means no
// source; a brush null with an operation that uses the pattern counts as
// a black pattern. Conversions: a monochrome source draws 0 in the text
// colour and 1 in the background colour; a colour source onto a
// monochrome destination gives 1 where it equals the background colour.
bool BitBlt(Surface& dst, int x, int y, int width, int height, const Surface* src, int srcX, int srcY, DWORD rop,
            const Brush* brush, const DrawState& state, const Clip* clip = nullptr);
// Negative extents mirror; shrinking combines rows and columns by
// state.stretchMode (BLACKONWHITE: AND, WHITEONBLACK: OR, COLORONCOLOR and
// HALFTONE: drop).
bool StretchBlt(Surface& dst, int x, int y, int width, int height, const Surface* src, int srcX, int srcY, int srcW,
                int srcH, DWORD rop, const Brush* brush, const DrawState& state, const Clip* clip = nullptr);
bool PatBlt(Surface& dst, int x, int y, int width, int height, const Brush* brush, DWORD rop, const DrawState& state,
            const Clip* clip = nullptr);
// Fills a rectangle with a brush through state.rop2 (FillRect, scanlines).
void FillRect(Surface& dst, const RECT& rect, const Brush& brush, const DrawState& state, const Clip* clip = nullptr);

// --------------------------------------------------------- lines, shapes
// Pens and brushes are optional: null draws no outline or no fill.
void Polyline(Surface& dst, const POINT* points, int count, const Pen& pen, const DrawState& state,
              const Clip* clip = nullptr);
void PolyBezier(Surface& dst, const POINT* points, int count, const Pen& pen, const DrawState& state,
                const Clip* clip = nullptr);
// Points of a Bézier chain (1 + 3k points) flattened into a polyline.
std::vector<POINT> FlattenBezier(const POINT* points, int count);
void Polygon(Surface& dst, const POINT* points, int count, const Pen* pen, const Brush* brush, const DrawState& state,
             const Clip* clip = nullptr);
void PolyPolygon(Surface& dst, const POINT* points, const int* counts, int polygons, const Pen* pen,
                 const Brush* brush, const DrawState& state, const Clip* clip = nullptr);
void Rectangle(Surface& dst, int left, int top, int right, int bottom, const Pen* pen, const Brush* brush,
               const DrawState& state, const Clip* clip = nullptr);
void Ellipse(Surface& dst, int left, int top, int right, int bottom, const Pen* pen, const Brush* brush,
             const DrawState& state, const Clip* clip = nullptr);
void RoundRect(Surface& dst, int left, int top, int right, int bottom, int cornerW, int cornerH, const Pen* pen,
               const Brush* brush, const DrawState& state, const Clip* clip = nullptr);
// Arcs run from the ray through (xs, ys) to the ray through (xe, ye), in
// state.arcDirection; equal rays make the whole ellipse.
void Arc(Surface& dst, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, const Pen& pen,
         const DrawState& state, const Clip* clip = nullptr);
void Chord(Surface& dst, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, const Pen* pen,
           const Brush* brush, const DrawState& state, const Clip* clip = nullptr);
void Pie(Surface& dst, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, const Pen* pen,
         const Brush* brush, const DrawState& state, const Clip* clip = nullptr);

// ------------------------------------------------------- pixels, scans
// Sets a pixel through state.rop2; false outside the surface or the clip.
bool SetPixelRop(Surface& dst, int x, int y, uint32_t value, const DrawState& state, const Clip* clip = nullptr);
// From (x, y): the first x whose pixel is (or, with SCANLR_NOTCOLOR, is not)
// `value`, towards the right or (SCANLR_LEFT) the left; -1 for none.
int ScanLR(const Surface& s, int x, int y, uint32_t value, int style);

}  // namespace mfp::gdi
