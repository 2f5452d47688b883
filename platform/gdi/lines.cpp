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
using detail::Window;

// Dash patterns of the one-pixel styles, in pixels: on, off, on, off ...
struct Style {
  int count;
  int runs[6];
  int period;
  // Whether pixel p of a line (counted over the whole polyline) is on.
  bool On(long long p) const {
    if (!count) return true;
    long long at = p % period;
    for (int i = 0; i < count; ++i) {
      if (at < runs[i]) return i % 2 == 0;
      at -= runs[i];
    }
    return true;
  }
};
const Style kStyles[5] = {
    {0, {}, 1},                          // solid
    {2, {18, 6}, 24},                    // PS_DASH
    {2, {3, 3}, 6},                      // PS_DOT
    {4, {9, 6, 3, 6}, 24},               // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}, 24},         // PS_DASHDOTDOT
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

// The steps k of [0, n) whose major coordinate start + step * k lies in [lo, hi].
void MajorRange(long long start, int step, long long n, long long lo, long long hi, long long* first,
                long long* last) {
  long long a = step > 0 ? lo - start : start - hi, b = step > 0 ? hi - start : start - lo;
  *first = std::max(a, 0LL);
  *last = std::min(b, n - 1);
}

// Narrows the steps [first, last] to those whose minor coordinate
// origin + sign * minor(k), minor(k) = (2 k along + major) / (2 major),
// lies in [lo, hi]. minor(k) never falls as k grows, so the bounds are
// found by division and settled by stepping. A line wholly outside leaves
// last < first.
void MinorRange(long long origin, int sign, long long along, long long major, long long lo, long long hi,
                long long* first, long long* last) {
  auto minor = [&](long long k) { return (2 * k * along + major) / (2 * major); };
  // The minor offsets allowed, as minor(k) counts them.
  const long long from = sign > 0 ? lo - origin : origin - hi, to = sign > 0 ? hi - origin : origin - lo;
  if (to < 0 || from > minor(*last) || to < minor(*first)) {
    *last = *first - 1;
    return;
  }
  if (along == 0) return;  // minor(k) is 0 throughout, and within
  // First k with minor(k) >= from; last k with minor(k) <= to.
  long long a = std::max(*first, (2 * major * from - major) / (2 * along) - 1);
  while (a > *first && minor(a - 1) >= from) --a;
  while (a <= *last && minor(a) < from) ++a;
  long long b = std::min(*last, (2 * major * (to + 1) - major) / (2 * along) + 1);
  while (b < *last && minor(b + 1) <= to) ++b;
  while (b >= a && minor(b) > to) --b;
  *first = a;
  *last = b;
}

}  // namespace

namespace detail {

long long LineSteps(int x0, int y0, int x1, int y1) {
  return std::max(std::llabs((long long)x1 - x0), std::llabs((long long)y1 - y0));
}

void StepLine(int x0, int y0, int x1, int y1, const Window& window,
              const std::function<void(int, int, long long)>& pixel) {
  long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  long long adx = std::llabs(dx), ady = std::llabs(dy);
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  long long first, last;
  if (adx >= ady) {
    MajorRange(x0, sx, adx, window.left, window.right, &first, &last);
    if (first <= last) MinorRange(y0, sy, ady, adx, window.top, window.bottom, &first, &last);
    for (long long k = first; k <= last; ++k) {
      long long minor = (2 * k * ady + adx) / (2 * adx);
      pixel(int(x0 + sx * k), int(y0 + sy * minor), k);
    }
  } else {
    MajorRange(y0, sy, ady, window.top, window.bottom, &first, &last);
    if (first <= last) MinorRange(x0, sx, adx, ady, window.left, window.right, &first, &last);
    for (long long k = first; k <= last; ++k) {
      long long minor = (2 * k * adx + ady) / (2 * ady);
      pixel(int(x0 + sx * minor), int(y0 + sy * k), k);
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
    long y0 = std::max<long>(long(std::floor(std::min(py, qy) - r)) - 1, spans.top);
    long y1 = std::min<long>(long(std::ceil(std::max(py, qy) + r)) + 1, spans.bottom());
    for (long y = y0; y <= y1; ++y) {
      double lo, hi;
      if (!CapsuleSpan(px, py, qx, qy, r, double(y), &lo, &hi)) continue;
      int a = ToInt(std::ceil(lo - 1e-9)), b = ToInt(std::floor(hi + 1e-9));
      spans.Add(int(y), a, b + 1);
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
  // The style runs on over the joints of the polyline.
  long long along = 0;
  int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const POINT& p = points[i];
    const POINT& q = points[(i + 1) % count];
    StepLine(p.x, p.y, q.x, q.y, WindowOf(dst), [&](int x, int y, long long k) {
      bool on = style.On(along + k);
      if (!on && state.bkMode != OPAQUE) return;
      if (detail::Visible(dst, clip, x, y)) PaintSpan(dst, y, x, x + 1, rop, on ? &ink : &gap, nullptr);
    });
    along += LineSteps(p.x, p.y, q.x, q.y);
  }
}

void Stroke(Surface& dst, const POINT* points, int count, bool closed, const Pen& pen, const DrawState& state,
            const Clip* clip) {
  if (!dst.Valid() || count < 1 || pen.style == PS_NULL) return;
  if (pen.width <= 1) {
    CosmeticStroke(dst, points, count, closed, pen, state, clip);
    return;
  }
  SpanRows spans = SpansFor(WindowOf(dst), points, count, pen.width + 2);
  WideStroke(spans, points, count, closed, pen.width);
  PaintRows(dst, spans, Rop2ToRop3(state.rop2), PatternSource(ColorToPixel(dst, pen.color)), clip);
}

void OutlinePixels(SpanRows& spans, const Window& window, const POINT* points, int count, bool closed,
                   const Pen& pen) {
  if (count < 1 || pen.style == PS_NULL) return;
  if (pen.width > 1) {
    WideStroke(spans, points, count, closed, pen.width);
    return;
  }
  int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const POINT& p = points[i];
    const POINT& q = points[(i + 1) % count];
    StepLine(p.x, p.y, q.x, q.y, window, [&](int x, int y, long long) { spans.Add(y, x, x + 1); });
  }
}

SpanRows SpansFor(const Window& window, const POINT* points, int count, int margin) {
  SpanRows spans;
  if (count < 1) return spans;
  long minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) minY = std::min<long>(minY, points[i].y), maxY = std::max<long>(maxY, points[i].y);
  spans.Reset(window, minY - margin, maxY + margin);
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
    int steps = std::clamp(int(std::min(hull / 4, 512.0)), 4, 512);
    for (int k = 1; k <= steps; ++k) {
      double t = double(k) / steps, u = 1 - t;
      double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
      double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
      POINT p{LONG(std::lround(x)), LONG(std::lround(y))};
      if (p.x != out.back().x || p.y != out.back().y) out.push_back(p);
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
