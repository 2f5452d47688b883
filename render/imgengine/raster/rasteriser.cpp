// The drawing records by kind: rectangles, lines and transfers here,
// polygons in polygons.cpp, text in text.cpp.
#include "paint.h"

namespace imgraster {

using namespace metstream;

namespace {

// A binary raster operation (the draw mode's codes 1 to 16: code - 1 is
// the truth table over pen and destination, bit pen << 1 | destination) as
// the ternary one with the pattern in the pen's place; other codes copy.
DWORD Rop3OfRop2(int rop2) {
  if (rop2 < 1 || rop2 > 16) rop2 = R2_COPYPEN;
  const unsigned table = unsigned(rop2 - 1);
  unsigned index = 0;
  for (unsigned k = 0; k < 8; ++k)
    if (table >> (((k >> 2) & 1) << 1 | (k & 1)) & 1) index |= 1u << k;
  return DWORD(index) << 16;
}

bool UsesPattern(DWORD rop) {
  const unsigned r = (rop >> 16) & 0xFF;
  return (r >> 4) != (r & 0xF);
}

}  // namespace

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
  BrushSpec brush;
  if (Result res = ResolveBrush(rec.brush, place.objects, format_.colour, &brush); res != Result::kDrawn) return res;
  if (!brush.fills || !MayReach(place, rec.rect[1], rec.rect[3])) return Result::kDrawn;
  Canvas c(place, place.objects);
  c.SetBrush(brush, 0, 0);
  const int l = Limit(rec.rect[0]), t = Limit(rec.rect[1]);
  PatBlt(c.dc(), l, t, Limit(rec.rect[2]) - l, Limit(rec.rect[3]) - t, PATCOPY);
  return Result::kDrawn;
}

Result Rasteriser::FillRect(const Record& r, const Place& place) {
  const MetFillRect rec = RecordAs<MetFillRect>(r);
  BrushPenClip d;
  if (Result res = ResolveDrawing(rec.brush, rec.pen, rec.clip, place.objects, format_.colour, &d);
      res != Result::kDrawn)
    return res;
  const Rect rect{rec.rect[0], rec.rect[1], rec.rect[2], rec.rect[3]};
  if (rect.Empty() || !MayReach(place, rect.top, rect.bottom, d.pen.width)) return Result::kDrawn;
  const DWORD rop = Rop3OfRop2(rec.rop);
  if (!d.pen.draws && !d.brush.fills && UsesPattern(rop)) return Result::kDrawn;  // a hollow brush
  Canvas c(place, place.objects);
  if (!c.SetClip(d.clip)) return Result::kDrawn;
  c.SetBrush(d.brush, rec.brushOrgX, rec.brushOrgY);
  if (d.pen.draws) {
    // An outlined rectangle, as Rectangle draws it.
    c.SetPen(d.pen);
    c.SetRop2(rec.rop);
    Rectangle(c.dc(), Limit(rect.left), Limit(rect.top), Limit(rect.right), Limit(rect.bottom));
  } else {
    const int l = Limit(rect.left), t = Limit(rect.top);
    PatBlt(c.dc(), l, t, Limit(rect.right) - l, Limit(rect.bottom) - t, rop);
  }
  return Result::kDrawn;
}

Result Rasteriser::Line(const Record& r, const Place& place) {
  const MetLine rec = RecordAs<MetLine>(r);
  PenSpec pen;
  ClipSpec clip;
  const Result res = Worse(ResolvePen(rec.pen, place.objects, format_.colour, &pen),
                           ResolveClip(rec.clip, place.objects, &clip));
  if (res != Result::kDrawn || !pen.draws || !MayReach(place, rec.y1, rec.y2, pen.width)) return res;
  Canvas c(place, place.objects);
  if (!c.SetClip(clip)) return Result::kDrawn;
  c.SetPen(pen);
  c.SetRop2(rec.rop);
  MoveToEx(c.dc(), Limit(rec.x1), Limit(rec.y1), nullptr);
  LineTo(c.dc(), Limit(rec.x2), Limit(rec.y2));
  return Result::kDrawn;
}

// A transfer: the record's bitmap (or a solid colour standing for a source
// of one colour) through the ternary raster operation with its brush.
Result Rasteriser::BitBlt(const Record& r, const Place& place) {
  const MetBitBlt rec = RecordAs<MetBitBlt>(r);
  BrushSpec brush;
  ClipSpec clip;
  Result res = Worse(ResolveBrush(rec.brush, place.objects, format_.colour, &brush),
                     ResolveClip(rec.clip, place.objects, &clip));
  const Dib* dib = nullptr;
  if (rec.bitmap && !(dib = place.objects.bitmaps().Find(rec.bitmap))) res = Worse(res, Result::kDamaged);
  if (res != Result::kDrawn) return res;
  const DWORD rop = DWORD(rec.rop & 0xFF) << 16;
  const int l = Limit(rec.dest[0]), t = Limit(rec.dest[1]), w = Limit(rec.dest[2]) - l, h = Limit(rec.dest[3]) - t;
  if (w <= 0 || h <= 0 || !MayReach(place, t, t + h)) return Result::kDrawn;
  if (!dib && UsesPattern(rop) && !brush.fills) return Result::kDrawn;
  Canvas c(place, place.objects);
  if (!c.SetClip(clip)) return Result::kDrawn;
  c.SetBrush(brush, rec.brushOrgX, rec.brushOrgY);
  if (!dib) {
    PatBlt(c.dc(), l, t, w, h, rop);
    return Result::kDrawn;
  }
  c.DrawsBitmapColours();
  // The bitmap holds the source rectangle itself; run-length data comes
  // whole, with the rectangle's corner in the record.
  const bool whole = dib->header()->bmiHeader.biCompression == BI_RLE4 ||
                     dib->header()->bmiHeader.biCompression == BI_RLE8;
  StretchDIBits(c.dc(), l, t, w, h, whole ? Limit(rec.srcLeft) : 0, whole ? Limit(rec.srcTop) : 0, w, h, dib->bits.data(),
                dib->header(), DIB_RGB_COLORS, rop);
  return Result::kDrawn;
}

Result Rasteriser::StretchBlt(const Record& r, const Place& place) {
  const MetStretchBlt rec = RecordAs<MetStretchBlt>(r);
  BrushSpec brush;
  ClipSpec clip;
  Result res = Worse(ResolveBrush(rec.brush, place.objects, format_.colour, &brush),
                     ResolveClip(rec.clip, place.objects, &clip));
  const Dib* dib = place.objects.bitmaps().Find(rec.bitmap);
  if (!dib) res = Worse(res, Result::kDamaged);
  if (res != Result::kDrawn) return res;
  const DWORD rop = DWORD(rec.rop & 0xFF) << 16;
  // Mirrored transfers come with their destination edges exchanged.
  const int l = Limit(rec.dest[0]), t = Limit(rec.dest[1]), w = Limit(rec.dest[2]) - l, h = Limit(rec.dest[3]) - t;
  if (w == 0 || h == 0 || !MayReach(place, rec.dest[1], rec.dest[3])) return Result::kDrawn;
  const bool whole = dib->header()->bmiHeader.biCompression == BI_RLE4 ||
                     dib->header()->bmiHeader.biCompression == BI_RLE8;
  // Run-length data names its source rectangle by its edges; other
  // bitmaps are the source rectangle.
  const int sx = whole ? Limit(rec.src[0]) : 0, sy = whole ? Limit(rec.src[1]) : 0;
  const int sw = Limit(whole ? static_cast<long long>(rec.src[2]) - rec.src[0] : rec.src[2]);
  const int sh = Limit(whole ? static_cast<long long>(rec.src[3]) - rec.src[1] : rec.src[3]);
  if (sw <= 0 || sh <= 0) return Result::kDrawn;
  Canvas c(place, place.objects);
  if (!c.SetClip(clip)) return Result::kDrawn;
  c.SetBrush(brush, 0, 0);
  c.DrawsBitmapColours();
  SetStretchBltMode(c.dc(), rec.mode >= BLACKONWHITE && rec.mode <= HALFTONE ? rec.mode : COLORONCOLOR);
  StretchDIBits(c.dc(), l, t, w, h, sx, sy, sw, sh, dib->bits.data(), dib->header(), DIB_RGB_COLORS, rop);
  return Result::kDrawn;
}

// The application's own data for the device: nothing the page shows.
Result Rasteriser::RawData(const Record&, const Place&) { return Result::kNotRendered; }

}  // namespace imgraster
