// Lines and areas: logical coordinates mapped to device pixels, then drawn
// by the device, or added to the open path.
#include <algorithm>

#include "dc.h"

using namespace mfp::gdi::host;

namespace {

RECT OrderedBox(const DcState& s, int left, int top, int right, int bottom) {
  // A flipped axis reverses the corners, so they are sorted after mapping. With y scaled by -1,
  // top 0 and bottom 100 become 0 and -100, and the box runs from -100 to 0.
  POINT a = ToDevice(s, left, top), b = ToDevice(s, right, bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

BOOL DrawShape(HDC hdc, ShapeKind kind, int l, int t, int r, int b, POINT p1, POINT p2) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    ShapeArgs shape{kind, OrderedBox(dc.state, l, t, r, b), {}, {}};
    if (kind == ShapeKind::kRoundRect) {
      // For a rounded rectangle `p1` holds the width and height of the corner ellipse, so its
      // parts are converted one by one as lengths rather than as a position.
      shape.a = POINT{ToDeviceX(dc.state, p1.x), ToDeviceY(dc.state, p1.y)};
    } else if (kind != ShapeKind::kRectangle && kind != ShapeKind::kEllipse) {
      POINT s = ToDevice(dc.state, p1.x, p1.y), e = ToDevice(dc.state, p2.x, p2.y);
      // The devices draw counterclockwise: a clockwise arc runs back from its end.
      bool clockwise = dc.state.arcDirection == AD_CLOCKWISE;
      // Swapping the ends gives the same curve: clockwise from start to end covers what
      // counterclockwise from end to start does.
      shape.a = clockwise ? e : s;
      shape.b = clockwise ? s : e;
    }
    if (InPath(dc)) {
      // An arc stays an open figure in the path, while the other shapes are closed.
      PathAddFigure(dc, ShapeOutline(shape), kind != ShapeKind::kArc);
      return TRUE;
    }
    return dc.device->Shape(dc, shape) ? TRUE : FALSE;
  });
}

// The minimum depends on the caller: 2 points for a polyline, 1 when it continues from the current
// position, 4 or 3 for Bézier curves.
bool ValidPoints(const POINT* points, long count, long minimum) { return points && count >= minimum; }

}  // namespace

extern "C" {

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (old) *old = dc.state.position;
    // The position is kept in logical units, so a change of mapping before the next LineTo also
    // moves the point where that line starts.
    dc.state.position = POINT{x, y};
    // Inside a path a move begins a new open figure with this one point, which later lines extend.
    if (InPath(dc)) PathAddFigure(dc, {ToDevice(dc.state, x, y)}, false);
    return TRUE;
  });
}

BOOL LineTo(HDC hdc, int x, int y) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    // The start must be mapped before the position is overwritten two lines below.
    POINT from = ToDevice(dc.state, dc.state.position.x, dc.state.position.y);
    POINT to = ToDevice(dc.state, x, y);
    // The position moves before anything is drawn, so it has changed even if the device then
    // reports failure.
    dc.state.position = POINT{x, y};
    if (InPath(dc)) {
      PathAppend(dc, from, {to});
      return TRUE;
    }
    return dc.device->Polyline(dc, {from, to}) ? TRUE : FALSE;
  });
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) { return pos ? (*pos = dc.state.position, TRUE) : FALSE; });
}

// The current position is neither used nor moved here, unlike in PolylineTo.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!ValidPoints(points, count, 2)) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    auto p = ToDevice(dc.state, points, size_t(count));
    if (InPath(dc)) {
      PathAddFigure(dc, p, false);
      return TRUE;
    }
    return dc.device->Polyline(dc, p) ? TRUE : FALSE;
  });
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  if (!ValidPoints(points, long(count), 1)) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    POINT from = ToDevice(dc.state, dc.state.position.x, dc.state.position.y);
    auto p = ToDevice(dc.state, points, count);
    // The last point becomes the position in logical units, taken from the caller's array and not
    // from the mapped copy. `from` has already been computed from the old one.
    dc.state.position = points[count - 1];
    if (InPath(dc)) {
      PathAppend(dc, from, p);
      return TRUE;
    }
    // The device draws a self-contained list, so the starting point goes in front. The path branch
    // above passes it separately instead.
    p.insert(p.begin(), from);
    return dc.device->Polyline(dc, p) ? TRUE : FALSE;
  });
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
  // One starting point and three more for each curve make 4, 7, 10 and so on valid; 6 fails
  // because 5 is not a multiple of 3.
  if (!ValidPoints(points, long(count), 4) || (count - 1) % 3) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    auto p = ToDevice(dc.state, points, count);
    if (InPath(dc)) {
      // Curves enter the path as straight segments. They are flattened after mapping, so the
      // segments suit device pixels.
      PathAddFigure(dc, mfp::gdi::FlattenBezier(p.data(), int(p.size())), false);
      return TRUE;
    }
    return dc.device->PolyBezier(dc, p) ? TRUE : FALSE;
  });
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
  // The current position supplies the first point, so the array holds three points for each curve:
  // 3, 6, 9.
  if (!ValidPoints(points, long(count), 3) || count % 3) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    auto p = ToDevice(dc.state, points, count);
    POINT from = ToDevice(dc.state, dc.state.position.x, dc.state.position.y);
    p.insert(p.begin(), from);
    dc.state.position = points[count - 1];
    if (InPath(dc)) {
      auto flat = mfp::gdi::FlattenBezier(p.data(), int(p.size()));
      // The first flattened point is the starting position, which PathAppend already receives as
      // `from`, so it is dropped here.
      PathAppend(dc, from, std::vector<POINT>(flat.begin() + 1, flat.end()));
      return TRUE;
    }
    return dc.device->PolyBezier(dc, p) ? TRUE : FALSE;
  });
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!ValidPoints(points, count, 2)) return FALSE;
  // A single polygon is the case of one count, so closing, path handling and limits are shared
  // with PolyPolygon.
  return PolyPolygon(hdc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  if (!points || !counts || polygons <= 0) return FALSE;
  long total = 0;
  for (int i = 0; i < polygons; ++i) {
    // A polygon needs at least two points. The caps, 1,048,576 points for one and 16,777,216
    // together, are tested inside the loop, so the sum cannot overflow even a 32-bit long.
    if (counts[i] < 2 || counts[i] > 0x100000) return FALSE;
    total += counts[i];
    if (total > 0x1000000) return FALSE;
  }
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    auto p = ToDevice(dc.state, points, size_t(total));
    std::vector<int> c(counts, counts + polygons);
    if (InPath(dc)) {
      size_t at = 0;
      for (int n : c) {
        // The points lie one polygon after another: counts of 3 and 4 take points 0 to 2 and then
        // 3 to 6, each run becoming a closed figure.
        PathAddFigure(dc, std::vector<POINT>(p.begin() + long(at), p.begin() + long(at + size_t(n))), true);
        at += size_t(n);
      }
      return TRUE;
    }
    return dc.device->PolyPolygon(dc, p, c, true, true) ? TRUE : FALSE;
  });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return DrawShape(hdc, ShapeKind::kRectangle, left, top, right, bottom, {}, {});
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  // The corner size travels in the first point argument, which DrawShape reads as lengths for this
  // kind.
  return DrawShape(hdc, ShapeKind::kRoundRect, left, top, right, bottom, POINT{width, height}, {});
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return DrawShape(hdc, ShapeKind::kEllipse, left, top, right, bottom, {}, {});
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  // The two points need not lie on the curve: they mark the directions from the centre in which
  // the arc starts and ends.
  return DrawShape(hdc, ShapeKind::kArc, left, top, right, bottom, POINT{xs, ys}, POINT{xe, ye});
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawShape(hdc, ShapeKind::kChord, left, top, right, bottom, POINT{xs, ys}, POINT{xe, ye});
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawShape(hdc, ShapeKind::kPie, left, top, right, bottom, POINT{xs, ys}, POINT{xe, ye});
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) {
    // The brush comes from the argument, so the one selected into the device context is not
    // touched. A handle that is not a brush gives 0.
    auto b = LookupAs<BrushObj>(brush, ObjKind::kBrush);
    if (!b) return 0;
    RECT r = OrderedBox(dc.state, rect->left, rect->top, rect->right, rect->bottom);
    // The fill goes straight to the device even while a path is open, so it adds nothing to the
    // path.
    return dc.device->PatBlt(dc, r, PATCOPY, b.get()) ? 1 : 0;
  });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) {
    auto b = LookupAs<BrushObj>(brush, ObjKind::kBrush);
    if (!b) return 0;
    const RECT& r = *rect;
    // An empty or reversed rectangle has no border to draw and counts as success.
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    // Four sides one logical unit wide.
    const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top, r.left + 1, r.bottom},
                           {r.right - 1, r.top, r.right, r.bottom}};
    // For a rectangle from (0, 0) to (10, 5) the sides are rows 0 and 4 and columns 0 and 9. They
    // are mapped one at a time, so the border's thickness follows the scale.
    for (const RECT& side : sides) {
      RECT d = OrderedBox(dc.state, side.left, side.top, side.right, side.bottom);
      // The first side that fails ends the call with 0, and sides painted before it stay.
      if (!dc.device->PatBlt(dc, d, PATCOPY, b.get())) return 0;
    }
    return 1;
  });
}

}  // extern "C"
