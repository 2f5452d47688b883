// Arcs, ellipses, pies, chords and rounded rectangles as points: the
// record stream knows only straight and Bezier pieces.
//
// Coordinates are rounded half away from zero, so that an ellipse is
// symmetric about its centre: its points at 0, 90, 180 and 270 degrees lie
// exactly on its box, and the joints of a rounded rectangle meet.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "output.h"
#include "ui16/fixmath.h"

namespace imgdrv {

LONG RoundScaled(int64_t value) {
  return LONG(value >= 0 ? (value + 5000) / 10000 : -((-value + 5000) / 10000));
}

namespace {

constexpr LONG kStep = 20;  // 2.0 degrees
constexpr LONG kTurn = 3600;

SHORT Clamp16(int64_t v) { return SHORT(std::clamp<int64_t>(v, -32768, 32767)); }

// Vector2Angle of a vector whose parts may exceed 32 bits: the direction is
// kept while they are halved.
LONG AngleOf(int64_t x, int64_t y) {
  while (std::llabs(x) > 0x3FFFFFFF || std::llabs(y) > 0x3FFFFFFF) x /= 2, y /= 2;
  return Vector2Angle(LONG(x), LONG(y));
}

}  // namespace

ArcAnglePair ArcAngles(const RECT& box, POINT first, POINT second) {
  int64_t w = int64_t(box.right) - box.left, h = int64_t(box.bottom) - box.top;
  if (w == 0 || h == 0) return {0, 0};
  w = std::llabs(w), h = std::llabs(h);
  const int64_t cx = (int64_t(box.left) + box.right) >> 1, cy = (int64_t(box.top) + box.bottom) >> 1;
  int64_t x1 = first.x - cx, y1 = first.y - cy, x2 = second.x - cx, y2 = second.y - cy;
  if (h < w) {
    y1 = y1 * w / h;
    y2 = y2 * w / h;
  } else {
    x1 = x1 * h / w;
    x2 = x2 * h / w;
  }
  const LONG a1 = AngleOf(x1, -y1), a2 = AngleOf(x2, -y2);
  return {a2 >= a1 ? a1 - a2 : a1 - a2 - kTurn, a2};
}

int FlattenArc(POINTS* out, LONG cx, LONG cy, LONG rx, LONG ry, LONG start, LONG end, LONG step, int closure) {
  auto at = [&](LONG d) {
    const SHORT a = SHORT(d % kTurn);
    return POINTS{Clamp16(cx + RoundScaled(int64_t(rx) * Cosine(a))), Clamp16(cy + RoundScaled(-int64_t(ry) * Sine(a)))};
  };
  int n = 0;
  for (LONG d = start; d < end && n < kMaxArcPoints - 3; d += step) out[n++] = at(d);
  out[n++] = at(end);
  if (closure == kArcPie) {
    out[n] = POINTS{Clamp16(cx), Clamp16(cy)};
    ++n;
    out[n] = out[0];
    ++n;
  } else if (closure == kArcChord) {
    out[n] = out[0];
    ++n;
  }
  return n;
}

int ArcPoints(const ArcDesc& arc, int closure, POINTS* out) {
  const RECT& b = arc.box;
  const LONG rx = (b.right - b.left) >> 1, ry = (b.bottom - b.top) >> 1;
  const LONG cx = b.left + rx, cy = b.top + ry;
  LONG sweep = std::abs(ArcAngles(b, arc.start, arc.end).sweep);
  if (sweep == 0) sweep = kTurn;  // equal rays: the whole ellipse
  const LONG start = std::abs(ArcAngles(b, POINT{b.right, b.top + ry}, arc.start).sweep);
  return FlattenArc(out, cx, cy, rx, ry, start, start + sweep, kStep, closure);
}

BOOL AppendArc(PDEVICE* dev, PointList* list, const ArcDesc& arc, int closure, WORD extraFlags, WORD flags) {
  POINTS points[kMaxArcPoints];
  const int n = ArcPoints(arc, closure, points);
  return AppendListPoints(dev, list, n, points, extraFlags, flags);
}

int OutputArc(const OutputCall& call, int style, BYTE fillMode) {
  const bool ellipse = style == OS_ELLIPSE || style == OS_CIRCLE;
  if (call.count < (ellipse ? 2 : 4) || !call.points) return 0;
  const POINTS* p = call.points;
  ArcDesc arc{RECT{p[0].x, p[0].y, p[1].x, p[1].y}, {}, {}};
  int closure = kArcOpen;
  if (ellipse) {
    arc.start = arc.end = POINT{p[1].x, (LONG(p[0].y) + p[1].y) / 2};
  } else {
    arc.start = POINT{p[2].x, p[2].y};
    arc.end = POINT{p[3].x, p[3].y};
    closure = style == OS_PIE ? kArcPie : style == OS_CHORD ? kArcChord : kArcOpen;
  }
  POINTS points[kMaxArcPoints];
  const int n = ArcPoints(arc, closure, points);
  ListOutput out(call);
  out.Append(n, points, metstream::kPieceNewFigure | metstream::kPieceEndFigure, 0);
  return out.Finish(call.brush, fillMode);
}

// Four sides and four quarter arcs, counterclockwise from the top side; a
// corner without width or height is the point where its sides meet.
int OutputRoundRect(const OutputCall& call, BYTE fillMode) {
  if (call.count < 3 || !call.points) return 0;
  const POINTS* p = call.points;
  const LONG L = std::min(p[0].x, p[1].x), R = std::max(p[0].x, p[1].x);
  const LONG T = std::min(p[0].y, p[1].y), B = std::max(p[0].y, p[1].y);
  const LONG w2 = std::abs(LONG(p[2].x)) / 2, h2 = std::abs(LONG(p[2].y)) / 2;
  const bool corners = w2 > 0 && h2 > 0;
  ListOutput out(call);
  auto line = [&](LONG x1, LONG y1, LONG x2, LONG y2, WORD flags) {
    const POINTS two[2] = {{Clamp16(x1), Clamp16(y1)}, {Clamp16(x2), Clamp16(y2)}};
    out.Append(2, two, flags, 0);
  };
  auto arc = [&](const RECT& box, POINT from, POINT to, WORD flags) {
    POINTS points[kMaxArcPoints];
    int n = 1;
    points[0] = POINTS{Clamp16(to.x), Clamp16(to.y)};
    if (corners) n = ArcPoints(ArcDesc{box, from, to}, kArcOpen, points);
    out.Append(n, points, flags, 0);
  };
  line(R - w2, T, L + w2, T, metstream::kPieceNewFigure);
  arc(RECT{L, T, L + 2 * w2, T + 2 * h2}, POINT{L + w2, T}, POINT{L, T + h2}, 0);
  line(L, T + h2, L, B - h2, 0);
  arc(RECT{L, B - 2 * h2, L + 2 * w2, B}, POINT{L, B - h2}, POINT{L + w2, B}, 0);
  line(L + w2, B, R - w2, B, 0);
  arc(RECT{R - 2 * w2, B - 2 * h2, R, B}, POINT{R - w2, B}, POINT{R, B - h2}, 0);
  line(R, B - h2, R, T + h2, 0);
  arc(RECT{R - 2 * w2, T, R, T + 2 * h2}, POINT{R, T + h2}, POINT{R - w2, T}, metstream::kPieceEndFigure);
  return out.Finish(call.brush, fillMode);
}

}  // namespace imgdrv
