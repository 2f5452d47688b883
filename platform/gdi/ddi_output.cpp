// Lines and areas on a printer: OUTPUT with the style each shape has, and
// where the device lacks the capability or answers -1, the shape's pixels
// sent as scanlines (polygon outlines first as polylines).
#include <algorithm>
#include <optional>

#include "ddi_paint.h"
#include "raster.h"

namespace mfp::gdi::host {
namespace {

// A thin solid pen needs only LC_POLYLINE; wide, styled or wide styled pens need their own bit as
// well.
bool CanPolyline(const GDIINFO& info, const Paint& p) {
  return (info.dpLines & LC_POLYLINE) && PenWithin(info.dpLines, p, LC_WIDE, LC_STYLED, LC_WIDESTYLED);
}

// A polyline as OUTPUT gives it, or its pixels as scanlines.
bool Stroke(PrinterDevice& dev, const Paint& p, const std::vector<POINT>& points, const Region& clip) {
  ClipArg arg(clip);
  if (CanPolyline(dev.info(), p)) {
    auto pts = ShortPoints(points);
    DRAWMODE dm = p.dm;
    int a = dev.fn().output(dev.pdev(), OS_POLYLINE, int(pts.size()), pts.data(), Raw(p.pen), nullptr, &dm, arg.get());
    // -1 means the driver declines and the scanlines take over. Any other answer is final, and
    // zero or less is reported as failure without a second attempt.
    if (a != -1) return a > 0;
  }
  // The margin of pen width plus 2 makes room for a wide pen's pixels outside the points
  // themselves. The drawing callback shifts the points into the strip being rasterised.
  PixelClasses c = Classify(BoundsOf(points, p.enginePen.width + 2), clip, p,
                            [&](Surface& s, int dx, int dy, const Pen* pen, const Brush*, const DrawState& st,
                                const Clip* cl) {
                              if (!pen) return;
                              auto q = Shifted(points, dx, dy);
                              gdi::Polyline(s, q.data(), int(q.size()), *pen, st, cl);
                            });
  return SendOutline(dev, c, p, arg);
}

// Appends the first point unless the last already equals it: a triangle given as 3 points becomes
// 4, while one that is already closed stays as it is. An empty list stays empty.
std::vector<POINT> Closed(std::vector<POINT> points) {
  if (!points.empty() && (points.back().x != points.front().x || points.back().y != points.front().y))
    points.push_back(points.front());
  return points;
}

int ShapeStyle(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::kRectangle: return OS_RECTANGLE;
    case ShapeKind::kEllipse: return OS_ELLIPSE;
    case ShapeKind::kRoundRect: return OS_ROUNDRECT;
    case ShapeKind::kArc: return OS_ARC;
    case ShapeKind::kChord: return OS_CHORD;
    case ShapeKind::kPie: return OS_PIE;
  }
  return 0;
}

// Rectangles are judged by the polygon capabilities, the other shapes by the curve capabilities.
// The interiors bit matters only when a brush fills, so a hollow shape can still go directly to a
// device that cannot fill.
bool CanShape(const GDIINFO& info, const Paint& p, ShapeKind kind) {
  WORD need = 0;
  switch (kind) {
    case ShapeKind::kRectangle: return (info.dpPolygonals & PC_RECTANGLE) && PenWithin(info.dpPolygonals, p, PC_WIDE, PC_STYLED, PC_WIDESTYLED) &&
                                       (!p.brushFills || (info.dpPolygonals & PC_INTERIORS));
    case ShapeKind::kEllipse:
    case ShapeKind::kArc: need = CC_ELLIPSES; break;
    case ShapeKind::kRoundRect: need = CC_ROUNDRECT; break;
    case ShapeKind::kChord: need = CC_CHORD; break;
    case ShapeKind::kPie: need = CC_PIE; break;
  }
  return (info.dpCurves & need) && PenWithin(info.dpCurves, p, CC_WIDE, CC_STYLED, CC_WIDESTYLED) &&
         (!p.brushFills || (info.dpCurves & CC_INTERIORS));
}

void DrawShapeWithEngine(Surface& s, const ShapeArgs& a, int dx, int dy, const Pen* pen, const Brush* brush,
                         const DrawState& st, const Clip* clip) {
  LONG l = a.box.left + dx, t = a.box.top + dy, r = a.box.right + dx, b = a.box.bottom + dy;
  // These are the start and end points of arcs, chords and pies, so they move with the strip. For
  // a round rectangle the same field holds the corner size, which is why that case passes it
  // unshifted.
  LONG xs = a.a.x + dx, ys = a.a.y + dy, xe = a.b.x + dx, ye = a.b.y + dy;
  switch (a.kind) {
    case ShapeKind::kRectangle: gdi::Rectangle(s, l, t, r, b, pen, brush, st, clip); break;
    case ShapeKind::kEllipse: gdi::Ellipse(s, l, t, r, b, pen, brush, st, clip); break;
    case ShapeKind::kRoundRect: gdi::RoundRect(s, l, t, r, b, a.a.x, a.a.y, pen, brush, st, clip); break;
    case ShapeKind::kArc:
      // An arc has no interior, so without a pen there is nothing to draw.
      if (pen) gdi::Arc(s, l, t, r, b, xs, ys, xe, ye, *pen, st, clip);
      break;
    case ShapeKind::kChord: gdi::Chord(s, l, t, r, b, xs, ys, xe, ye, pen, brush, st, clip); break;
    case ShapeKind::kPie: gdi::Pie(s, l, t, r, b, xs, ys, xe, ye, pen, brush, st, clip); break;
  }
}

// A shape the driver declined: its fill and outline as scanlines.
bool Simulate(PrinterDevice& dev, const Paint& p, const ShapeArgs& shape, const Region& clip) {
  ClipArg arg(clip);
  int margin = p.enginePen.width + 2;
  RECT box{shape.box.left - margin, shape.box.top - margin, shape.box.right + margin, shape.box.bottom + margin};
  PixelClasses c = Classify(box, clip, p,
                            [&](Surface& s, int dx, int dy, const Pen* pen, const Brush* brush, const DrawState& st,
                                const Clip* cl) { DrawShapeWithEngine(s, shape, dx, dy, pen, brush, st, cl); });
  // The fill goes first so that the outline lands on top of it. A failed fill does not stop the
  // outline, but the result still reports it.
  bool ok = !p.brushFills || SendFill(dev, c, p, arg);
  return (!p.penDraws || SendOutline(dev, c, p, arg)) && ok;
}

}  // namespace

bool PrinterDevice::Polyline(DcObj& dc, const std::vector<POINT>& points) {
  Paint p = PreparePaint(*this, dc, true, false);
  // Nothing visible to draw counts as success, and so do fewer than two points.
  if (!p.penDraws || points.size() < 2) return true;
  // Paint and points are captured by value because Submit may keep the drawing for the page's
  // bands, after the caller's references have ended.
  return Submit(dc, [this, p, points](const Region& clip) { return Stroke(*this, p, points, clip); });
}

bool PrinterDevice::PolyBezier(DcObj& dc, const std::vector<POINT>& points) {
  Paint p = PreparePaint(*this, dc, true, false);
  if (!p.penDraws || points.size() < 4) return true;
  return Submit(dc, [this, p, points](const Region& clip) {
    ClipArg arg(clip);
    auto pts = ShortPoints(points);
    DRAWMODE dm = p.dm;
    // The curve is offered without consulting a capability bit, so the driver's -1 is what leads
    // to flattening it into a polyline.
    int a = fn().output(pdev(), OS_POLYBEZIER, int(pts.size()), pts.data(), Raw(p.pen), nullptr, &dm, arg.get());
    if (a != -1) return a > 0;
    return Stroke(*this, p, FlattenBezier(points.data(), int(points.size())), clip);
  });
}

bool PrinterDevice::PolyPolygon(DcObj& dc, const std::vector<POINT>& points, const std::vector<int>& counts,
                                bool usePen, bool useBrush) {
  return Polygons(dc, points, counts, usePen, useBrush, nullptr);
}

// Decides once whether the driver can take the polygons directly, then submits a drawing that
// tries OUTPUT and falls back when that is ruled out or answers -1. With an original shape, the
// fallback rasterises that shape instead of the polygon.
bool PrinterDevice::Polygons(DcObj& dc, const std::vector<POINT>& points, const std::vector<int>& counts,
                             bool usePen, bool useBrush, const ShapeArgs* original) {
  Paint p = PreparePaint(*this, dc, usePen, useBrush);
  if (!p.penDraws && !p.brushFills) return true;
  // The driver gets each polygon closed.
  std::vector<std::vector<POINT>> polygons;
  size_t at = 0;
  for (int n : counts) {
    // Cuts the flat point list by the counts: {3, 4} takes points 0 to 2, then 3 to 6. The counts
    // must not add up to more than the points given.
    polygons.push_back(Closed(std::vector<POINT>(points.begin() + long(at), points.begin() + long(at + size_t(n)))));
    at += size_t(n);
  }
  WORD caps = info_.dpPolygonals;
  // Direct output needs every condition at once: polygons at all, the winding rule if it is used,
  // several polygons if there are several, the pen's kind, and interiors when a brush fills.
  bool direct = (caps & PC_POLYGON) && (p.fillMode == ALTERNATE || (caps & PC_WINDPOLYGON)) &&
                (polygons.size() == 1 || (caps & PC_POLYPOLYGON)) &&
                PenWithin(caps, p, PC_WIDE, PC_STYLED, PC_WIDESTYLED) && (!p.brushFills || (caps & PC_INTERIORS));
  std::optional<ShapeArgs> shape;
  // Copied, because the pointer refers to the caller's shape and the submitted drawing may outlive
  // it.
  if (original) shape = *original;
  return Submit(dc, [this, p, polygons, direct, shape](const Region& clip) {
    ClipArg arg(clip);
    DRAWMODE dm = p.dm;
    if (direct) {
      int a;
      if (polygons.size() == 1) {
        auto pts = ShortPoints(polygons[0]);
        int style = p.fillMode == WINDING ? OS_WINDPOLYGON : OS_ALTPOLYGON;
        a = fn().output(pdev(), style, int(pts.size()), pts.data(), Raw(p.pen), Raw(p.brush), &dm, arg.get());
      } else {
        std::vector<POINT> all;
        std::vector<DWORD> sizes;
        for (const auto& poly : polygons) {
          all.insert(all.end(), poly.begin(), poly.end());
          // The sizes include the closing points: two open triangles become 8 points with sizes
          // {4, 4}.
          sizes.push_back(DWORD(poly.size()));
        }
        auto pts = ShortPoints(all);
        POLYPOLYARGS args{sizes.data(), pts.data()};
        int style = p.fillMode == WINDING ? OS_WINDPOLYPOLYGON : OS_ALTPOLYPOLYGON;
        // For several polygons the count argument is the number of polygons, not of points, and
        // the point argument carries the address of the argument block. That block points into
        // local vectors, which live until the call returns.
        a = fn().output(pdev(), style, int(polygons.size()), reinterpret_cast<const POINTS*>(&args), Raw(p.pen),
                        Raw(p.brush), &dm, arg.get());
      }
      if (a != -1) return a > 0;
    }
    if (shape) return Simulate(*this, p, *shape, clip);
    // GDI fills the polygons as scanlines and frames them as polylines.
    std::vector<POINT> all;
    std::vector<int> sizes;
    for (const auto& poly : polygons) {
      all.insert(all.end(), poly.begin(), poly.end());
      sizes.push_back(int(poly.size()));
    }
    PixelClasses c = Classify(BoundsOf(all, p.enginePen.width + 2), clip, p,
                              [&](Surface& s, int dx, int dy, const Pen* pen, const Brush* brush, const DrawState& st,
                                  const Clip* cl) {
                                auto q = Shifted(all, dx, dy);
                                gdi::PolyPolygon(s, q.data(), sizes.data(), int(sizes.size()), pen, brush, st, cl);
                              });
    // Filled before framing, so the frame covers the edge of the fill.
    bool ok = !p.brushFills || SendFill(*this, c, p, arg);
    if (!p.penDraws) return ok;
    if (CanPolyline(info_, p)) {
      bool framed = true;
      for (const auto& poly : polygons) {
        auto pts = ShortPoints(poly);
        DRAWMODE m = p.dm;
        int a = fn().output(pdev(), OS_POLYLINE, int(pts.size()), pts.data(), Raw(p.pen), nullptr, &m, arg.get());
        // One declined polygon ends the loop, and the outline of the whole set then goes out as
        // scanlines.
        if (a == -1) {
          framed = false;
          break;
        }
        // A failed frame is remembered, but the remaining polygons are still drawn.
        ok = a > 0 && ok;
      }
      if (framed) return ok;
    }
    return SendOutline(*this, c, p, arg) && ok;
  });
}

bool PrinterDevice::Shape(DcObj& dc, const ShapeArgs& shape) {
  // An arc is prepared without a brush, so CanShape does not ask for interiors and no fill is
  // sent.
  Paint p = PreparePaint(*this, dc, true, shape.kind != ShapeKind::kArc);
  if (!p.penDraws && !p.brushFills) return true;
  const RECT& b = shape.box;
  if (shape.kind == ShapeKind::kRectangle && !(info_.dpPolygonals & PC_RECTANGLE) && (info_.dpPolygonals & PC_POLYGON)) {
    // A device without rectangles gets the polygon through the same pixels.
    std::vector<POINT> corners{{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}};
    return Polygons(dc, corners, {4}, true, true, &shape);
  }
  bool direct = CanShape(info_, p, shape.kind);
  return Submit(dc, [this, p, shape, direct](const Region& clip) {
    ClipArg arg(clip);
    if (direct) {
      const RECT& r = shape.box;
      // OUTPUT gets the two box corners first. A round rectangle adds its corner size as a third
      // point; arcs, chords and pies add start and end for four; rectangles and ellipses stay at
      // two.
      std::vector<POINT> pts{{r.left, r.top}, {r.right, r.bottom}};
      if (shape.kind == ShapeKind::kRoundRect) pts.push_back(shape.a);
      if (shape.kind == ShapeKind::kArc || shape.kind == ShapeKind::kChord || shape.kind == ShapeKind::kPie) {
        pts.push_back(shape.a);
        pts.push_back(shape.b);
      }
      auto sp = ShortPoints(pts);
      DRAWMODE dm = p.dm;
      int a = fn().output(pdev(), ShapeStyle(shape.kind), int(sp.size()), sp.data(), Raw(p.pen), Raw(p.brush), &dm,
                          arg.get());
      if (a != -1) return a > 0;
    }
    return Simulate(*this, p, shape, clip);
  });
}

}  // namespace mfp::gdi::host
