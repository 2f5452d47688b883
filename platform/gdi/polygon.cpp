// Polygons and poly-polygons, filled by the alternate or the winding rule
// and framed by the pen. A pixel is filled when its centre lies inside, the
// left and top edges counting as inside and the right and bottom edges not;
// the frame then goes through the vertices themselves, so a framed polygon
// reaches one pixel further right and down than its fill alone.
#include <algorithm>
#include <cmath>

#include "lines.h"

namespace mfp::gdi {
namespace {

using detail::PaintRows;
using detail::PatternSource;
using detail::SpanRows;

// Where one edge meets a pixel row. direction is 1 for an edge running down the page and -1 for
// one running up, which the winding rule adds up.
struct Crossing {
  double x;
  int direction;
};

// points holds the vertices of the polygons end to end, counts[p] for each; a negative count is
// taken as 0. Each row gathers the crossings of all polygons together, so one polygon can cut a
// hole in another.
SpanRows FillSpans(const detail::Window& window, const POINT* points, const int* counts, int polygons,
                   int fillMode) {
  SpanRows spans;
  long minY = 0, maxY = -1;
  bool any = false;
  int total = 0;
  for (int p = 0; p < polygons; ++p) total += std::max(counts[p], 0);
  for (int i = 0; i < total; ++i) {
    if (!any || points[i].y < minY) minY = points[i].y;
    if (!any || points[i].y > maxY) maxY = points[i].y;
    any = true;
  }
  if (!any) return spans;
  spans.Reset(window, minY, maxY);
  std::vector<Crossing> crossings;
  for (long y = spans.top; y < std::min<long>(maxY, spans.bottom() + 1); ++y) {
    crossings.clear();
    int base = 0;
    for (int p = 0; p < polygons; ++p) {
      int n = std::max(counts[p], 0);
      for (int i = 0; n > 2 && i < n; ++i) {
        const POINT& a = points[base + i];
        const POINT& b = points[base + (i + 1) % n];
        if (a.y == b.y) continue;
        long lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        // An edge owns its upper row but not its lower one, so a closed contour crosses every row
        // an even number of times, vertices included. The edge (0,0)-(4,8) meets row 2 at x = 0 +
        // 2 * 4 / 8 = 1.
        if (y < lo || y >= hi) continue;
        double x = a.x + double(y - a.y) * double(b.x - a.x) / double(b.y - a.y);
        crossings.push_back({x, b.y > a.y ? 1 : -1});
      }
      base += n;
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    auto add = [&](double from, double to) {
      // Both ends round up, which keeps the left edge and drops the right: 2.5 to 5 gives [3, 5),
      // pixels 3 and 4. The 1e-9 absorbs division error just above a whole number.
      int a = detail::ToInt(std::ceil(from - 1e-9)), b = detail::ToInt(std::ceil(to - 1e-9));
      spans.Add(int(y), a, b);
    };
    if (fillMode == WINDING) {
      int winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        // Two nested squares of the same direction give sums 1, 2, 1, 0 and fill solid; of
        // opposite directions 1, 0, 1, 0, which leaves a hole.
        winding += crossings[i].direction;
        if (winding != 0) add(crossings[i].x, crossings[i + 1].x);
      }
    } else {
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) add(crossings[i].x, crossings[i + 1].x);
    }
  }
  return spans;
}

}  // namespace

void PolyPolygon(Surface& dst, const POINT* points, const int* counts, int polygons, const Pen* pen,
                 const Brush* brush, const DrawState& state, const Clip* clip) {
  if (!dst.Valid() || !points || !counts || polygons <= 0) return;
  bool framed = pen && pen->style != PS_NULL;
  detail::Window win = detail::WindowOf(dst);
  SpanRows fill = brush ? FillSpans(win, points, counts, polygons, state.polyFillMode) : SpanRows{};
  if (brush) {
    if (framed) {
      int total = 0;
      for (int p = 0; p < polygons; ++p) total += std::max(counts[p], 0);
      SpanRows frame = detail::SpansFor(win, points, total, pen->width + 2);
      int base = 0;
      for (int p = 0; p < polygons; ++p) {
        int n = std::max(counts[p], 0);
        if (n >= 2) detail::OutlinePixels(frame, win, points + base, n, true, *pen);
        base += n;
      }
      // Pixels the frame will cover are left out of the fill, since under a rop2 that reads the
      // destination, such as an XOR, painting them twice would change the result.
      fill = detail::Subtract(fill, frame);
    }
    PaintRows(dst, fill, Rop2ToRop3(state.rop2), PatternSource(brush, dst, state), clip);
  }
  if (!framed) return;
  int base = 0;
  for (int p = 0; p < polygons; ++p) {
    int n = std::max(counts[p], 0);
    if (n >= 2) detail::Stroke(dst, points + base, n, true, *pen, state, clip);
    base += n;
  }
}

// Two points draw a frame but have no fill.
void Polygon(Surface& dst, const POINT* points, int count, const Pen* pen, const Brush* brush, const DrawState& state,
             const Clip* clip) {
  if (count < 2) return;
  PolyPolygon(dst, points, &count, 1, pen, brush, state, clip);
}

}  // namespace mfp::gdi
