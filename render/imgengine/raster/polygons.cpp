// Polygons, polylines and curves of a point list, and the regions of clip
// paths.
//
// A point list is a run of figures (the flags of records.h): each a start
// point, then lines and cubic Bezier segments; a figure whose last point is
// its first is closed. Closed figures without curves are drawn as
// PolyPolygon draws them (fill and outline in one, the outline's pixels
// left out of the fill); open figures are outlined as polylines and, when
// the record fills, filled closed as any fill is; curves go through the GDI
// layer's own Bezier calls and paths, so they are flattened as it
// flattens them.
#include <algorithm>
#include <cstring>

#include "paint.h"

namespace imgraster {

using namespace metstream;

namespace {

struct Figure {
  POINT start{};
  std::vector<POINT> points;  // after start: line ends, or control, control, end of curves
  std::vector<bool> curve;    // per point: part of a Bezier segment
  bool closed = false;
  bool curves = false;
};

POINT At(const std::pair<int32_t, int32_t>& p) { return POINT{Limit(p.first), Limit(p.second)}; }

std::vector<Figure> Figures(const Record& list) {
  std::vector<Figure> figures;
  bool open = false;
  for (const Piece& piece : PointListPieces(list)) {
    if (piece.points.empty()) continue;
    if (!open || (piece.flags & kPieceNewFigure)) {
      figures.push_back(Figure{});
      figures.back().start = At(piece.points[0]);
      open = true;
    } else {
      const POINT p = At(piece.points[0]);
      const POINT last = figures.back().points.empty() ? figures.back().start : figures.back().points.back();
      if (p.x != last.x || p.y != last.y) {
        figures.back().points.push_back(p);
        figures.back().curve.push_back(false);
      }
    }
    Figure& f = figures.back();
    const bool bezier = (piece.flags & kPieceBezier) != 0;
    const size_t n = bezier ? 1 + (piece.points.size() - 1) / 3 * 3 : piece.points.size();
    for (size_t i = 1; i < n; ++i) {
      const POINT p = At(piece.points[i]);
      const POINT last = f.points.empty() ? f.start : f.points.back();
      if (!bezier && p.x == last.x && p.y == last.y) continue;
      f.points.push_back(p);
      f.curve.push_back(bezier);
      f.curves |= bezier;
    }
    if (piece.flags & kPieceEndFigure) open = false;
  }
  for (Figure& f : figures) {
    if (f.points.empty()) continue;
    const POINT& last = f.points.back();
    f.closed = last.x == f.start.x && last.y == f.start.y && f.points.size() >= 2;
  }
  return figures;
}

// The figure's outline from its start, as lines and curves from the
// current position.
void Trace(HDC dc, const Figure& f) {
  MoveToEx(dc, f.start.x, f.start.y, nullptr);
  for (size_t i = 0; i < f.points.size();) {
    size_t j = i;
    while (j < f.points.size() && f.curve[j] == f.curve[i]) ++j;
    if (f.curve[i]) PolyBezierTo(dc, f.points.data() + i, DWORD(j - i));
    else PolylineTo(dc, f.points.data() + i, DWORD(j - i));
    i = j;
  }
}

// The corners of a closed figure without curves: its points less the
// repeated start.
std::vector<POINT> Corners(const Figure& f) {
  std::vector<POINT> p{f.start};
  p.insert(p.end(), f.points.begin(), f.points.end());
  if (f.closed) p.pop_back();
  return p;
}

void FillAsPolygons(HDC dc, const std::vector<Figure>& figures) {
  std::vector<POINT> all;
  std::vector<INT> counts;
  for (const Figure& f : figures) {
    std::vector<POINT> c = Corners(f);
    all.insert(all.end(), c.begin(), c.end());
    counts.push_back(INT(c.size()));
  }
  if (!counts.empty()) PolyPolygon(dc, all.data(), counts.data(), int(counts.size()));
}

}  // namespace

Result Rasteriser::PolyOutput(const Record& r, const Place& place) {
  const MetPolyOutput rec = RecordAs<MetPolyOutput>(r);
  BrushPenClip d;
  Result res = ResolveDrawing(rec.brush, rec.pen, rec.clip, place.objects, format_.colour, &d);
  const Record* list = place.objects.PointList(rec.pointList);
  if (!list) res = Worse(res, Result::kDamaged);
  if (res != Result::kDrawn) return res;
  if (!d.pen.draws && !d.brush.fills) return Result::kDrawn;
  const MetPointList head = RecordAs<MetPointList>(*list);
  if (!MayReach(place, head.bounds[1], head.bounds[3], d.pen.width)) return Result::kDrawn;
  std::vector<Figure> figures = Figures(*list);
  figures.erase(std::remove_if(figures.begin(), figures.end(), [](const Figure& f) { return f.points.empty(); }),
                figures.end());
  if (figures.empty()) return Result::kDrawn;
  const bool curves = std::any_of(figures.begin(), figures.end(), [](const Figure& f) { return f.curves; });
  const bool allClosed = std::all_of(figures.begin(), figures.end(), [](const Figure& f) { return f.closed; });

  Canvas c(place, place.objects);
  if (!c.SetClip(d.clip)) return Result::kDrawn;
  HDC dc = c.dc();
  c.SetRop2(rec.rop);
  SetPolyFillMode(dc, rec.fillMode == kFillWinding ? WINDING : ALTERNATE);
  bool outlined = false;
  if (d.brush.fills) {
    c.SetBrush(d.brush, rec.brushOrgX, rec.brushOrgY);
    if (!curves && allClosed) {
      c.SetPen(d.pen);  // fill and outline in one, as PolyPolygon draws them
      FillAsPolygons(dc, figures);
      outlined = true;
    } else if (!curves) {
      FillAsPolygons(dc, figures);
    } else {
      BeginPath(dc);
      for (const Figure& f : figures) {
        Trace(dc, f);
        CloseFigure(dc);
      }
      EndPath(dc);
      FillPath(dc);
    }
    SelectObject(dc, GetStockObject(NULL_BRUSH));
  }
  if (!outlined && d.pen.draws) {
    c.SetPen(d.pen);
    for (const Figure& f : figures) {
      if (f.closed && !f.curves) {
        const std::vector<POINT> corners = Corners(f);
        Polygon(dc, corners.data(), int(corners.size()));
      } else {
        Trace(dc, f);
      }
    }
  }
  return Result::kDrawn;
}

HRGN ClipPathRegion(const Record& path, const PageObjects& objects, bool* damaged) {
  *damaged = false;
  HRGN region = nullptr;
  for (const MetClipPathLevel& level : ClipPathLevels(path)) {
    if (!level.pointList) continue;
    const Record* list = objects.PointList(level.pointList);
    if (!list) {
      *damaged = true;
      break;
    }
    // The path's figures by the level's fill rule (curves by their
    // control polygons).
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    for (const Figure& f : Figures(*list)) {
      std::vector<POINT> p{f.start};
      p.insert(p.end(), f.points.begin(), f.points.end());
      if (p.size() < 3) continue;
      HRGN piece = CreatePolygonRgn(p.data(), int(p.size()), level.fillMode == kFillWinding ? WINDING : ALTERNATE);
      CombineRgn(shape, shape, piece, level.fillMode == kFillWinding ? RGN_OR : RGN_XOR);
      DeleteObject(piece);
    }
    if (!region) {
      region = CreateRectRgn(-(1 << 24), -(1 << 24), 1 << 24, 1 << 24);
    }
    CombineRgn(region, region, shape, level.action == kClipPathExclusive ? RGN_DIFF : RGN_AND);
    DeleteObject(shape);
  }
  // A clip path whose levels hold no path yet limits nothing.
  if (!*damaged && !region) region = CreateRectRgn(-(1 << 24), -(1 << 24), 1 << 24, 1 << 24);
  if (*damaged && region) {
    DeleteObject(region);
    region = nullptr;
  }
  return region;
}

}  // namespace imgraster
