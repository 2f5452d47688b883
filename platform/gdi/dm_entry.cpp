// The DIB engine's DDI entries for memory bitmaps: GDI's bitmap header,
// draw mode, physical objects and clip forms turned into engine calls.
#include <cstdlib>
#include <cstring>

#include "dm_objects.h"
#include "paint.h"

using namespace mfp::gdi;

namespace {

// The top bit marks a failure, which DMPIXEL returns in place of a pixel value or 1.
constexpr DWORD kPixelFailure = 0x80000000u;

// The first SHORT of the record is its type. A record whose type is not 0 is refused before it is
// read as a memory bitmap.
bool SourceOf(const GDIBITMAP* src, Surface* out) {
  if (!src) return false;
  SHORT type;
  std::memcpy(&type, src, sizeof type);
  return type == 0 && SurfaceOfBitmap(src, out);
}

// Turns the DDI's 16-bit points into engine points. Each is copied bytewise since the caller's
// array may be unaligned, and a negative count gives an empty list.
std::vector<POINT> Widen(const POINTS* points, int count) {
  std::vector<POINT> out(size_t(count > 0 ? count : 0));
  for (size_t i = 0; i < out.size(); ++i) {
    POINTS p;
    std::memcpy(&p, points + i, sizeof p);
    out[i] = POINT{p.x, p.y};
  }
  return out;
}

// Scanline rectangles of OS_SCANLINES: points[0].y is the row, each later
// point an x pair.
void FillScanlines(Surface& s, const std::vector<POINT>& p, const Brush& brush, const DrawState& st, const Clip* clip) {
  if (p.empty()) return;
  LONG y = p[0].y;
  // Here a point's x and y are the left and right ends of a span. Points (0,5), (10,20) fill
  // columns 10 up to but not including 20 of row 5.
  for (size_t i = 1; i < p.size(); ++i) FillRect(s, RECT{p[i].x, y, p[i].y, y + 1}, brush, st, clip);
}

// OS_POLYSCANLINE: `count` scans in the region scan form.
void FillScanList(Surface& s, const BYTE* scans, int count, const Brush& brush, const DrawState& st, const Clip* clip) {
  detail::ForEachScanRect(scans, DWORD(count), [&](const RECT& r) { FillRect(s, r, brush, st, clip); });
}

// The points of all polygons lie end to end in one array, and lpCounts says how many belong to
// each. Having nothing to draw counts as success, while counts over the limits return 0.
INT OutputPolyPolygon(Surface& s, const POLYPOLYARGS* args, int polygons, const Pen* pen, const Brush* brush,
                      const DrawState& st, const Clip* clip) {
  if (!args || !args->lpCounts || !args->lpPoints || polygons <= 0) return 1;
  std::vector<int> counts(static_cast<size_t>(polygons));
  size_t total = 0;
  for (int i = 0; i < polygons; ++i) {
    DWORD n = args->lpCounts[i];
    // The limits are tested before adding, so the total stays at or below 16777216 and fits the
    // int passed to Widen.
    if (n > 0x7FFFFFu || total + n > 0x1000000u) return 0;  // beyond any real drawing
    counts[size_t(i)] = int(n);
    total += n;
  }
  std::vector<POINT> points = Widen(args->lpPoints, int(total));
  PolyPolygon(s, points.data(), counts.data(), polygons, pen, brush, st, clip);
  return 1;
}

}  // namespace

extern "C" {

// Copies or fills without a clip argument. A null source is allowed for raster operations that
// need none, but a source that is given and cannot be read fails the call.
BOOL DMBITBLT(LPGDIBITMAP dst, INT dstX, INT dstY, const GDIBITMAP* src, INT srcX, INT srcY, INT width, INT height,
              DWORD rop, const DIBBRUSH* brush, const DRAWMODE* drawMode) {
  Surface d, s;
  if (!SurfaceOfBitmap(dst, &d)) return FALSE;
  if (src && !SourceOf(src, &s)) return FALSE;
  DrawState st = detail::StateOf(drawMode);
  // The state has to exist first, because BrushOf writes the brush origin into it. The optional
  // must also outlive the BitBlt call, which gets a pointer into it.
  auto b = detail::BrushOf(brush, &st);
  return BitBlt(d, dstX, dstY, width, height, src ? &s : nullptr, srcX, srcY, rop, b ? &*b : nullptr, st) ? TRUE
                                                                                                          : FALSE;
}

// Works in two directions. With no physColor, color is a physical colour and its logical colour is
// returned. Otherwise color is logical: its physical form is stored and the colour the bitmap
// really shows is returned.
DWORD DMCOLORINFO(const GDIBITMAP* dev, DWORD color, LPDWORD physColor) {
  Surface s;
  if (!SurfaceOfBitmap(dev, &s)) return CLR_INVALID;
  if (!physColor) return PixelToColor(s, PhysicalToPixel(s, color));
  uint32_t v = ColorToPixel(s, color);
  *physColor = PixelToPhysical(s, v);
  return PixelToColor(s, v);
}

// Draws one shape, chosen by style. It returns 1 when the shape was handled, 0 for bad input and
// -1 for a style it does not know. The meaning of points and count depends on the style.
INT DMOUTPUT(LPGDIBITMAP dev, INT style, INT count, const POINTS* points, const DIBPEN* pen, const DIBBRUSH* brush,
             const DRAWMODE* drawMode, const void* clipArg) {
  Surface s;
  if (!SurfaceOfBitmap(dev, &s)) return 0;
  // Scanline brackets need no work on a memory bitmap, so they succeed before any object is read.
  if (style == OS_BEGINNSCAN || style == OS_ENDNSCAN) return 1;
  DrawState st = detail::StateOf(drawMode);
  auto p = detail::PenOf(pen);
  auto b = detail::BrushOf(brush, &st);
  const Pen* pp = p ? &*p : nullptr;
  const Brush* bp = b ? &*b : nullptr;
  Clip clip;
  // When the argument yields no clip, a null pointer is passed and the engine draws unclipped.
  const Clip* c = Clip::FromDdi(clipArg, &clip) ? &clip : nullptr;
  if (!points && count > 0) return 0;
  if (count < 0) return 0;

  // For these styles points is really a POLYPOLYARGS record and count is the number of polygons,
  // so they must be handled before Widen reads the array as points.
  if (style == OS_WINDPOLYPOLYGON || style == OS_ALTPOLYPOLYGON) {
    st.polyFillMode = style == OS_WINDPOLYPOLYGON ? WINDING : ALTERNATE;
    return OutputPolyPolygon(s, reinterpret_cast<const POLYPOLYARGS*>(points), count, pp, bp, st, c);
  }
  if (style == OS_POLYSCANLINE || style == OS_SCANLINES) {
    // Scanlines are filled with the brush. Without one, a solid brush of the pen's colour stands
    // in, or colour 0 when there is no pen either.
    Brush fill = bp ? *bp : Brush::Solid(pp ? pp->color : 0);
    if (style == OS_POLYSCANLINE)
      FillScanList(s, reinterpret_cast<const BYTE*>(points), count, fill, st, c);
    else
      FillScanlines(s, Widen(points, count), fill, st, c);
    return 1;
  }
  std::vector<POINT> v = Widen(points, count);
  // Shapes with a fixed number of points check it here before indexing v. An arc needs 4: two
  // corners of its box, then its start and end points.
  auto need = [&](int n) { return int(v.size()) >= n; };
  switch (style) {
    // An open line without a pen draws nothing but still reports success, since a null pen is a
    // valid choice.
    case OS_POLYLINE:
      if (pp) Polyline(s, v.data(), count, *pp, st, c);
      return 1;
    case OS_POLYBEZIER:
      if (pp) PolyBezier(s, v.data(), count, *pp, st, c);
      return 1;
    case OS_WINDPOLYGON:
    case OS_ALTPOLYGON:
      // The fill mode comes from the style and replaces whatever the state held.
      st.polyFillMode = style == OS_WINDPOLYGON ? WINDING : ALTERNATE;
      Polygon(s, v.data(), count, pp, bp, st, c);
      return 1;
    case OS_RECTANGLE:
      if (!need(2)) return 0;
      Rectangle(s, v[0].x, v[0].y, v[1].x, v[1].y, pp, bp, st, c);
      return 1;
    case OS_ELLIPSE:
    case OS_CIRCLE:
      if (!need(2)) return 0;
      Ellipse(s, v[0].x, v[0].y, v[1].x, v[1].y, pp, bp, st, c);
      return 1;
    case OS_ROUNDRECT:
      if (!need(3)) return 0;
      RoundRect(s, v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, pp, bp, st, c);
      return 1;
    case OS_ARC:
      if (!need(4)) return 0;
      if (pp) Arc(s, v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, v[3].x, v[3].y, *pp, st, c);
      return 1;
    case OS_PIE:
      if (!need(4)) return 0;
      Pie(s, v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, v[3].x, v[3].y, pp, bp, st, c);
      return 1;
    case OS_CHORD:
      if (!need(4)) return 0;
      Chord(s, v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, v[3].x, v[3].y, pp, bp, st, c);
      return 1;
    default:
      return -1;
  }
}

// Reads or writes one pixel. A null draw mode means read, and the physical colour is returned;
// otherwise the pixel is combined by the mode's Rop2 and 1 is returned. A point outside the bitmap
// fails either way.
DWORD DMPIXEL(LPGDIBITMAP dev, INT x, INT y, DWORD physColor, const DRAWMODE* drawMode) {
  Surface s;
  if (!SurfaceOfBitmap(dev, &s) || !s.Contains(x, y)) return kPixelFailure;
  if (!drawMode) return PixelToPhysical(s, ReadPixel(s, x, y));
  return SetPixelRop(s, x, y, PhysicalToPixel(s, physColor), detail::StateOf(drawMode)) ? 1 : kPixelFailure;
}

// Searches along a row from x for the given colour, which is turned into the bitmap's own pixel
// value first. A bitmap that cannot be read gives -1.
INT DMSCANLR(const GDIBITMAP* dev, INT x, INT y, DWORD physColor, INT style) {
  Surface s;
  if (!SurfaceOfBitmap(dev, &s)) return -1;
  return ScanLR(s, x, y, PhysicalToPixel(s, physColor), style);
}

INT DMSTRETCHBLT(LPGDIBITMAP dst, INT dstX, INT dstY, INT dstW, INT dstH, const GDIBITMAP* src, INT srcX, INT srcY,
                 INT srcW, INT srcH, DWORD rop, const DIBBRUSH* brush, const DRAWMODE* drawMode, const void* clipArg) {
  Surface d, s;
  if (!SurfaceOfBitmap(dst, &d)) return 0;
  if (src && !SourceOf(src, &s)) return 0;
  DrawState st = detail::StateOf(drawMode);
  auto b = detail::BrushOf(brush, &st);
  Clip clip;
  // Unlike DMBITBLT, this entry takes a clip argument and passes it to the engine.
  const Clip* c = Clip::FromDdi(clipArg, &clip) ? &clip : nullptr;
  return StretchBlt(d, dstX, dstY, dstW, dstH, src ? &s : nullptr, srcX, srcY, srcW, srcH, rop, b ? &*b : nullptr,
                    st, c)
             ? 1
             : 0;
}

// Moves pixels between a DIB and the bitmap: into the DIB when get is nonzero, else out of it. In
// a bottom-up image of 100 rows, srcY 10 and srcH 20 name the rows that start 70 below the top.
INT DMSTRETCHDIBITS(LPGDIBITMAP dst, INT get, INT dstX, INT dstY, INT dstW, INT dstH, INT srcX, INT srcY, INT srcW,
                    INT srcH, LPVOID bits, LPBITMAPINFO info, const void* conversion, DWORD rop,
                    const DIBBRUSH* brush, const DRAWMODE* drawMode, const void* clipArg) {
  Surface d;
  DibImage dib;
  // The interface carries no buffer size, so SIZE_MAX is passed. Open then takes run-length data
  // just when its header states a size, and not at all for a get, which must write to the DIB.
  if (!SurfaceOfBitmap(dst, &d) || !dib.Open(info, bits, SIZE_MAX, get != 0)) return 0;
  Surface& image = dib.surface();
  // DIB rows count from the image's first row in memory: the bottom row of
  // a bottom-up image.
  int topY = dib.bottomUp() ? image.height - srcY - srcH : srcY;
  DrawState st = detail::StateOf(drawMode);
  Clip clip;
  const Clip* c = Clip::FromDdi(clipArg, &clip) ? &clip : nullptr;
  bool ok;
  if (get) {
    // Reading back is a plain copy: the caller's raster operation, brush and clip are not used,
    // and the DIB is the target of the stretch.
    st.stretchMode = COLORONCOLOR;
    ok = StretchBlt(image, srcX, topY, srcW, srcH, &d, dstX, dstY, dstW, dstH, SRCCOPY, nullptr, st);
  } else {
    auto b = detail::BrushOf(brush, &st);
    ok = StretchBlt(d, dstX, dstY, dstW, dstH, &image, srcX, topY, srcW, srcH, rop, b ? &*b : nullptr, st, c);
  }
  // The result counts rows of the DIB, not of the bitmap, so stretching 20 rows to 40 returns 20.
  return ok ? std::abs(srcH) : 0;
}

}  // extern "C"
