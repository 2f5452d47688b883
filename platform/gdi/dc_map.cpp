// Logical coordinates to device pixels and back, mapping modes, and the
// engine's forms of a device context's attributes and objects.
#include <cstdlib>
#include <cstring>

#include "dc.h"

namespace mfp::gdi::host {
namespace {

// a * b / c rounded half away from zero, in 64 bits.
LONG MulDivRound(long long a, long long b, long long c) {
  // A zero extent maps everything to 0 instead of dividing by zero.
  if (c == 0) return 0;
  long long n = a * b;
  bool negative = (n < 0) != (c < 0);
  // Adding half the divisor to the magnitude rounds halves away from zero, with everything doubled
  // to stay in integers: 5 / 2 gives (10 + 2) / 4 = 3, and -5 / 2 gives -3.
  long long q = (std::llabs(n) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
  q = negative ? -q : q;
  // Saturates evenly on both sides. The most negative LONG never results, so the labs calls on
  // this value below cannot overflow.
  if (q > 0x7FFFFFFF) q = 0x7FFFFFFF;
  if (q < -0x7FFFFFFF) q = -0x7FFFFFFF;
  return LONG(q);
}

SIZE ExtOf(POINTS p) { return SIZE{p.x, p.y}; }

}  // namespace

// Moves to the window origin, scales by viewport over window extent, then adds the viewport
// origin. With extents 96 over 254 and both origins 0, x = 100 becomes 38. The subtraction is done
// in 64 bits.
POINT ToDevice(const DcState& s, LONG x, LONG y) {
  return POINT{MulDivRound(int64_t(x) - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x,
               MulDivRound(int64_t(y) - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y};
}

// The inverse, with the extents swapped. Rounding means a round trip need not return the same
// point: 38 in the example above comes back as 101, not 100.
POINT ToLogical(const DcState& s, LONG x, LONG y) {
  return POINT{MulDivRound(int64_t(x) - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
               MulDivRound(int64_t(y) - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

std::vector<POINT> ToDevice(const DcState& s, const POINT* points, size_t count) {
  std::vector<POINT> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = ToDevice(s, points[i].x, points[i].y);
  return out;
}

// Lengths ignore the origins, and the absolute value drops the sign that a flipped axis would give
// them.
LONG ToDeviceX(const DcState& s, LONG length) {
  return std::labs(MulDivRound(length, s.viewportExt.cx, s.windowExt.cx));
}
LONG ToDeviceY(const DcState& s, LONG length) {
  return std::labs(MulDivRound(length, s.viewportExt.cy, s.windowExt.cy));
}
LONG ToLogicalX(const DcState& s, LONG length) {
  return std::labs(MulDivRound(length, s.windowExt.cx, s.viewportExt.cx));
}
LONG ToLogicalY(const DcState& s, LONG length) {
  return std::labs(MulDivRound(length, s.windowExt.cy, s.viewportExt.cy));
}

// Changes the mode and, where the mode calls for it, the extents; both origins are kept.
void ApplyMapMode(DcState& s, int mode, const GDIINFO& caps) {
  s.mapMode = mode;
  auto fixed = [&](POINTS window, POINTS viewport) {
    s.windowExt = ExtOf(window);
    s.viewportExt = ExtOf(viewport);
    // One zero in the capability block would make a scale useless, so all extents fall back to one
    // unit per pixel.
    if (!s.windowExt.cx || !s.windowExt.cy || !s.viewportExt.cx || !s.viewportExt.cy)
      s.windowExt = s.viewportExt = SIZE{1, 1};
  };
  switch (mode) {
    case MM_TEXT: s.windowExt = s.viewportExt = SIZE{1, 1}; break;
    case MM_LOMETRIC: fixed(caps.dpMLoWin, caps.dpMLoVpt); break;
    case MM_HIMETRIC: fixed(caps.dpMHiWin, caps.dpMHiVpt); break;
    case MM_LOENGLISH: fixed(caps.dpELoWin, caps.dpELoVpt); break;
    case MM_HIENGLISH: fixed(caps.dpEHiWin, caps.dpEHiVpt); break;
    case MM_TWIPS: fixed(caps.dpTwpWin, caps.dpTwpVpt); break;
    case MM_ISOTROPIC: FixIsotropic(s); break;
    default: break;  // MM_ANISOTROPIC keeps the extents it finds
  }
}

// Shrinks one viewport extent until both axes have the same scale. A window of 100 by 100 on a
// viewport of 200 by 100 leaves the viewport at 100 by 100.
void FixIsotropic(DcState& s) {
  long long wx = std::llabs(s.windowExt.cx), wy = std::llabs(s.windowExt.cy);
  long long vx = std::llabs(s.viewportExt.cx), vy = std::llabs(s.viewportExt.cy);
  // With a zero extent there is no scale to compare, so nothing changes.
  if (!wx || !wy || !vx || !vy) return;
  // One logical unit is as long along y as along x: the larger scale shrinks.
  if (vx * wy < vy * wx) {
    LONG v = MulDivRound(vx, wy, wx);
    // The magnitude is replaced but the sign kept, so an axis that runs upwards still does.
    s.viewportExt.cy = s.viewportExt.cy < 0 ? -v : v;
  } else if (vy * wx < vx * wy) {
    LONG v = MulDivRound(vy, wx, wy);
    s.viewportExt.cx = s.viewportExt.cx < 0 ? -v : v;
  }
}

Pen EnginePen(const DcState& s) {
  Pen pen;
  // With no pen selected the engine's default Pen is returned.
  if (!s.pen) return pen;
  pen.style = int(s.pen->pen.lopnStyle & PS_STYLE_MASK);
  // Pen width follows the x scale alone. Zero or negative widths become 0, and a thin positive one
  // can round to 0 as well.
  pen.width = s.pen->pen.lopnWidth.x > 0 ? int(ToDeviceX(s, s.pen->pen.lopnWidth.x)) : 0;
  pen.color = s.pen->pen.lopnColor;
  return pen;
}

Brush EngineBrush(const BrushObj& b) {
  switch (b.style) {
    case BS_SOLID: return Brush::Solid(b.color);
    case BS_HATCHED: return Brush::Hatched(b.hatch, b.color);
    case BS_PATTERN:
      if (b.pattern) return Brush::Pattern(b.pattern);
      break;
    default: break;
  }
  // Reached for a pattern brush without its bitmap and for styles not handled above; fills with it
  // draw nothing.
  Brush hollow;
  hollow.style = BS_HOLLOW;
  return hollow;
}

DrawState EngineState(const DcState& s) {
  DrawState st;
  st.rop2 = s.rop2;
  st.bkMode = s.bkMode;
  st.bkColor = s.bkColor;
  st.textColor = s.textColor;
  st.stretchMode = s.stretchMode;
  st.polyFillMode = s.polyFillMode;
  st.arcDirection = AD_COUNTERCLOCKWISE;  // arcs reach the devices counterclockwise
  st.brushOrg = s.brushOrg;
  st.charExtra = int(ToDeviceX(s, s.charExtra));
  // Splits the extra pixels evenly over the breaks and keeps the remainder: 7 over 3 breaks gives
  // 2 each and 1 left over. The test also prevents a division by zero.
  if (s.breakCount > 0) {
    st.breakCount = s.breakCount;
    st.breakExtra = s.breakExtra / s.breakCount;
    st.breakRem = s.breakExtra % s.breakCount;
    st.breakErr = s.breakErr;
  }
  return st;
}

LOGFONT DeviceFont(const DcState& s) {
  LOGFONT lf{};
  if (s.font) lf = s.font->font;
  LONG h = ToDeviceY(s, std::labs(lf.lfHeight));
  // ToDeviceY returns a magnitude, so the sign is put back: a negative lfHeight asks for a
  // character height, a positive one for a cell height.
  lf.lfHeight = lf.lfHeight < 0 ? -h : h;
  lf.lfWidth = ToDeviceX(s, lf.lfWidth);
  return lf;
}

RECT DeviceBounds(const DcObj& dc) {
  // A selected bitmap sets the bounds; otherwise the resolution in the capability block does.
  if (dc.state.bitmap)
    return RECT{0, 0, dc.state.bitmap->surface.width, dc.state.bitmap->surface.height};
  return RECT{0, 0, dc.caps.dpHorzRes, dc.caps.dpVertRes};
}

Region EffectiveClip(const DcObj& dc) {
  Region all(DeviceBounds(dc));
  // A null clip means the whole device. A set one is cut to the bounds, so the result does not
  // reach outside the surface.
  return dc.state.clip ? dc.state.clip->Intersect(all) : all;
}

}  // namespace mfp::gdi::host
