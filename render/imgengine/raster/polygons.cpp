// Polygons and polylines of a point list: filled by the alternate or the
// winding rule, outlined with the pen.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "paint.h"

namespace imgraster {

using namespace metstream;

namespace {

constexpr uint16_t kPieceBezier = 0x4;

struct Point {
  long long x, y;
};

struct Piece {
  uint16_t flags;
  std::vector<Point> points;
};

// The pieces of a point list record; false when they do not fit it.
bool ReadPieces(const Record& r, std::vector<Piece>& pieces) {
  const MetPointList head = RecordAs<MetPointList>(r);
  size_t at = kPointListFixed;
  for (uint32_t i = 0; i < head.pieces; ++i) {
    if (at + 8 > r.length) return false;
    Piece piece;
    uint32_t count;
    std::memcpy(&piece.flags, r.bytes + at, 2);
    std::memcpy(&count, r.bytes + at + 4, 4);
    at += 8;
    if (count > (r.length - at) / 8) return false;
    piece.points.resize(count);
    for (uint32_t k = 0; k < count; ++k, at += 8) {
      int32_t xy[2];
      std::memcpy(xy, r.bytes + at, 8);
      piece.points[k] = {xy[0], xy[1]};
    }
    pieces.push_back(std::move(piece));
  }
  return true;
}

// Fills the closed pieces row by row: a pixel is inside when its centre
// is, so left and top edges are filled and right and bottom ones are not.
void FillPieces(SpanTarget& target, const std::vector<Piece>& pieces, bool winding, const Paint& paint) {
  struct Edge {
    double x0, y0, x1, y1;
    int direction;
  };
  std::vector<Edge> edges;
  for (const Piece& piece : pieces) {
    const size_t n = piece.points.size();
    for (size_t i = 0; n > 1 && i < n; ++i) {
      const Point& a = piece.points[i];
      const Point& b = piece.points[(i + 1) % n];
      if (a.y == b.y) continue;
      if (a.y < b.y) edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), 1});
      else edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y), -1});
    }
  }
  if (edges.empty()) return;
  std::vector<std::pair<double, int>> crossings;
  for (int row = target.firstRow(); row < target.endRow(); ++row) {
    const double y = static_cast<double>(row) - target.dy() + 0.5;
    crossings.clear();
    for (const Edge& e : edges)
      if (y >= e.y0 && y < e.y1) crossings.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.direction});
    std::sort(crossings.begin(), crossings.end());
    int inside = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      inside = winding ? inside + crossings[i].second : inside ^ 1;
      if (inside == 0) continue;
      const double a = std::ceil(crossings[i].first - 0.5), b = std::ceil(crossings[i + 1].first - 0.5);
      const double limit = 1e15;
      target.Span(row - target.dy(), static_cast<long long>(std::clamp(a, -limit, limit)),
                  static_cast<long long>(std::clamp(b, -limit, limit)), paint);
    }
  }
}

}  // namespace

Result Rasteriser::PolyOutput(const Record& r, const Place& place) {
  const MetPolyOutput rec = RecordAs<MetPolyOutput>(r);
  BrushPenClip d;
  Result res = ResolveDrawing(rec.brush, rec.pen, rec.clip, place.objects, format_.colour, &d);
  const bool fills = d.fills;
  const Colour colour = d.colour;
  const Pen& pen = d.pen;
  const std::vector<Rect>* clip = d.clip;
  const Record* list = place.objects.PointList(rec.pointList);
  if (!list) res = Worse(res, Result::kDamaged);
  if (res != Result::kDrawn) return res;
  std::vector<Piece> pieces;
  if (!ReadPieces(*list, pieces)) return Result::kDamaged;
  for (const Piece& piece : pieces)
    if (piece.flags & kPieceBezier) return Result::kNotRendered;  // curves are flattened later
  SpanTarget target(place, format_, clip);
  if (fills && rec.fillMode != 0) FillPieces(target, pieces, rec.fillMode == 2, Paint{colour, rec.rop});
  if (pen.draws) {
    // A polygon's outline is closed; a polyline's (fill mode 0) is not.
    for (const Piece& piece : pieces) {
      const size_t n = piece.points.size();
      const size_t segments = rec.fillMode != 0 ? n : n - 1;
      for (size_t i = 0; n > 1 && i < segments; ++i) {
        const Point& a = piece.points[i];
        const Point& b = piece.points[(i + 1) % n];
        DrawLine(target, a.x, a.y, b.x, b.y, pen, rec.rop);
      }
    }
  }
  return Result::kDrawn;
}

}  // namespace imgraster
