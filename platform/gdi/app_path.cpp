// Paths: figures collected while a path is open, then stroked or filled
// through the device's lines and polygons. Curves become points here.
#include <algorithm>
#include <cmath>

#include "dc.h"

using namespace mfp::gdi::host;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Points of the ellipse through the centres of the box's outermost pixels,
// from angle `start` over `sweep` (radians, counterclockwise on the page).
void AddEllipseArc(std::vector<POINT>& out, const RECT& box, double start, double sweep) {
  double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  double rx = std::max(0.0, (box.right - 1 - box.left) / 2.0), ry = std::max(0.0, (box.bottom - 1 - box.top) / 2.0);
  int steps = std::clamp(int(std::ceil(std::fabs(sweep) * (rx + ry) / 4)), 4, 1000);
  for (int i = 0; i <= steps; ++i) {
    double t = start + sweep * i / steps;
    POINT p{LONG(std::lround(cx + rx * std::cos(t))), LONG(std::lround(cy - ry * std::sin(t)))};
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  }
}

double AngleOf(const RECT& box, POINT p) {
  double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  double rx = std::max(1.0, (box.right - 1 - box.left) / 2.0), ry = std::max(1.0, (box.bottom - 1 - box.top) / 2.0);
  return std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx);
}

BOOL DrawPath(HDC hdc, bool stroke, bool fill) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (dc.path.mode != PathState::kClosed) return FALSE;
    std::vector<PathFigure> figures;
    figures.swap(dc.path.figures);
    dc.path.mode = PathState::kNone;
    bool ok = true;
    if (fill) {
      std::vector<POINT> points;
      std::vector<int> counts;
      for (const PathFigure& f : figures) {
        if (f.points.size() < 2) continue;
        points.insert(points.end(), f.points.begin(), f.points.end());
        counts.push_back(int(f.points.size()));
      }
      if (!counts.empty()) ok = dc.device->PolyPolygon(dc, points, counts, stroke, true);
      return ok ? TRUE : FALSE;
    }
    for (const PathFigure& f : figures) {
      if (f.points.size() < 2) continue;
      std::vector<POINT> line(f.points);
      if (f.closed) line.push_back(line.front());
      ok = dc.device->Polyline(dc, line) && ok;
    }
    return ok ? TRUE : FALSE;
  });
}

}  // namespace

namespace mfp::gdi::host {

bool InPath(const DcObj& dc) { return dc.path.mode == PathState::kOpen; }

void PathAppend(DcObj& dc, POINT from, const std::vector<POINT>& points) {
  auto& figures = dc.path.figures;
  bool continues = !figures.empty() && !figures.back().closed && !figures.back().points.empty() &&
                   figures.back().points.back().x == from.x && figures.back().points.back().y == from.y;
  if (!continues) figures.push_back(PathFigure{{from}, false});
  auto& f = figures.back().points;
  f.insert(f.end(), points.begin(), points.end());
}

void PathAddFigure(DcObj& dc, const std::vector<POINT>& points, bool closed) {
  auto& figures = dc.path.figures;
  // A lone point (a MoveToEx) left behind is replaced.
  if (!figures.empty() && !figures.back().closed && figures.back().points.size() == 1) figures.pop_back();
  figures.push_back(PathFigure{points, closed});
}

std::vector<POINT> ShapeOutline(const ShapeArgs& s) {
  const RECT& b = s.box;
  std::vector<POINT> out;
  switch (s.kind) {
    case ShapeKind::kRectangle:
      out = {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}};
      break;
    case ShapeKind::kEllipse: AddEllipseArc(out, b, 0, 2 * kPi); break;
    case ShapeKind::kRoundRect: {
      LONG w = std::min<LONG>(s.a.x, b.right - b.left), h = std::min<LONG>(s.a.y, b.bottom - b.top);
      AddEllipseArc(out, RECT{b.right - w, b.top, b.right, b.top + h}, 0, kPi / 2);
      AddEllipseArc(out, RECT{b.left, b.top, b.left + w, b.top + h}, kPi / 2, kPi / 2);
      AddEllipseArc(out, RECT{b.left, b.bottom - h, b.left + w, b.bottom}, kPi, kPi / 2);
      AddEllipseArc(out, RECT{b.right - w, b.bottom - h, b.right, b.bottom}, 3 * kPi / 2, kPi / 2);
      break;
    }
    case ShapeKind::kArc:
    case ShapeKind::kChord:
    case ShapeKind::kPie: {
      double a0 = AngleOf(b, s.a), a1 = AngleOf(b, s.b);
      double sweep = a1 - a0;
      while (sweep <= 1e-9) sweep += 2 * kPi;
      AddEllipseArc(out, b, a0, sweep);
      if (s.kind == ShapeKind::kPie) out.push_back(POINT{(b.left + b.right - 1) / 2, (b.top + b.bottom - 1) / 2});
      break;
    }
  }
  return out;
}

}  // namespace mfp::gdi::host

extern "C" {

BOOL BeginPath(HDC hdc) {
  return WithDc(hdc, FALSE, [](DcObj& dc) {
    dc.path = PathState();
    dc.path.mode = PathState::kOpen;
    return TRUE;
  });
}

BOOL EndPath(HDC hdc) {
  return WithDc(hdc, FALSE, [](DcObj& dc) {
    if (dc.path.mode != PathState::kOpen) return FALSE;
    dc.path.mode = PathState::kClosed;
    return TRUE;
  });
}

BOOL AbortPath(HDC hdc) {
  return WithDc(hdc, FALSE, [](DcObj& dc) {
    dc.path = PathState();
    return TRUE;
  });
}

BOOL CloseFigure(HDC hdc) {
  return WithDc(hdc, FALSE, [](DcObj& dc) {
    if (!InPath(dc) || dc.path.figures.empty()) return FALSE;
    dc.path.figures.back().closed = true;
    return TRUE;
  });
}

BOOL StrokePath(HDC hdc) { return DrawPath(hdc, true, false); }
BOOL FillPath(HDC hdc) { return DrawPath(hdc, false, true); }
BOOL StrokeAndFillPath(HDC hdc) { return DrawPath(hdc, true, true); }

}  // extern "C"
