// Colours, references and the strip's device context for one record.
#include "paint.h"

#include <algorithm>
#include <cstring>

namespace imgraster {

namespace {

// Pen records' style codes and the GDI pen styles they stand for.
int PenStyleOf(uint32_t code) {
  // The caller passes only the low 16 bits of the record's style, so bits above them can't turn a
  // dashed pen into the solid default.
  switch (code) {
    case metstream::kPenDash: return PS_DASH;
    case metstream::kPenDot: return PS_DOT;
    case metstream::kPenDashDot: return PS_DASHDOT;
    case metstream::kPenDashDotDot: return PS_DASHDOTDOT;
    case metstream::kPenInsideFrame: return PS_INSIDEFRAME;
    default: return PS_SOLID;  // the geometric pen, whatever its cap and join
  }
}

}  // namespace

// Only the three colour bytes are read, so the direct-colour flag in the top bit never reaches the
// COLORREF.
COLORREF ColourOf(uint32_t reference, bool colourPage) {
  const uint32_t r = reference & 0xFF, g = (reference >> 8) & 0xFF, b = (reference >> 16) & 0xFF;
  if (colourPage) return RGB(r, g, b);
  // The weights add up to 256, so the shift keeps white at 255 and black at 0; pure red gives 74 *
  // 255 >> 8 = 73.
  const uint32_t gray = (74 * r + 155 * g + 27 * b) >> 8;
  return RGB(gray, gray, gray);
}

// On a tie the first answer stands, and kKept ranks with kDrawn.
Result Worse(Result a, Result b) {
  auto rank = [](Result r) { return r == Result::kDamaged ? 2 : r == Result::kNotRendered ? 1 : 0; };
  return rank(b) > rank(a) ? b : a;
}

int Limit(long long v) {
  constexpr long long kFar = 1 << 24;  // pixels: far beyond any page at any resolution
  // Clamped while still 64-bit, because narrowing first could wrap a far point round to the
  // opposite side.
  return static_cast<int>(std::clamp(v, -kFar, kFar));
}

// The two rows may come in either order, and both comparisons include equality, so a doubtful
// record is drawn rather than dropped. With the strip at rows 100 to 150 and dy 10, rows 20 to 80
// land on 30 to 90 and miss; a margin of 10 reaches 100 and counts.
bool MayReach(const Place& place, long long top, long long bottom, long long margin) {
  const long long t = std::min(top, bottom) + place.dy - margin, b = std::max(top, bottom) + place.dy + margin;
  return b >= place.strip.top() && t <= place.strip.bottom();
}

// Rectangle clips are looked up before clip paths. The spec only points into the page's objects,
// so it must not outlive them.
Result ResolveClip(uint32_t reference, const PageObjects& objects, ClipSpec* clip) {
  *clip = ClipSpec{};
  if (reference == 0) return Result::kDrawn;
  if ((clip->rects = objects.Clip(reference))) return Result::kDrawn;
  if ((clip->path = objects.ClipPath(reference))) {
    // A clip path applies over the clip record it names.
    const uint32_t base = metstream::RecordAs<metstream::MetClipPath>(*clip->path).clip;
    if (base && !(clip->rects = objects.Clip(base))) return Result::kDamaged;
    // Checked before anything is drawn, since Canvas::SetClip answers false both for a missing
    // point list and for an empty clip. A level without a point list is allowed; ClipPathRegion
    // skips it.
    for (const metstream::MetClipPathLevel& level : metstream::ClipPathLevels(*clip->path))
      if (level.pointList && !objects.PointList(level.pointList)) return Result::kDamaged;
    return Result::kDrawn;
  }
  return Result::kDamaged;
}

Result ResolveBrush(uint32_t reference, const PageObjects& objects, bool colourPage, BrushSpec* brush) {
  *brush = BrushSpec{};
  if (reference == 0) return Result::kDrawn;
  // Set before the lookup, so a damaged pattern leaves a brush that fills with no pattern; use the
  // spec only after kDrawn.
  brush->fills = true;
  if (IsDirectColour(reference)) {
    brush->colour = ColourOf(reference, colourPage);
    return Result::kDrawn;
  }
  const metstream::Record* record = objects.BrushPattern(reference);
  if (!record) return Result::kDamaged;
  const uint32_t id = metstream::RecordAs<metstream::MetBrushPattern>(*record).bitmap;
  brush->pattern = objects.bitmaps().Find(id);
  return brush->pattern ? Result::kDrawn : Result::kDamaged;
}

Result ResolvePen(uint32_t reference, const PageObjects& objects, bool colourPage, PenSpec* pen) {
  *pen = PenSpec{};
  if (reference == 0) return Result::kDrawn;
  pen->draws = true;
  if (IsDirectColour(reference)) {
    pen->colour = ColourOf(reference, colourPage);
    return Result::kDrawn;
  }
  const metstream::Record* record = objects.Pen(reference);
  if (!record) return Result::kDamaged;
  const metstream::MetPen p = metstream::RecordAs<metstream::MetPen>(*record);
  pen->style = PenStyleOf(p.style & 0xFFFF);
  // A zero or negative width becomes 1.
  pen->width = std::clamp(p.width, 1, 4096);
  pen->colour = ColourOf(p.colour, colourPage);
  return Result::kDrawn;
}

Result ResolveDrawing(uint32_t brush, uint32_t pen, uint32_t clip, const PageObjects& objects, bool colourPage,
                      BrushPenClip* d) {
  Result res = ResolveBrush(brush, objects, colourPage, &d->brush);
  res = Worse(res, ResolvePen(pen, objects, colourPage, &d->pen));
  return Worse(res, ResolveClip(clip, objects, &d->clip));
}

Canvas::Canvas(const Place& place, const PageObjects& objects)
    : dc_(place.strip.dc()), strip_(place.strip), objects_(objects), dx_(place.dx), dy_(place.dy) {
  // Saved before the first change, so that the destructor restores the state the strip had between
  // records.
  saved_ = SaveDC(dc_);
  // With strip top 200 and dy 30, record row 180 lands on device row 10.
  SetViewportOrgEx(dc_, dx_, dy_ - strip_.top(), nullptr);
  SetBkMode(dc_, TRANSPARENT);
  // SetPen and SetBrush return early for a spec that draws nothing, and these null objects then
  // keep the outline or fill out.
  SelectObject(dc_, GetStockObject(NULL_PEN));
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  // Pens, colour brushes and text take the page's colours (ColourOf);
  // what draws a bitmap's colours touches the strip with Touch.
  strip_.TouchInPageColours();
}

Canvas::~Canvas() {
  // Restoring first deselects the pen and brush made here; GDI does not delete an object still
  // selected.
  RestoreDC(dc_, saved_);
  if (pen_) DeleteObject(pen_);
  if (brush_) DeleteObject(brush_);
  if (patternBitmap_) DeleteObject(patternBitmap_);
}

void Canvas::DrawsBitmapColours() { strip_.Touch(); }

int Canvas::DeviceX(long long x) const { return Limit(x + dx_); }
int Canvas::DeviceY(long long y) const { return Limit(y + dy_ - strip_.top()); }

bool Canvas::SetClip(const ClipSpec& clip) {
  if (!clip.rects && !clip.path) return true;
  HRGN region = nullptr;
  if (clip.rects) {
    // Starts empty and grows by union, so a list without rectangles clips everything away.
    region = CreateRectRgn(0, 0, 0, 0);
    for (const Rect& r : *clip.rects) {
      HRGN piece = CreateRectRgn(DeviceX(r.left), DeviceY(r.top), DeviceX(r.right), DeviceY(r.bottom));
      CombineRgn(region, region, piece, RGN_OR);
      DeleteObject(piece);
    }
  }
  if (clip.path) {
    bool damaged = false;
    HRGN path = ClipPathRegion(*clip.path, objects_, &damaged);
    if (!path) {
      if (region) DeleteObject(region);
      return false;
    }
    // The path's region is in record coordinates, while clip regions are in device units that the
    // viewport origin does not move.
    OffsetRgn(path, dx_, dy_ - strip_.top());
    if (region) {
      CombineRgn(region, region, path, RGN_AND);
      DeleteObject(path);
    } else {
      region = path;
    }
  }
  RECT box{};
  const bool any = GetRgnBox(region, &box) != NULLREGION;
  // The device context takes a copy, so the region can be deleted next.
  SelectClipRgn(dc_, region);
  DeleteObject(region);
  return any;
}

void Canvas::SetPen(const PenSpec& pen) {
  if (!pen.draws) return;
  // Width 0 is GDI's one-pixel pen; dashes and dots need it, as CreatePen draws wider ones solid.
  HPEN made = CreatePen(pen.style, pen.width <= 1 ? 0 : pen.width, pen.colour);
  SelectObject(dc_, made);
  if (pen_) DeleteObject(pen_);
  pen_ = made;
}

void Canvas::SetBrush(const BrushSpec& brush, int originX, int originY) {
  if (!brush.fills) return;
  HBRUSH made = nullptr;
  if (brush.pattern) {
    // The pattern as a colour bitmap: its colours are the ones the driver
    // gave it, whatever the text and background colours are now.
    const Dib& p = *brush.pattern;
    BITMAPINFO info{};
    // The negative height makes the rows top-down.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), p.width(), -p.height(), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && SetDIBits(dc_, bitmap, 0, UINT(p.height()), p.bits.data(), p.header(), DIB_RGB_COLORS) > 0)
      made = CreatePatternBrush(bitmap);
    if (patternBitmap_) DeleteObject(patternBitmap_);
    patternBitmap_ = bitmap;
    // The origin follows the page, not the strip, so the pattern joins across strips: with origin
    // 0 and strip top 100 it is -100, and an 8-row pattern starts at its row 4.
    SetBrushOrgEx(dc_, DeviceX(originX), DeviceY(originY), nullptr);
    strip_.Touch();
  } else {
    made = CreateSolidBrush(brush.colour);
  }
  if (!made) return;
  // Selected before the old brush is deleted, which frees that one for deletion.
  SelectObject(dc_, made);
  if (brush_) DeleteObject(brush_);
  brush_ = made;
}

void Canvas::SetRop2(int rop2) { SetROP2(dc_, rop2 >= 1 && rop2 <= 16 ? rop2 : R2_COPYPEN); }

}  // namespace imgraster
