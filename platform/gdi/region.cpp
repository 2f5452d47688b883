// Region operations over banded rectangles.
#include "region.h"

#include <algorithm>

#include "raster.h"

namespace mfp::gdi::host {

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRect(const RECT& a, const RECT& b) {
  // Copies first: the records are packed and may lie at any address.
  const RECT x = a, y = b;
  RECT r{std::max(x.left, y.left), std::max(x.top, y.top), std::min(x.right, y.right), std::min(x.bottom, y.bottom)};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

Region::Region(const RECT& r) {
  if (!RectEmpty(r)) rects_.push_back(r);
}

Region Region::FromRects(const std::vector<RECT>& rects) {
  Region out;
  out.rects_ = Clip::FromRects(rects).rects();
  return out;
}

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

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_[0];
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

Region Region::Intersect(const Region& other) const {
  std::vector<RECT> out;
  for (const RECT& a : rects_)
    for (const RECT& b : other.rects_) {
      RECT r = IntersectRect(a, b);
      if (!RectEmpty(r)) out.push_back(r);
    }
  return FromRects(out);
}

Region Region::Union(const Region& other) const {
  std::vector<RECT> all(rects_);
  all.insert(all.end(), other.rects_.begin(), other.rects_.end());
  return FromRects(all);
}

Region Region::Subtract(const Region& other) const {
  std::vector<RECT> pieces(rects_);
  for (const RECT& b : other.rects_) {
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

Region Region::Xor(const Region& other) const { return Subtract(other).Union(other.Subtract(*this)); }

Region Region::Offset(int dx, int dy) const {
  Region out(*this);
  for (RECT& r : out.rects_) r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
  return out;
}

Clip Region::ToClip() const { return Clip::FromRects(rects_); }

}  // namespace mfp::gdi::host
