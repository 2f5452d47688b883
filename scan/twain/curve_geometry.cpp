// The Curves dialog's handle geometry.
#include "curve_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "adjust_lut.h"

namespace {

// Keeps two views of each curve in step: the handle points that define it and the 5-pixel squares
// the user grabs. MapCurveHandles scales a saved set into the current graph and UpdateCurve lays
// it back on the diagonal. The hit tests then choose a handle, and JumpHandle or DragHandle moves
// its point and square together. CurvePolyline turns the points into the drawn line. Right and
// bottom edges are exclusive, and y grows downwards, so curve heights are measured up from the
// graph's bottom.
constexpr int kFirst = 2, kLast = 6;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void Shift(RECT& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

// Gives the end handles a neighbour for DragHandle's distance rule. A first square at left 11 puts
// its guard at 5, and the limit 5 + 6 is 11 again, the place it was built at.
void Guards(CurveSquares& s) {
  s.r[1] = s.r[kFirst];
  Shift(s.r[1], -6, 0);
  s.r[7] = s.r[kLast];
  Shift(s.r[7], 6, 0);
}

}  // namespace

// Each case is 5 by 5 pixels. With a graph whose right edge is 269, the last handle sits at x =
// 268 and its square spans 264 to 269, ending exactly on the edge.
RECT HandleSquare(int position, int x, int y) {
  if (position == kFirst) return RECT{x, y - 5, x + 5, y};
  if (position == kLast) return RECT{x - 4, y - 1, x + 1, y + 4};
  return RECT{x - 2, y - 3, x + 3, y + 2};
}

void BuildSquares(const CurveHandles& h, CurveSquares& s) {
  for (int k = kFirst; k <= kLast; ++k) s.r[k] = HandleSquare(k, h.x[k], h.y[k]);
  Guards(s);
}

void MapCurveHandles(AdjustSettings& a, int imageClass, const CurveRect& graph, const CurveRect& source,
                     CurveSquares squares[4]) {
  const bool color = imageClass == kClassColor;
  const int w = graph.right - graph.left, h = graph.bottom - graph.top;
  const int sw = source.right - source.left, sh = source.bottom - source.top;
  for (int slot = 0; slot < 4; ++slot) {
    const CurveHandles& saved = color ? a.savedColor[slot] : a.savedGray;
    CurveHandles& live = a.live[slot];
    for (int k = kFirst; k <= kLast; ++k) {
      // A degenerate source (a damaged file) maps everything to the corner.
      live.x[k] = sw > 1 ? (saved.x[k] - source.left) * (w - 1) / (sw - 1) + graph.left : graph.left;
      // Heights scale from the bottom edge. With source height 101 and graph height 201, a handle
      // 25 pixels above the source's bottom lands 25 * 200 / 100 = 50 above the graph's. Division
      // truncates.
      live.y[k] = sh > 1 ? graph.bottom - (source.bottom - saved.y[k]) * (h - 1) / (sh - 1) : graph.bottom;
    }
    a.livePercent[slot] = color ? a.savedColorPercent[slot] : a.savedGrayPercent;
    BuildSquares(live, squares[slot]);
  }
}

void UpdateCurve(AdjustSettings& a, int imageClass, bool all, const CurveRect& g, CurveSquares squares[4]) {
  const int w = g.right - g.left, h = g.bottom - g.top;
  const bool color = imageClass == kClassColor;
  auto diagonal = [&](CurveHandles& c) {
    for (int k = 0; k < 5; ++k) {
      // A width of 257 gives offsets 0, 64, 128, 192 and 256, so the last handle is on the last
      // pixel column.
      c.x[kFirst + k] = g.left + k * (w - 1) / 4;
      c.y[kFirst + k] = g.bottom - k * (h - 1) / 4;
    }
  };
  auto squaresOf = [&](CurveSquares& s) {
    for (int k = 0; k < 5; ++k) {
      // Spaced over w - 5, not w - 1, so that the last square still fits: its left is right - 5
      // and its top is the graph's top.
      const int left = g.left + k * (w - 5) / 4, bottom = g.bottom - k * (h - 5) / 4;
      s.r[kFirst + k] = RECT{left, bottom - 5, left + 5, bottom};
    }
    Guards(s);
  };
  const int slots = color || all ? 4 : 1;
  for (int slot = 0; slot < 4; ++slot) {
    if (slot < slots) {
      diagonal(a.live[slot]);
      a.livePercent[slot] = 0;
    }
    squaresOf(squares[slot]);
  }
  // These handles are now pixels of g, so the caller has to use g as the source rectangle when it
  // maps them next.
  if (all || color)
    for (int slot = 0; slot < 4; ++slot) {
      diagonal(a.savedColor[slot]);
      a.savedColorPercent[slot] = 0;
    }
  if (all || !color) {
    diagonal(a.savedGray);
    a.savedGrayPercent = 0;
  }
  if (all) a.savedColorKind = a.savedGrayKind = 0;
  a.curveKind = 0;
  a.curveChannel = 0;
}

int HandleAt(const CurveSquares& s, POINT p) {
  for (int k = kFirst; k <= kLast; ++k)
    if (Inside(s.r[k], p)) return k;
  return 0;
}

int HandleForGap(const CurveSquares& s, const CurveHandles& h, POINT p) {
  for (int i = kFirst; i < kLast; ++i) {
    const LONG from = s.r[i].left, to = s.r[i + 1].left;
    if (to - from <= 9 || p.x < from || p.x >= to) continue;
    // The end handles never jump, so the outer gaps go to handles 3 and 5. In an inner gap between
    // handles at 75 and 139, a press at 106 picks the left one and 107, the middle, the right one.
    if (i == kFirst) return 3;
    if (i == kLast - 1) return 5;
    return std::abs(p.x - h.x[i]) < std::abs(h.x[i + 1] - p.x) ? i : i + 1;
  }
  return 0;
}

void JumpHandle(int handle, POINT p, const CurveRect& g, CurveHandles& h, CurveSquares& s) {
  // Needs a graph at least 17 pixels wide, because std::clamp requires its lower bound not to
  // exceed the upper.
  const int x = std::clamp<int>(p.x, g.left + 6, g.right - 11);
  // The square normally lies above the point, which does not fit here: with the top at 20, a press
  // at 23 would start it at 18.
  if (p.y - g.top < 5) {
    h.x[handle] = x;
    h.y[handle] = g.top;
    s.r[handle] = RECT{x, g.top, x + 5, g.top + 5};
    return;
  }
  h.x[handle] = x;
  h.y[handle] = p.y;
  s.r[handle] = RECT{x, p.y - 5, x + 5, p.y};
}

void DragHandle(int handle, int dx, int dy, const CurveRect& g, CurveHandles& h, CurveSquares& s) {
  const RECT& r = s.r[handle];
  const bool left = r.left <= g.left, top = r.top <= g.top, bottom = r.bottom >= g.bottom;
  const bool right = r.right >= g.right;
  if (left && (top || bottom)) {
    // At a left corner: along the larger motion only.
    if (std::abs(dx) >= std::abs(dy)) dy = 0;
    else dx = 0;
  } else if (handle == kFirst) {
    // On the top or bottom edge the first handle slides sideways; elsewhere it moves only up and
    // down.
    if (top || bottom) dy = 0;
    else dx = 0;
  } else if (handle == kLast) {
    if ((top || bottom) && !right) dy = 0;
    else if (!(top || bottom)) dx = 0;
  }
  // Six pixels from the neighbours' squares (or the guards), the graph's
  // top and bottom.
  const LONG low = s.r[handle - 1].left + 6, high = s.r[handle + 1].left - 6;
  if (r.left + dx < low) dx = low - r.left;
  if (r.left + dx > high) dx = high - r.left;
  if (low > high) dx = 0;
  if (r.top + dy < g.top) dy = g.top - r.top;
  if (r.bottom + dy > g.bottom) dy = g.bottom - r.bottom;
  // Point and square take the same cut motion, which keeps their offset unchanged.
  h.x[handle] += dx;
  h.y[handle] += dy;
  Shift(s.r[handle], dx, dy);
}

std::vector<POINT> CurvePolyline(const CurveHandles& h, const CurveRect& g, int kind, int percent) {
  const int w = g.right - g.left, ht = g.bottom - g.top;
  std::vector<POINT> points;
  auto limited = [&](double y) {
    return static_cast<LONG>(std::clamp<double>(y, g.top + 1, g.bottom - 1));
  };
  points.push_back(POINT{h.x[kFirst], h.y[kFirst] - 1});
  if (kind == 3) {
    // The exponent for 50 percent is about 0.55, which lifts the curve; for -50 it is 1 / 0.55,
    // about 1.82, which lowers it. 0 gives 1, the straight diagonal.
    const double gamma =
        percent > 0 ? 1 - static_cast<double>(0.009f) * percent : 1 / (1 + static_cast<double>(0.009f) * percent);
    for (int o = 0; o < w; o += 5) {
      const double y = g.bottom - std::trunc(ht * std::pow(static_cast<double>(o) / w, gamma) + 0.5);
      points.push_back(POINT{g.left + o, limited(y)});
    }
    points.push_back(POINT{g.right - 1, g.top + 1});
    return points;
  }
  // The spline on the handles' pixels, upwards positive.
  int xs[5], ys[5];
  for (int k = 0; k < 5; ++k) {
    xs[k] = h.x[kFirst + k] - g.left;
    ys[k] = g.bottom - h.y[kFirst + k];
  }
  float slope[8];
  CurveSlopes(xs, ys, slope);
  for (int k = 0; k < 4; ++k) {
    // A straight segment needs only its end point. Others get a point every 5 pixels strictly
    // between the handles: offsets 0 and 64 give 5 to 60.
    if (!StraightSegment(slope, k, kind == 1))
      for (int i = xs[k] + 5; i < xs[k + 1]; i += 5)
        points.push_back(POINT{g.left + i, limited(g.bottom - std::trunc(CurveSegmentValue(xs, ys, slope, k, i, false)))});
    points.push_back(POINT{h.x[kFirst + k + 1], h.y[kFirst + k + 1]});
  }
  return points;
}

int CurveInputAt(const CurveRect& g, int x) {
  const int w = g.right - g.left;
  return w > 1 ? 255 * (x - g.left) / (w - 1) : 0;
}

// The bottom pixel row, bottom - 1, reads 0 and the top row 255.
int CurveOutputAt(const CurveRect& g, int y) {
  const int h = g.bottom - g.top;
  return h > 1 ? 255 * (g.bottom - y - 1) / (h - 1) : 0;
}
