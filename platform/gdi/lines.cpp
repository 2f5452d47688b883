// Lines: one-pixel pens by Bresenham steps without the last pixel (so the
// joints of a polyline are drawn once), styled one-pixel pens with their
// gaps in the background colour when the background mode is opaque, and
// wide pens as the union of round-capped strokes.
#include <cmath>
#include <cstdlib>

#include "lines.h"
#include "paint.h"

namespace mfp::gdi {
namespace {

using detail::PaintSpan;
using detail::PatternSource;
using detail::SpanRows;

// Dash patterns of the one-pixel styles, in pixels: on, off, on, off ...
struct Style {
  int count;
  int runs[6];
};
const Style kStyles[5] = {
    {0, {}},                     // solid
    {2, {18, 6}},                // PS_DASH
    {2, {3, 3}},                 // PS_DOT
    {4, {9, 6, 3, 6}},           // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}},     // PS_DASHDOTDOT
};

// The interval of x on row y (pixel centres) within distance r of the
// segment p-q; false when the row misses it.
bool CapsuleSpan(double px, double py, double qx, double qy, double r, double y, double* lo, double* hi) {
  bool any = false;
  auto take = [&](double a, double b) {
    if (a > b) return;
    if (!any) {
      *lo = a;
      *hi = b;
      any = true;
    } else {
      *lo = std::min(*lo, a);
      *hi = std::max(*hi, b);
    }
  };
  auto disk = [&](double cx, double cy) {
    double dy = y - cy;
    if (std::fabs(dy) > r) return;
    double h = std::sqrt(r * r - dy * dy);
    take(cx - h, cx + h);
  };
  disk(px, py);
  disk(qx, qy);
  double dx = qx - px, dy = qy - py, len2 = dx * dx + dy * dy;
  if (len2 > 0) {
    // 0 <= (X - p).d <= len2 and |d x (X - p)| <= r * len, both linear in x.
    double a = -1e300, b = 1e300;
    auto within = [&](double slope, double offset, double low, double high) {
      if (slope == 0) {
        if (offset < low || offset > high) a = 1, b = 0;
        return;
      }
      double u = (low - offset) / slope, v = (high - offset) / slope;
      if (u > v) std::swap(u, v);
      a = std::max(a, u);
      b = std::min(b, v);
    };
    double len = std::sqrt(len2);
    within(dx, -px * dx + (y - py) * dy, 0, len2);
    within(-dy, dx * (y - py) + dy * px, -r * len, r * len);
    take(a, b);
  }
  return any;
}

}  // namespace

namespace detail {

void StepLine(int x0, int y0, int x1, int y1, const std::function<void(int, int)>& pixel) {
  long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  long long adx = std::llabs(dx), ady = std::llabs(dy);
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  if (adx >= ady) {
    for (long long k = 0; k < adx; ++k) {
      long long minor = (2 * k * ady + adx) / (2 * adx);
      pixel(int(x0 + sx * k), int(y0 + sy * minor));
    }
  } else {
    for (long long k = 0; k < ady; ++k) {
      long long minor = (2 * k * adx + ady) / (2 * ady);
      pixel(int(x0 + sx * minor), int(y0 + sy * k));
    }
  }
}

void WideStroke(SpanRows& spans, const POINT* points, int count, bool closed, int width) {
  double r = width / 2.0, shift = (width % 2 == 0) ? -0.5 : 0.0;
  int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const POINT& p = points[i];
    const POINT& q = points[(i + 1) % count];
    double px = p.x + shift, py = p.y + shift, qx = q.x + shift, qy = q.y + shift;
    int y0 = int(std::floor(std::min(py, qy) - r)) - 1, y1 = int(std::ceil(std::max(py, qy) + r)) + 1;
    for (int y = y0; y <= y1; ++y) {
      double lo, hi;
      if (!CapsuleSpan(px, py, qx, qy, r, y, &lo, &hi)) continue;
      int a = int(std::ceil(lo - 1e-9)), b = int(std::floor(hi + 1e-9));
      spans.Add(y, a, b + 1);
    }
  }
  if (count == 1) {
    // A single point of a wide pen is a dot.
    POINT dot[2] = {points[0], points[0]};
    WideStroke(spans, dot, 2, false, width);
  }
}

void CosmeticStroke(Surface& dst, const POINT* points, int count, bool closed, const Pen& pen,
                    const DrawState& state, const Clip* clip) {
  uint8_t rop = Rop2ToRop3(state.rop2);
  PatternSource ink(ColorToPixel(dst, pen.color)), gap(ColorToPixel(dst, state.bkColor));
  const Style& style = kStyles[(pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) ? pen.style : 0];
  int run = 0, left = style.count ? style.runs[0] : 0;
  auto plot = [&](int x, int y) {
    bool on = true;
    if (style.count) {
      on = (run % 2) == 0;
      if (--left == 0) {
        run = (run + 1) % style.count;
        left = style.runs[run];
      }
      if (!on && state.bkMode != OPAQUE) return;
    }
    if (detail::Visible(dst, clip, x, y)) PaintSpan(dst, y, x, x + 1, rop, on ? &ink : &gap, nullptr);
  };
  int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const POINT& p = points[i];
    const POINT& q = points[(i + 1) % count];
    StepLine(p.x, p.y, q.x, q.y, plot);
  }
}

void Stroke(Surface& dst, const POINT* points, int count, bool closed, const Pen& pen, const DrawState& state,
            const Clip* clip) {
  if (!dst.Valid() || count < 1 || pen.style == PS_NULL) return;
  if (pen.width <= 1) {
    CosmeticStroke(dst, points, count, closed, pen, state, clip);
    return;
  }
  SpanRows spans = SpansFor(points, count, pen.width + 2);
  WideStroke(spans, points, count, closed, pen.width);
  PaintRows(dst, spans, Rop2ToRop3(state.rop2), PatternSource(ColorToPixel(dst, pen.color)), clip);
}

void OutlinePixels(SpanRows& spans, const POINT* points, int count, bool closed, const Pen& pen) {
  if (count < 1 || pen.style == PS_NULL) return;
  if (pen.width > 1) {
    WideStroke(spans, points, count, closed, pen.width);
    return;
  }
  int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const POINT& p = points[i];
    const POINT& q = points[(i + 1) % count];
    StepLine(p.x, p.y, q.x, q.y, [&](int x, int y) { spans.Add(y, x, x + 1); });
  }
}

SpanRows SpansFor(const POINT* points, int count, int margin) {
  SpanRows spans;
  if (count < 1) return spans;
  long minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) minY = std::min<long>(minY, points[i].y), maxY = std::max<long>(maxY, points[i].y);
  spans.Reset(int(minY) - margin, int(maxY - minY) + 2 * margin + 1);
  return spans;
}

}  // namespace detail

void Polyline(Surface& dst, const POINT* points, int count, const Pen& pen, const DrawState& state,
              const Clip* clip) {
  if (count < 2) return;
  detail::Stroke(dst, points, count, false, pen, state, clip);
}

std::vector<POINT> FlattenBezier(const POINT* points, int count) {
  std::vector<POINT> out;
  if (count < 1) return out;
  out.push_back(points[0]);
  for (int i = 0; i + 3 < count; i += 3) {
    const POINT &p0 = points[i], &p1 = points[i + 1], &p2 = points[i + 2], &p3 = points[i + 3];
    double hull = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                  std::hypot(p3.x - p2.x, p3.y - p2.y);
    int steps = std::clamp(int(hull / 4), 4, 512);
    for (int k = 1; k <= steps; ++k) {
      double t = double(k) / steps, u = 1 - t;
      double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
      double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
      POINT p{LONG(std::lround(x)), LONG(std::lround(y))};
      if (p.x != out.back().x || p.y != out.back().y || k == steps) out.push_back(p);
    }
  }
  return out;
}

void PolyBezier(Surface& dst, const POINT* points, int count, const Pen& pen, const DrawState& state,
                const Clip* clip) {
  if (count < 4 || (count - 1) % 3 != 0) return;
  std::vector<POINT> line = FlattenBezier(points, count);
  Polyline(dst, line.data(), int(line.size()), pen, state, clip);
}

}  // namespace mfp::gdi
