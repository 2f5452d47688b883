// The drawing records by kind: rectangles and lines here, polygons in
// polygons.cpp; the kinds not drawn yet answer so.
#include "paint.h"

namespace imgraster {

using namespace metstream;

Result Rasteriser::Draw(const Record& r, const Place& place) {
  if (PageObjects::IsObjectRecord(r.type)) return Result::kKept;
  switch (r.baseType()) {
    case kMetSolidRect: return SolidRect(r, place);
    case kMetFillRect: return FillRect(r, place);
    case kMetLine: return Line(r, place);
    case kMetPolyOutput: return PolyOutput(r, place);
    case kMetBitBlt: return BitBlt(r, place);
    case kMetStretchBlt: return StretchBlt(r, place);
    case kMetText: return Text(r, place);
    case kMetRawData: return RawData(r, place);
    default: return Result::kNotRendered;
  }
}

Result Rasteriser::SolidRect(const Record& r, const Place& place) {
  const MetSolidRect rec = RecordAs<MetSolidRect>(r);
  bool fills = false;
  Colour colour;
  if (Result res = ResolveBrush(rec.brush, place.objects, format_.colour, &fills, &colour); res != Result::kDrawn)
    return res;
  if (!fills) return Result::kDrawn;
  SpanTarget target(place, format_, nullptr);
  target.Fill({rec.rect[0], rec.rect[1], rec.rect[2], rec.rect[3]}, Paint{colour, 13});
  return Result::kDrawn;
}

Result Rasteriser::FillRect(const Record& r, const Place& place) {
  const MetFillRect rec = RecordAs<MetFillRect>(r);
  BrushPenClip d;
  if (Result res = ResolveDrawing(rec.brush, rec.pen, rec.clip, place.objects, format_.colour, &d);
      res != Result::kDrawn)
    return res;
  const bool fills = d.fills;
  const Colour colour = d.colour;
  const Pen& pen = d.pen;
  const std::vector<Rect>* clip = d.clip;
  SpanTarget target(place, format_, clip);
  const Rect rect{rec.rect[0], rec.rect[1], rec.rect[2], rec.rect[3]};
  if (rect.Empty()) return Result::kDrawn;
  if (fills) target.Fill(rect, Paint{colour, rec.rop});
  if (pen.draws) {
    // The outline on the rectangle's border pixels.
    const long long l = rect.left, t = rect.top, rr = rect.right - 1, b = rect.bottom - 1;
    DrawLine(target, l, t, rr, t, pen, rec.rop);
    DrawLine(target, rr, t, rr, b, pen, rec.rop);
    DrawLine(target, rr, b, l, b, pen, rec.rop);
    DrawLine(target, l, b, l, t, pen, rec.rop);
  }
  return Result::kDrawn;
}

Result Rasteriser::Line(const Record& r, const Place& place) {
  const MetLine rec = RecordAs<MetLine>(r);
  Pen pen;
  const std::vector<Rect>* clip = nullptr;
  const Result res = Worse(ResolvePen(rec.pen, place.objects, format_.colour, &pen),
                           ResolveClip(rec.clip, place.objects, &clip));
  if (res != Result::kDrawn || !pen.draws) return res;
  SpanTarget target(place, format_, clip);
  DrawLine(target, rec.x1, rec.y1, rec.x2, rec.y2, pen, rec.rop);
  return Result::kDrawn;
}

// Bitmaps, stretched bitmaps, text and the application's raw data are
// drawn by a later rasteriser.
Result Rasteriser::BitBlt(const Record&, const Place&) { return Result::kNotRendered; }
Result Rasteriser::StretchBlt(const Record&, const Place&) { return Result::kNotRendered; }
Result Rasteriser::Text(const Record&, const Place&) { return Result::kNotRendered; }
Result Rasteriser::RawData(const Record&, const Place&) { return Result::kNotRendered; }

}  // namespace imgraster
