// DMREALIZEOBJECT and the reading of the physical pens and brushes it fills.
#include "dm_objects.h"

#include <algorithm>
#include <cstring>

namespace mfp::gdi::detail {
namespace {

// Caps a realised pattern at 256 by 256 cells, which is 262144 bytes after the DIBBRUSH header.
constexpr int kMaxPatternSide = 256;

// Cells of a realised brush (they may lie at any byte offset).
DWORD Cell(const DIBBRUSH* b, size_t i) {
  // The copy avoids an unaligned read. Cells are numbered row by row from the top left.
  DWORD v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(b) + sizeof(DIBBRUSH) + 4 * i, 4);
  return v;
}

void SetCell(DIBBRUSH* b, size_t i, DWORD v) {
  std::memcpy(reinterpret_cast<BYTE*>(b) + sizeof(DIBBRUSH) + 4 * i, &v, 4);
}

// The pattern size a brush keeps: patterns over the limit keep their
// top-left part.
bool PatternSize(const DDILOGBRUSH& in, Surface* pattern, int* w, int* h) {
  // The surface keeps its full size; w and h alone are cut, so a 300 by 10 pattern is realised as
  // 256 by 10.
  if (!SurfaceOfBitmap(in.lbPattern, pattern)) return false;
  *w = std::min(pattern->width, kMaxPatternSide);
  *h = std::min(pattern->height, kMaxPatternSide);
  return true;
}

// With no output record this is a size query, answered before the logical pen is read.
DWORD RealizePen(const Surface& dev, const DDILOGPEN* in, DIBPEN* out) {
  if (!out) return sizeof(DIBPEN);
  DDILOGPEN pen;
  std::memcpy(&pen, in, sizeof pen);
  DIBPEN p{};
  p.dpSignature = DIBPEN_SIGNATURE;
  p.dpStyle = pen.lopnStyle;
  // A negative width becomes 0, because the field is unsigned and would otherwise turn into a huge
  // width.
  p.dpWidth = WORD(std::max<int>(pen.lopnWidthX, 0));
  p.dpColor = pen.lopnColor;
  // Both forms of the colour are kept. PenOf reads back the logical one.
  p.dpPhysColor = PixelToPhysical(dev, ColorToPixel(dev, pen.lopnColor));
  std::memcpy(out, &p, sizeof p);
  return sizeof(DIBPEN);
}

// Writes a header followed by 4-byte cells, one per pattern pixel. Call it first without out to
// learn the size, then with a buffer at least that large. An unknown style or an unreadable
// pattern gives 0, in the size query as well.
DWORD RealizeBrush(const Surface& dev, const DDILOGBRUSH* in, DIBBRUSH* out, const POINTS* origin) {
  DDILOGBRUSH brush;
  std::memcpy(&brush, in, sizeof brush);
  Surface pattern;
  int w = 0, h = 0;
  switch (brush.lbStyle) {
    case BS_SOLID:
    case BS_HOLLOW: break;
    case BS_HATCHED: w = h = 8; break;
    case BS_PATTERN:
      if (!PatternSize(brush, &pattern, &w, &h)) return 0;
      break;
    default: return 0;
  }
  // Solid and hollow brushes have no cells. A hatched one has 8 by 8, so 256 bytes are added to
  // the header.
  DWORD size = DWORD(sizeof(DIBBRUSH) + 4 * size_t(w) * size_t(h));
  if (!out) return size;
  DIBBRUSH b{};
  b.dbSignature = DIBBRUSH_SIGNATURE;
  b.dbStyle = brush.lbStyle;
  b.dbHatch = brush.lbHatch;
  b.dbColor = brush.lbColor;
  b.dbPhysColor = PixelToPhysical(dev, ColorToPixel(dev, brush.lbColor));
  // The origin is optional and stays 0,0 without one. BrushOf later hands it to the drawing state.
  if (origin) {
    POINTS o;
    std::memcpy(&o, origin, sizeof o);
    b.dbOrgX = o.x;
    b.dbOrgY = o.y;
  }
  b.dbWidth = WORD(w);
  b.dbHeight = WORD(h);
  // This flag says what the cells hold: 0 or 1 when set, colours when not. Writer and reader must
  // agree on it.
  if (brush.lbStyle == BS_HATCHED || (brush.lbStyle == BS_PATTERN && pattern.IsMonochrome())) b.dbFlags = DIBBRUSH_MONO;
  std::memcpy(out, &b, sizeof b);
  if (brush.lbStyle == BS_HATCHED) {
    const BYTE* rows = HatchRows(brush.lbHatch);
    // The leftmost pixel is the highest bit of the row byte, so 0x80 sets the cell at x 0 and no
    // other in that row.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) SetCell(out, size_t(y * 8 + x), (rows[y] >> (7 - x)) & 1);
  } else if (brush.lbStyle == BS_PATTERN) {
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
      // Colour pixels are stored as colours rather than raw pixel values, so the cells do not
      // depend on the pattern's own format or palette.
      ReadRow(pattern, 0, y, w, row.data());
      for (int x = 0; x < w; ++x)
        SetCell(out, size_t(y * w + x), pattern.IsMonochrome() ? row[size_t(x)] & 1 : PixelToColor(pattern, row[size_t(x)]));
    }
  }
  return size;
}

}  // namespace

DrawState StateOf(const DRAWMODE* drawMode) {
  DrawState s;
  if (!drawMode) return s;
  DRAWMODE d;
  std::memcpy(&d, drawMode, sizeof d);
  // Values outside the known ranges are replaced by defaults, so the engine never sees an
  // undefined mode. Any background mode but TRANSPARENT counts as OPAQUE.
  s.rop2 = (d.Rop2 >= R2_BLACK && d.Rop2 <= R2_WHITE) ? d.Rop2 : R2_COPYPEN;
  s.bkMode = d.bkMode == TRANSPARENT ? TRANSPARENT : OPAQUE;
  s.bkColor = d.LbkColor;
  s.textColor = d.LTextColor;
  s.stretchMode = (d.StretchBltMode >= BLACKONWHITE && d.StretchBltMode <= HALFTONE) ? d.StretchBltMode : BLACKONWHITE;
  s.charExtra = d.CharacterExtra;
  s.breakExtra = d.BreakExtra;
  s.breakRem = d.BreakRem;
  s.breakCount = d.BreakCount;
  s.breakErr = d.BreakErr;
  return s;
}

std::optional<Pen> PenOf(const DIBPEN* pen) {
  if (!pen) return std::nullopt;
  DIBPEN p;
  std::memcpy(&p, pen, sizeof p);
  // The signature is tested before the other fields are trusted, and a PS_NULL pen becomes no pen
  // at all.
  if (p.dpSignature != DIBPEN_SIGNATURE || p.dpStyle == PS_NULL) return std::nullopt;
  return Pen{p.dpStyle, p.dpWidth, p.dpColor};
}

std::optional<Brush> BrushOf(const DIBBRUSH* brush, DrawState* state) {
  if (!brush) return std::nullopt;
  DIBBRUSH b;
  std::memcpy(&b, brush, sizeof b);
  if (b.dbSignature != DIBBRUSH_SIGNATURE) return std::nullopt;
  // The origin is stored before the style is looked at, so state changes even if a pattern then
  // fails. The state pointer must not be null.
  state->brushOrg = POINT{b.dbOrgX, b.dbOrgY};
  switch (b.dbStyle) {
    case BS_SOLID: return Brush::Solid(b.dbColor);
    // Rebuilt from the hatch number; the cells written for it are not read here.
    case BS_HATCHED: return Brush::Hatched(b.dbHatch, b.dbColor);
    case BS_PATTERN: {
      // No realisation makes more cells than this; more means a foreign record.
      if (size_t(b.dbWidth) * b.dbHeight > DIBBRUSH_MAXCELLS) return std::nullopt;
      // The flag picks the depth of the rebuilt bitmap: 1 bit for cells of 0 and 1, 32 bits for
      // colours, which ColorToPixel turns into its pixels.
      bool mono = b.dbFlags & DIBBRUSH_MONO;
      auto bitmap = Bitmap::Create(b.dbWidth, b.dbHeight, mono ? 1 : 32);
      if (!bitmap) return std::nullopt;
      Surface& s = bitmap->surface();
      for (int y = 0; y < b.dbHeight; ++y)
        for (int x = 0; x < b.dbWidth; ++x) {
          DWORD cell = Cell(brush, size_t(y * b.dbWidth + x));
          WritePixel(s, x, y, mono ? (cell & 1) : ColorToPixel(s, cell));
        }
      return Brush::Pattern(bitmap);
    }
    // Hollow and unknown styles give a real brush object that is hollow, which callers can tell
    // apart from having no brush.
    default: {
      Brush hollow;
      hollow.style = BS_HOLLOW;
      return hollow;
    }
  }
}

}  // namespace mfp::gdi::detail

// The sign of style chooses between realising and deleting. A null outObj asks RealizePen and
// RealizeBrush for a size. What extra points to depends on the object: the origin for a brush, the
// text transform for a font.
extern "C" DWORD DMREALIZEOBJECT(const GDIBITMAP* dev, INT style, const void* inObj, void* outObj, void* extra) {
  using namespace mfp::gdi;
  // A delete names the realised object in inObj (outObj is taken too).
  if (style == -OBJ_FONT) {
    void* font = inObj ? const_cast<void*>(inObj) : outObj;
    return font ? ENGINEDELETEFONT(static_cast<LPFONTINFO>(font)) : 0;
  }
  // Deletes are answered before the device bitmap is read, so they succeed without a valid one.
  if (style < 0) return 1;  // pens and brushes hold nothing to release
  Surface s;
  if (!SurfaceOfBitmap(dev, &s) || !inObj) return 0;
  switch (style) {
    case OBJ_PEN: return detail::RealizePen(s, static_cast<const DDILOGPEN*>(inObj), static_cast<DIBPEN*>(outObj));
    case OBJ_BRUSH:
      return detail::RealizeBrush(s, static_cast<const DDILOGBRUSH*>(inObj), static_cast<DIBBRUSH*>(outObj),
                                  static_cast<const POINTS*>(extra));
    case OBJ_FONT:
      return ENGINEREALIZEFONTEXT(nullptr, static_cast<const LOGFONT*>(inObj), static_cast<LPTEXTXFORM>(extra),
                                  static_cast<LPFONTINFO>(outObj), 0);
    default: return 0;
  }
}
