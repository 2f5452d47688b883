// Clips: disjoint rectangles, from any rectangle list or from the DDI's
// rectangle and region forms.
#include <algorithm>
#include <cstring>

#include "paint.h"

namespace mfp::gdi {
namespace {

// Inverted rectangles count as empty too.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

namespace detail {

// Each scan is a wall count, a top and a bottom, then the walls as x values and one closing word.
// Fields are copied out with memcpy, so the data needs no alignment.
void ForEachScanRect(const BYTE* scan, DWORD count, const std::function<void(const RECT&)>& f) {
  for (DWORD i = 0; i < count; ++i) {
    WORD walls;
    SHORT top, bottom;
    std::memcpy(&walls, scan, 2);
    std::memcpy(&top, scan + 2, 2);
    std::memcpy(&bottom, scan + 4, 2);
    // Walls pair up as left and right; an odd one at the end is ignored.
    for (WORD w = 0; w + 1 < walls; w += 2) {
      SHORT left, right;
      std::memcpy(&left, scan + 6 + 2 * w, 2);
      std::memcpy(&right, scan + 8 + 2 * w, 2);
      f(RECT{left, top, right, bottom});
    }
    // Six bytes of head, two per wall and two at the end: 4 walls make 16 bytes.
    scan += 2 * size_t(walls) + 8;
  }
}

}  // namespace detail

Clip::Clip(const RECT& r) {
  if (!Empty(r)) rects_.push_back(r);
}

// Cuts the plane into bands at every top and bottom edge; inside a band the
// covered x ranges are merged, and equal neighbouring bands are joined, so
// the result covers each pixel once.
Clip Clip::FromRects(const std::vector<RECT>& input) {
  std::vector<RECT> rects;
  for (const RECT& r : input)
    if (!Empty(r)) rects.push_back(r);
  Clip out;
  // A single rectangle is already disjoint, and no rectangles give an empty clip.
  if (rects.size() <= 1) {
    out.rects_ = rects;
    return out;
  }
  std::vector<LONG> edges;
  for (const RECT& r : rects) {
    edges.push_back(r.top);
    edges.push_back(r.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // Ordering by top lets next move forward only, adding each rectangle once.
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  std::vector<RECT> active;
  size_t next = 0;
  std::vector<std::pair<LONG, LONG>> previous;
  size_t previousStart = 0;
  // Rectangles (0,0,10,10) and (5,5,15,15) give edges 0, 5, 10, 15 and three bands, covering x
  // ranges [0,10), [0,15) and [5,15).
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    LONG top = edges[e], bottom = edges[e + 1];
    while (next < rects.size() && rects[next].top <= top) active.push_back(rects[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [&](const RECT& r) { return r.bottom <= top; }),
                 active.end());
    // Every active rectangle spans the whole band: its bottom is an edge below top.
    std::vector<std::pair<LONG, LONG>> spans;
    for (const RECT& r : active) spans.emplace_back(r.left, r.right);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<LONG, LONG>> merged;
    // The spans are sorted by left edge, so comparing with the last merged one is enough. The <=
    // also joins spans that only touch.
    for (auto& s : spans) {
      if (!merged.empty() && s.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, s.second);
      else
        merged.push_back(s);
    }
    // Join with the band above when it continues it exactly.
    bool joins = !merged.empty() && merged == previous && out.rects_.size() - previousStart == merged.size() &&
                 out.rects_.back().bottom == top;
    if (joins) {
      // previous and previousStart stay as they are, since the stretched band is still the last
      // one and has the same spans.
      for (size_t i = previousStart; i < out.rects_.size(); ++i) out.rects_[i].bottom = bottom;
      continue;
    }
    previousStart = out.rects_.size();
    for (auto& s : merged) out.rects_.push_back(RECT{s.first, top, s.second, bottom});
    // A band with no spans is stored as well, so bands on either side of a gap are not joined.
    previous = merged;
  }
  return out;
}

// Returns false with *out empty when no clip is given. Check the result, because a clip that is
// present but empty leaves *out the same and returns true.
bool Clip::FromDdi(const void* clip, Clip* out) {
  *out = Clip();
  if (!clip) return false;
  WORD first;
  std::memcpy(&first, clip, sizeof first);
  // The first word tells the two forms apart: the flag marks a region, any other value a plain
  // rectangle.
  if (first != CLIPREGION_FLAG) {
    RECTS r;
    std::memcpy(&r, clip, sizeof r);
    *out = Clip(RECT{r.left, r.top, r.right, r.bottom});
    return true;
  }
  CLIPREGION region;
  std::memcpy(&region, clip, sizeof region);
  std::vector<RECT> rects;
  // A region without scans is taken as its bounding rectangle.
  if (region.nScans == 0 || !region.lpScans) {
    *out = Clip(RECT{region.rcBound.left, region.rcBound.top, region.rcBound.right, region.rcBound.bottom});
    return true;
  }
  // The scans are collected and passed through FromRects, which makes them disjoint whatever their
  // order or overlap.
  detail::ForEachScanRect(region.lpScans, region.nScans, [&](const RECT& r) { rects.push_back(r); });
  *out = FromRects(rects);
  return true;
}

RECT Clip::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starting from a real rectangle keeps the origin out of the bounds.
  RECT b = rects_[0];
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Clip::Contains(int x, int y) const {
  // Right and bottom edges are exclusive, as in the fills.
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

}  // namespace mfp::gdi
