// Rectangles, ellipses, rounded rectangles, arcs, chords and pies.
//
// A shape with a pen covers the pixels of its box less the right column and
// the bottom row; without a pen one more of each goes. A curved shape is the
// set of pixel centres inside the ellipse through the centres of its
// outermost pixels, grown by half a pixel; a one-pixel outline is the part
// of that set with a 4-neighbour outside it, and the fill is the rest, so
// no pixel is painted twice. Wide pens paint a band of their width centred
// on the outline (inside the box with PS_INSIDEFRAME). Styled pens draw
// curves solid.
#include <cmath>
#include <functional>

#include "lines.h"

namespace mfp::gdi {
namespace {

using detail::PaintRows;
using detail::PatternSource;
using detail::SpanRows;

constexpr double kPi = 3.14159265358979323846;

// A box of pixel centres, inclusive.
struct Box {
  double left, top, right, bottom;
  double cx() const { return (left + right) / 2; }
  double cy() const { return (top + bottom) / 2; }
  Box Grown(double d) const { return Box{left - d, top - d, right + d, bottom + d}; }
  // The box of the same shape drawn without a pen.
  Box Shrunk() const { return Box{left, top, right - 1, bottom - 1}; }
  bool Empty() const { return right < left || bottom < top; }
};

using Inside = std::function<bool(double x, double y)>;

bool InEllipse(const Box& b, double x, double y) {
  double a = (b.right - b.left) / 2 + 0.5, c = (b.bottom - b.top) / 2 + 0.5;
  if (a <= 0 || c <= 0) return false;
  double dx = (x - b.cx()) / a, dy = (y - b.cy()) / c;
  return dx * dx + dy * dy <= 1.0 + 1e-9;
}

bool InRoundRect(const Box& b, double cw, double ch, double x, double y) {
  if (x < b.left || x > b.right || y < b.top || y > b.bottom) return false;
  cw = std::min(cw, b.right - b.left + 1);
  ch = std::min(ch, b.bottom - b.top + 1);
  if (cw < 2 || ch < 2) return true;
  double hx = (cw - 1) / 2, hy = (ch - 1) / 2;
  bool left = x < b.left + hx, right = x > b.right - hx, up = y < b.top + hy, down = y > b.bottom - hy;
  if (!((left || right) && (up || down))) return true;
  // In a corner: inside that corner's ellipse.
  Box corner;
  corner.left = left ? b.left : b.right - cw + 1;
  corner.top = up ? b.top : b.bottom - ch + 1;
  corner.right = corner.left + cw - 1;
  corner.bottom = corner.top + ch - 1;
  return InEllipse(corner, x, y);
}

// The pixels of the box inside a shape, within the window.
SpanRows Region(const Box& b, const Inside& inside, const detail::Window& w) {
  SpanRows spans;
  if (b.Empty()) return spans;
  spans.Reset(w, long(std::floor(b.top)), long(std::ceil(b.bottom)));
  int left = std::max(detail::ToInt(std::floor(b.left)), w.left);
  int right = std::min(detail::ToInt(std::ceil(b.right)), w.right);
  for (int y = spans.top; y <= spans.bottom(); ++y) {
    int run = -1;
    for (int x = left; x <= right + 1; ++x) {
      bool in = x <= right && inside(x, y);
      if (in && run < 0) run = x;
      if (!in && run >= 0) {
        spans.Add(y, run, x);
        run = -1;
      }
    }
  }
  return spans;
}

bool Covers(const std::vector<std::pair<int, int>>* row, int x) {
  if (!row) return false;
  for (auto& s : *row)
    if (x >= s.first && x < s.second) return true;
  return false;
}

// The pixels of the region with a 4-neighbour outside it.
SpanRows Boundary(const SpanRows& region) {
  SpanRows out;
  out.Reset(region.top, int(region.rows.size()));
  for (size_t i = 0; i < region.rows.size(); ++i) {
    int y = region.top + int(i);
    const auto* above = region.Row(y - 1);
    const auto* below = region.Row(y + 1);
    for (auto& s : region.rows[i])
      for (int x = s.first; x < s.second; ++x)
        if (x == s.first || x == s.second - 1 || !Covers(above, x) || !Covers(below, x)) out.Add(y, x, x + 1);
  }
  return out;
}

SpanRows Intersect(const SpanRows& a, const Inside& keep) {
  SpanRows out;
  out.Reset(a.top, int(a.rows.size()));
  for (size_t i = 0; i < a.rows.size(); ++i)
    for (auto& s : a.rows[i])
      for (int x = s.first; x < s.second; ++x)
        if (keep(x, a.top + int(i))) out.Add(a.top + int(i), x, x + 1);
  return out;
}

void Union(SpanRows& into, const SpanRows& more) {
  for (size_t i = 0; i < more.rows.size(); ++i)
    for (auto& s : more.rows[i]) into.Add(more.top + int(i), s.first, s.second);
}

// Orders the box, applies the pen rules and answers the outline box (the
// centres of the pen's middle line) and the fill box for a null pen.
bool ShapeBox(int left, int top, int right, int bottom, Box* box) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return false;
  *box = Box{double(left), double(top), double(right - 1), double(bottom - 1)};
  return true;
}

bool Draws(const Pen* pen) { return pen && pen->style != PS_NULL; }

using ShapeTest = std::function<bool(const Box&, double, double)>;

SpanRows RegionOf(const Box& b, const ShapeTest& shape, const Inside& keep, const detail::Window& w) {
  return Region(b, [&](double x, double y) { return shape(b, x, y) && (!keep || keep(x, y)); }, w);
}

// Builds a shape from its inside test and paints fill and outline. fillKeep
// and frameKeep limit the fill and the curved outline (pies and chords);
// extraLines are straight edges that belong to the outline.
void DrawShape(Surface& dst, const Box& outline, const ShapeTest& shape, const Pen* pen, const Brush* brush,
               const DrawState& state, const Clip* clip, const Inside& fillKeep = nullptr,
               const Inside& frameKeep = nullptr, const SpanRows* extraLines = nullptr) {
  SpanRows fill, frame;
  detail::Window win = detail::WindowOf(dst);
  if (!Draws(pen)) {
    fill = RegionOf(outline.Shrunk(), shape, fillKeep, win);
  } else if (pen->width <= 1) {
    fill = RegionOf(outline, shape, fillKeep, win);
    frame = Boundary(RegionOf(outline, shape, nullptr, win));
    if (frameKeep) frame = Intersect(frame, frameKeep);
  } else {
    int w = pen->width;
    Box outer = pen->style == PS_INSIDEFRAME ? outline : outline.Grown(double(w / 2));
    Box inner = outer.Grown(-double(w));
    frame = detail::Subtract(RegionOf(outer, shape, nullptr, win), RegionOf(inner, shape, nullptr, win));
    if (frameKeep) frame = Intersect(frame, frameKeep);
    fill = RegionOf(inner, shape, fillKeep, win);
  }
  if (extraLines) {
    if (frame.rows.empty()) frame.Reset(extraLines->top, int(extraLines->rows.size()));
    Union(frame, *extraLines);
  }
  if (brush) {
    SpanRows interior = frame.rows.empty() ? fill : detail::Subtract(fill, frame);
    PaintRows(dst, interior, Rop2ToRop3(state.rop2), PatternSource(brush, dst, state), clip);
  }
  if (Draws(pen)) PaintRows(dst, frame, Rop2ToRop3(state.rop2), PatternSource(ColorToPixel(dst, pen->color)), clip);
}

// Angles (0..2pi, counterclockwise on the page) of the rays of an arc, and
// the end points of the arc on the ellipse.
struct Sweep {
  double start = 0, extent = 2 * kPi;
  POINT first{0, 0}, last{0, 0};
  bool full = true;
};

double RayAngle(const Box& b, double x, double y) {
  double a = std::atan2(-(y - b.cy()), x - b.cx());
  return a < 0 ? a + 2 * kPi : a;
}

POINT OnEllipse(const Box& b, double angle) {
  double a = (b.right - b.left) / 2, c = (b.bottom - b.top) / 2;
  double ux = std::cos(angle), uy = -std::sin(angle);
  double den = std::sqrt((a > 0 ? ux * ux / (a * a) : 1e18 * ux * ux) + (c > 0 ? uy * uy / (c * c) : 1e18 * uy * uy));
  double t = den > 0 ? 1 / den : 0;
  return POINT{LONG(std::lround(b.cx() + t * ux)), LONG(std::lround(b.cy() + t * uy))};
}

Sweep MakeSweep(const Box& b, int xs, int ys, int xe, int ye, int direction) {
  Sweep s;
  double a0 = RayAngle(b, xs, ys), a1 = RayAngle(b, xe, ye);
  s.first = OnEllipse(b, a0);
  s.last = OnEllipse(b, a1);
  if (direction == AD_CLOCKWISE) std::swap(a0, a1);
  double extent = a1 - a0;
  if (extent < 0) extent += 2 * kPi;
  s.full = extent < 1e-12;
  s.start = a0;
  s.extent = s.full ? 2 * kPi : extent;
  return s;
}

Inside SectorTest(const Box& b, const Sweep& s) {
  if (s.full) return nullptr;
  return [b, s](double x, double y) {
    if (x == b.cx() && y == b.cy()) return true;
    double d = RayAngle(b, x, y) - s.start;
    if (d < 0) d += 2 * kPi;
    return d <= s.extent + 1e-9;
  };
}

SpanRows LinesOf(const Surface& dst, const POINT* points, int count, bool closed, const Pen* pen) {
  detail::Window win = detail::WindowOf(dst);
  SpanRows lines = detail::SpansFor(win, points, count, pen ? pen->width + 2 : 2);
  if (Draws(pen)) {
    detail::OutlinePixels(lines, win, points, count, closed, *pen);
    // The line steps leave out their last pixel; the end of an open edge
    // belongs to the outline.
    if (!closed && pen->width <= 1) lines.Add(points[count - 1].y, points[count - 1].x, points[count - 1].x + 1);
  }
  return lines;
}

}  // namespace

void Rectangle(Surface& dst, int left, int top, int right, int bottom, const Pen* pen, const Brush* brush,
               const DrawState& state, const Clip* clip) {
  Box b;
  if (!dst.Valid() || !ShapeBox(left, top, right, bottom, &b)) return;
  if (Draws(pen) && pen->width <= 1) {
    // One-pixel pens go round the box by line steps, so styles apply.
    POINT corners[4] = {{LONG(b.left), LONG(b.top)},
                        {LONG(b.right), LONG(b.top)},
                        {LONG(b.right), LONG(b.bottom)},
                        {LONG(b.left), LONG(b.bottom)}};
    if (brush) {
      RECT inner{LONG(b.left) + 1, LONG(b.top) + 1, LONG(b.right), LONG(b.bottom)};
      FillRect(dst, inner, *brush, state, clip);
    }
    detail::Stroke(dst, corners, 4, true, *pen, state, clip);
    return;
  }
  DrawShape(dst, b, [](const Box& box, double x, double y) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
  }, pen, brush, state, clip);
}

void Ellipse(Surface& dst, int left, int top, int right, int bottom, const Pen* pen, const Brush* brush,
             const DrawState& state, const Clip* clip) {
  Box b;
  if (!dst.Valid() || !ShapeBox(left, top, right, bottom, &b)) return;
  DrawShape(dst, b, InEllipse, pen, brush, state, clip);
}

void RoundRect(Surface& dst, int left, int top, int right, int bottom, int cornerW, int cornerH, const Pen* pen,
               const Brush* brush, const DrawState& state, const Clip* clip) {
  Box b;
  if (!dst.Valid() || !ShapeBox(left, top, right, bottom, &b)) return;
  double cw = std::fabs(double(cornerW)), ch = std::fabs(double(cornerH));
  DrawShape(dst, b, [cw, ch](const Box& box, double x, double y) { return InRoundRect(box, cw, ch, x, y); }, pen,
            brush, state, clip);
}

void Arc(Surface& dst, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, const Pen& pen,
         const DrawState& state, const Clip* clip) {
  Box b;
  if (!dst.Valid() || !ShapeBox(left, top, right, bottom, &b) || pen.style == PS_NULL) return;
  Sweep s = MakeSweep(b, xs, ys, xe, ye, state.arcDirection);
  DrawShape(dst, b, InEllipse, &pen, nullptr, state, clip, nullptr, SectorTest(b, s));
}

// The box and sweep of a chord or a pie; false when there is nothing more to
// do (nothing to draw, or equal rays, which draw the whole ellipse).
static bool PartOfEllipse(Surface& dst, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye,
                          const Pen* pen, const Brush* brush, const DrawState& state, const Clip* clip, Box* box,
                          Sweep* sweep) {
  if (!dst.Valid() || !ShapeBox(left, top, right, bottom, box)) return false;
  *sweep = MakeSweep(*box, xs, ys, xe, ye, state.arcDirection);
  if (!sweep->full) return true;
  Ellipse(dst, left, top, right, bottom, pen, brush, state, clip);
  return false;
}

void Chord(Surface& dst, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, const Pen* pen,
           const Brush* brush, const DrawState& state, const Clip* clip) {
  Box b;
  Sweep s;
  if (!PartOfEllipse(dst, left, top, right, bottom, xs, ys, xe, ye, pen, brush, state, clip, &b, &s)) return;
  // The fill is the ellipse on the side of the chord that holds the middle
  // of the arc; the outline is the arc and the chord.
  POINT middle = OnEllipse(b, s.start + s.extent / 2);
  double ax = s.first.x, ay = s.first.y, ex = s.last.x - ax, ey = s.last.y - ay;
  double side = ex * (middle.y - ay) - ey * (middle.x - ax);
  Inside keep = [=](double x, double y) {
    double c = ex * (y - ay) - ey * (x - ax);
    return side >= 0 ? c >= -1e-9 : c <= 1e-9;
  };
  POINT chord[2] = {s.last, s.first};
  SpanRows lines = LinesOf(dst, chord, 2, false, pen);
  DrawShape(dst, b, InEllipse, pen, brush, state, clip, keep, SectorTest(b, s), &lines);
}

void Pie(Surface& dst, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, const Pen* pen,
         const Brush* brush, const DrawState& state, const Clip* clip) {
  Box b;
  Sweep s;
  if (!PartOfEllipse(dst, left, top, right, bottom, xs, ys, xe, ye, pen, brush, state, clip, &b, &s)) return;
  POINT centre{LONG(std::lround(b.cx())), LONG(std::lround(b.cy()))};
  POINT radii[3] = {s.first, centre, s.last};
  SpanRows lines = LinesOf(dst, radii, 3, false, pen);
  Inside sector = SectorTest(b, s);
  DrawShape(dst, b, InEllipse, pen, brush, state, clip, sector, sector, &lines);
}

}  // namespace mfp::gdi
