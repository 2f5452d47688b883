// Region operations over banded rectangles.
#include "region.h"

#include <algorithm>

#include "raster.h"

namespace mfp::gdi::host {

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that merely touch have no pixel in common; every empty result becomes all zeros, so
// callers can test it with RectEmpty.
RECT IntersectRect(const RECT& a, const RECT& b) {
  // Copies first: the records are packed and may lie at any address.
  const RECT x = a, y = b;
  RECT r{std::max(x.left, y.left), std::max(x.top, y.top), std::min(x.right, y.right), std::min(x.bottom, y.bottom)};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

Region::Region(const RECT& r) : clip_(r) {}

Region Region::FromRects(const std::vector<RECT>& rects) {
  Region out;
  out.clip_ = Clip::FromRects(rects);
  return out;
}

// The box ends at the largest x and y, exclusive, which is enough because a fill without a pen
// leaves out the right and bottom edges. A polygon of no width or height gives an empty region.
Region Region::FromPolygon(const POINT* points, int count, int fillMode) {
  if (!points || count < 3) return Region();
  RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.top = std::min(box.top, points[i].y);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::max(box.bottom, points[i].y);
  }
  std::vector<POINT> pts(points, points + count);
  // The white brush draws as entry 1 and the rest stays entry 0, which RasterRuns does not emit.
  const RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::vector<RECT> rects;
  DrawState state;
  state.polyFillMode = fillMode == WINDING ? WINDING : ALTERNATE;
  Brush ink = Brush::Solid(RGB(255, 255, 255));
  RasterRuns(
      box, palette, 2,
      [&](Surface& s, int dx, int dy) {
        auto p = Shifted(pts, dx, dy);
        Polygon(s, p.data(), count, nullptr, &ink, state);
      },
      [&](uint32_t, int y, int x0, int x1) { rects.push_back(RECT{x0, y, x1, y + 1}); });
  return FromRects(rects);
}

// Both operands are disjoint sets, so the pairwise overlaps are disjoint too.
Region Region::Intersect(const Region& other) const {
  std::vector<RECT> out;
  for (const RECT& a : rects())
    for (const RECT& b : other.rects()) {
      RECT r = IntersectRect(a, b);
      if (!RectEmpty(r)) out.push_back(r);
    }
  return FromRects(out);
}

Region Region::Union(const Region& other) const {
  std::vector<RECT> all(rects());
  all.insert(all.end(), other.rects().begin(), other.rects().end());
  return FromRects(all);
}

// Each rectangle of other is cut out of all pieces left by the ones before it. Cutting {3,3,6,6}
// from {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}: the upper and lower
// parts take the full width and the side parts only the overlap's rows, so no pieces overlap.
Region Region::Subtract(const Region& other) const {
  std::vector<RECT> pieces(rects());
  for (const RECT& b : other.rects()) {
    std::vector<RECT> next;
    for (const RECT& a : pieces) {
      RECT i = IntersectRect(a, b);
      if (RectEmpty(i)) {
        next.push_back(a);
        continue;
      }
      // The parts of a above, below, left and right of the overlap.
      if (a.top < i.top) next.push_back(RECT{a.left, a.top, a.right, i.top});
      if (i.bottom < a.bottom) next.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
      if (a.left < i.left) next.push_back(RECT{a.left, i.top, i.left, i.bottom});
      if (i.right < a.right) next.push_back(RECT{i.right, i.top, a.right, i.bottom});
    }
    pieces.swap(next);
  }
  return FromRects(pieces);
}

// The pixels in exactly one of the two regions; the two differences share none.
Region Region::Xor(const Region& other) const { return Subtract(other).Union(other.Subtract(*this)); }

Region Region::Offset(int dx, int dy) const {
  std::vector<RECT> moved(rects());
  for (RECT& r : moved) r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
  return FromRects(moved);
}

}  // namespace mfp::gdi::host
