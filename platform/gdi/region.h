// Regions: sets of pixels held as disjoint rectangles in bands (the DIB
// engine's clip form), with the set operations the region calls need.
#pragma once

#include <vector>

#include "win/dibengine.h"

namespace mfp::gdi::host {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);
  static Region FromRects(const std::vector<RECT>& rects);
  // The pixels a polygon fills by the alternate or winding rule.
  static Region FromPolygon(const POINT* points, int count, int fillMode);

  const std::vector<RECT>& rects() const { return clip_.rects(); }
  bool Empty() const { return rects().empty(); }
  RECT Bounds() const { return clip_.Bounds(); }
  int Kind() const { return Empty() ? NULLREGION : rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION; }
  bool Contains(int x, int y) const { return clip_.Contains(x, y); }

  Region Intersect(const Region& other) const;
  Region Union(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Xor(const Region& other) const;
  Region Offset(int dx, int dy) const;

  // The engine's clip of the same pixels.
  const Clip& ToClip() const { return clip_; }

 private:
  Clip clip_;
};

bool RectEmpty(const RECT& r);
RECT IntersectRect(const RECT& a, const RECT& b);

}  // namespace mfp::gdi::host
