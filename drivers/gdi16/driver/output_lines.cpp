// The straight styles of OUTPUT: polylines and polygons by the device's
// poly mode (lines, Bezier curves, segments, or a rectangle record for an
// axis-parallel closed polygon), poly-polygons and rectangles.
#include <algorithm>
#include <cstring>

#include "output.h"

namespace imgdrv {
namespace {

using metstream::kPieceBezier;
using metstream::kPieceEndFigure;
using metstream::kPieceNewFigure;

constexpr WORD kFigure = kPieceNewFigure | kPieceEndFigure;
constexpr SHORT kPolyModeBezier = 2, kPolyModeSegments = 3, kPolyModeSegmentsToo = 4;

bool Equal(const POINTS& a, const POINTS& b) { return a.x == b.x && a.y == b.y; }

// Exactly five points, the last the first again, sides alternately
// horizontal and vertical: the rectangle they enclose.
bool IsRectanglePolyline(LONG count, const POINTS* p, RECT* rect) {
  if (count != 5 || !Equal(p[4], p[0])) return false;
  const bool across = p[1].y == p[0].y && p[2].x == p[1].x && p[3].y == p[2].y && p[4].x == p[3].x;
  const bool down = p[1].x == p[0].x && p[2].y == p[1].y && p[3].x == p[2].x && p[4].y == p[3].y;
  if (!across && !down) return false;
  *rect = RECT{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::max(p[0].x, p[2].x), std::max(p[0].y, p[2].y)};
  return true;
}

// A polygon's points as one figure, closed by its first point where they do
// not end there already: a figure is closed only by its points (GDI hands
// polygons closed; one that is not is closed here).
bool AppendPolygon(ListOutput& out, LONG count, const POINTS* p) {
  if (Equal(p[count - 1], p[0])) return out.Append(count, p, kFigure, 0);
  return out.Append(count, p, kPieceNewFigure, 0) && out.Append(1, p, kPieceEndFigure, 0);
}

// Polylines (fill mode none) and polygons.
int OutputPolyline(const OutputCall& call, RealizedBrush* brush, BYTE fillMode) {
  if (call.count < 2) return 1;
  if (call.count == 2 && !GetOpenPath(call.dev)) {
    const POINTS* p = call.points;
    return RecordLine(call.dev, call.pen, call.drawMode, call.clip, p[0].x, p[0].y, p[1].x, p[1].y) ? 1 : 0;
  }
  ListOutput out(call);
  if (fillMode == metstream::kFillNone) out.Append(call.count, call.points, kFigure, 0);
  else AppendPolygon(out, call.count, call.points);
  return out.Finish(brush, fillMode);
}

// Segments (p0, p1), (p2, p3) ...: pairs that continue one another join,
// the others stand apart.
int OutputSegments(const OutputCall& call) {
  if (call.count < 2 || !PenDraws(call.pen)) return 1;
  ListOutput out(call);
  const LONG pairs = call.count / 2;
  for (LONG i = 0; i < pairs; ++i) {
    WORD flags = kPieceNewIfApart;
    if (i == 0) flags |= kPieceNewFigure;
    if (i == pairs - 1) flags |= kPieceEndFigure;
    if (!out.Append(2, call.points + 2 * i, flags, kPieceNewIfApart)) break;
  }
  RealizedBrush hollow = HollowBrush();
  return out.Finish(&hollow, metstream::kFillNone);
}

// A rectangle in the open path: its corners, and the first again, so that
// the figure is closed.
int AppendRectToPath(const OutputCall& call, const RECT& r) {
  const POINTS corners[5] = {{SHORT(r.left), SHORT(r.top)},
                             {SHORT(r.right), SHORT(r.top)},
                             {SHORT(r.right), SHORT(r.bottom)},
                             {SHORT(r.left), SHORT(r.bottom)},
                             {SHORT(r.left), SHORT(r.top)}};
  ListOutput out(call);
  out.Append(5, corners, 0, 0);
  return out.Finish(nullptr, 0);
}

}  // namespace

ListOutput::ListOutput(const OutputCall& c) : call(c), path(GetOpenPath(c.dev)) {
  list = path ? path : StartPointList(c.dev);
  failed = list == nullptr;
}

bool ListOutput::Append(LONG count, const POINTS* points, WORD outside, WORD inside) {
  if (failed) return false;
  WORD flags = path ? inside : outside;
  if (path && first_) flags |= kPieceNewIfApart;
  first_ = false;
  if (!AppendListPoints(call.dev, list, count, points, 0, flags)) failed = true;
  return !failed;
}

int ListOutput::Finish(RealizedBrush* brush, BYTE fillMode) {
  if (failed) return 0;
  if (path || list->totalPoints == 0) return 1;
  return RecordPolyOutput(call.dev, list, call.pen, brush, call.drawMode, call.clip, fillMode) ? 1 : 0;
}

int OutputLines(const OutputCall& call, RealizedBrush* brush, BYTE fillMode) {
  switch (call.dev->sPolyMode) {
    case kPolyModeBezier: return OutputBezier(call, brush, fillMode);
    case kPolyModeSegments:
    case kPolyModeSegmentsToo: return OutputSegments(call);
    default: break;
  }
  RECT rect;
  if (!GetOpenPath(call.dev) && IsRectanglePolyline(call.count, call.points, &rect))
    return RecordFillRect(call.dev, call.pen, brush, call.drawMode, call.clip, rect.left, rect.top, rect.right,
                          rect.bottom)
               ? 1
               : 0;
  return OutputPolyline(call, brush, fillMode);
}

// A chain of cubic segments; an incomplete last segment (one or two points
// short) is drawn as a straight segment to the last point.
int OutputBezier(const OutputCall& call, RealizedBrush* brush, BYTE fillMode) {
  const LONG n = call.count;
  if (n < 2) return 1;
  const POINTS* p = call.points;
  ListOutput out(call);
  const LONG rest = (n - 1) % 3;
  if (rest == 0) {
    out.Append(n, p, kFigure | kPieceBezier, kPieceBezier);
  } else {
    const LONG whole = n - rest;  // points of the complete segments
    if (whole >= 4) out.Append(whole, p, kPieceNewFigure | kPieceBezier, kPieceBezier);
    POINTS tail[4];
    if (rest == 1) tail[0] = p[n - 2], tail[1] = tail[2] = tail[3] = p[n - 1];
    else tail[0] = p[n - 3], tail[1] = tail[2] = p[n - 2], tail[3] = p[n - 1];
    out.Append(4, tail, kPieceEndFigure | kPieceBezier, kPieceBezier);
  }
  return out.Finish(brush, fillMode);
}

int OutputPolyPolygon(const OutputCall& call, BYTE fillMode) {
  if (call.count <= 0 || !call.points) return call.count < 0 ? 0 : 1;
  POLYPOLYARGS args;
  std::memcpy(&args, call.points, sizeof args);
  if (!args.lpCounts || !args.lpPoints) return 0;
  ListOutput out(call);
  size_t at = 0;
  for (LONG i = 0; i < call.count; ++i) {
    const DWORD n = args.lpCounts[i];
    if (n > kPointListCapacity) return 0;  // more than any list holds
    if (n >= 2 && !AppendPolygon(out, LONG(n), args.lpPoints + at)) return 0;
    at += n;
  }
  return out.Finish(call.brush, fillMode);
}

int OutputRectangle(const OutputCall& call) {
  if (call.count < 2) return 0;
  const POINTS* p = call.points;
  LONG left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
  LONG top = std::min(p[0].y, p[1].y), bottom = std::max(p[0].y, p[1].y);
  if (PenDraws(call.pen)) --right, --bottom;
  if (GetOpenPath(call.dev)) return AppendRectToPath(call, RECT{left, top, right, bottom});
  return RecordFillRect(call.dev, call.pen, call.brush, call.drawMode, call.clip, left, top, right, bottom) ? 1 : 0;
}

}  // namespace imgdrv
