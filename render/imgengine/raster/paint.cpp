// Colours, raster operations, clipped spans and references.
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace imgraster {

namespace {

// A binary raster operation on one byte: code - 1 is the truth table of
// (pen, destination), bit (pen << 1 | destination).
uint8_t Rop2(uint8_t code, uint8_t pen, uint8_t dest) {
  const unsigned t = (code - 1u) & 15u;
  unsigned out = 0;
  if (t & 1) out |= ~pen & ~dest;
  if (t & 2) out |= ~pen & dest;
  if (t & 4) out |= pen & ~dest;
  if (t & 8) out |= pen & dest;
  return static_cast<uint8_t>(out);
}

int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::min<long long>(std::max<long long>(v, lo), hi)); }

}  // namespace

Colour ColourOf(uint32_t reference, bool colourPage) {
  Colour c;
  c.r = static_cast<uint8_t>(reference & 0xFF);
  c.g = static_cast<uint8_t>((reference >> 8) & 0xFF);
  c.b = static_cast<uint8_t>((reference >> 16) & 0xFF);
  if (!colourPage) c.r = c.g = c.b = static_cast<uint8_t>((74 * c.r + 155 * c.g + 27 * c.b) >> 8);
  return c;
}

Result Worse(Result a, Result b) {
  auto rank = [](Result r) { return r == Result::kDamaged ? 2 : r == Result::kNotRendered ? 1 : 0; };
  return rank(b) > rank(a) ? b : a;
}

SpanTarget::SpanTarget(const Place& place, const PageFormat& format, const std::vector<Rect>* clip)
    : strip_(place.strip),
      width_(std::min(format.width, place.strip.width())),
      dx_(place.dx),
      dy_(place.dy),
      firstRow_(std::max(0, place.strip.top())),
      endRow_(std::min(format.height, place.strip.bottom())),
      hasClip_(clip != nullptr) {
  if (clip) {
    for (const Rect& r : *clip) {
      Rect moved{Clamp(static_cast<long long>(r.left) + dx_, 0, width_), Clamp(static_cast<long long>(r.top) + dy_, 0, endRow_),
                 Clamp(static_cast<long long>(r.right) + dx_, 0, width_),
                 Clamp(static_cast<long long>(r.bottom) + dy_, 0, endRow_)};
      if (!moved.Empty()) clip_.push_back(moved);
    }
  }
}

void SpanTarget::PaintRun(uint8_t* row, int x0, int x1, const Paint& paint) {
  if (x1 <= x0 || paint.rop2 == 11) return;
  strip_.Touch();
  uint8_t* p = row + static_cast<size_t>(x0) * 3;
  if (paint.rop2 == 13) {
    for (int x = x0; x < x1; ++x, p += 3) {
      p[0] = paint.colour.b;
      p[1] = paint.colour.g;
      p[2] = paint.colour.r;
    }
    return;
  }
  for (int x = x0; x < x1; ++x, p += 3) {
    p[0] = Rop2(paint.rop2, paint.colour.b, p[0]);
    p[1] = Rop2(paint.rop2, paint.colour.g, p[1]);
    p[2] = Rop2(paint.rop2, paint.colour.r, p[2]);
  }
}

void SpanTarget::Span(int y, long long x0, long long x1, const Paint& paint) {
  const long long pageY = static_cast<long long>(y) + dy_;
  if (pageY < firstRow_ || pageY >= endRow_) return;
  const int row = static_cast<int>(pageY);
  const int left = Clamp(x0 + dx_, 0, width_), right = Clamp(x1 + dx_, 0, width_);
  if (right <= left) return;
  uint8_t* pixels = strip_.Row(row);
  if (!hasClip_) {
    PaintRun(pixels, left, right, paint);
    return;
  }
  // The clip's rectangles may overlap: each pixel is painted once.
  std::vector<std::pair<int, int>> runs;
  for (const Rect& c : clip_)
    if (row >= c.top && row < c.bottom) {
      const int a = std::max(left, c.left), b = std::min(right, c.right);
      if (a < b) runs.push_back({a, b});
    }
  std::sort(runs.begin(), runs.end());
  int done = left;
  for (const auto& [a, b] : runs) {
    const int from = std::max(a, done);
    if (from < b) PaintRun(pixels, from, b, paint);
    done = std::max(done, b);
  }
}

void SpanTarget::Fill(const Rect& rect, const Paint& paint) {
  const long long top = std::max<long long>(rect.top, static_cast<long long>(firstRow_) - dy_);
  const long long bottom = std::min<long long>(rect.bottom, static_cast<long long>(endRow_) - dy_);
  for (long long y = top; y < bottom; ++y) Span(static_cast<int>(y), rect.left, rect.right, paint);
}

Result ResolveClip(uint32_t reference, const PageObjects& objects, const std::vector<Rect>** clip) {
  *clip = nullptr;
  if (reference == 0) return Result::kDrawn;
  if ((*clip = objects.Clip(reference))) return Result::kDrawn;
  return objects.ClipPath(reference) ? Result::kNotRendered : Result::kDamaged;
}

Result ResolveBrush(uint32_t reference, const PageObjects& objects, bool colourPage, bool* fills, Colour* colour) {
  *fills = false;
  if (reference == 0) return Result::kDrawn;
  if (IsDirectColour(reference)) {
    *fills = true;
    *colour = ColourOf(reference, colourPage);
    return Result::kDrawn;
  }
  // Hatched and pattern brushes are bitmaps: not drawn yet.
  return objects.BrushPattern(reference) ? Result::kNotRendered : Result::kDamaged;
}

Result ResolvePen(uint32_t reference, const PageObjects& objects, bool colourPage, Pen* pen) {
  *pen = Pen{};
  if (reference == 0) return Result::kDrawn;
  if (IsDirectColour(reference)) {
    pen->draws = true;
    pen->colour = ColourOf(reference, colourPage);
    return Result::kDrawn;
  }
  const metstream::Record* record = objects.Pen(reference);
  if (!record) return Result::kDamaged;
  const metstream::MetPen p = metstream::RecordAs<metstream::MetPen>(*record);
  // Solid wide pens (the code 0x81 with cap and join, or inside-frame);
  // dashed and dotted ones are not drawn yet.
  if ((p.style & 0xFF) != 0x81 && p.style != 0x182) return Result::kNotRendered;
  pen->draws = true;
  pen->colour = ColourOf(p.colour, colourPage);
  pen->width = std::clamp(p.width, 1, 4096);
  return Result::kDrawn;
}

Result ResolveDrawing(uint32_t brush, uint32_t pen, uint32_t clip, const PageObjects& objects, bool colourPage,
                      BrushPenClip* d) {
  Result res = ResolveBrush(brush, objects, colourPage, &d->fills, &d->colour);
  res = Worse(res, ResolvePen(pen, objects, colourPage, &d->pen));
  return Worse(res, ResolveClip(clip, objects, &d->clip));
}

void DrawLine(SpanTarget& target, long long x1, long long y1, long long x2, long long y2, const Pen& pen,
              uint8_t rop2) {
  const Paint paint{pen.colour, rop2};
  const long long half = pen.width / 2;
  const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const bool xMajor = dx >= dy;
  const long long steps = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  if (steps == 0) return;  // the last point is left out, so nothing is drawn
  const int sMajor = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1, sMinor = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const long long majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
  // Point i (0 <= i < steps) lies on the major axis at i and on the minor
  // one at i * minor / steps rounded: each point is known by itself, so
  // every strip draws the same pixels of the line.
  auto minorAt = [&](long long i) {
    return static_cast<long long>((static_cast<__int128>(2) * i * minor + steps) / (2 * static_cast<__int128>(steps)));
  };
  // Only the points that can reach the strip's rows and the page's columns
  // are walked, so a line of any length costs what its visible part costs.
  const long long loX = -target.dx() - pen.width, hiX = target.width() - target.dx() + pen.width;
  const long long loY = static_cast<long long>(target.firstRow()) - target.dy() - pen.width;
  const long long hiY = static_cast<long long>(target.endRow()) - target.dy() + pen.width;
  const long long loMajor = xMajor ? loX : loY, hiMajor = xMajor ? hiX : hiY;
  const long long loMinor = xMajor ? loY : loX, hiMinor = xMajor ? hiY : hiX;
  // Offsets along each axis, in the direction the line runs.
  auto offsets = [](long long start, int s, long long lo, long long hi, long long* from, long long* to) {
    *from = s > 0 ? lo - start : start - hi;
    *to = s > 0 ? hi - start : start - lo;
  };
  long long from, to;
  offsets(majorStart, sMajor, loMajor, hiMajor, &from, &to);
  from = std::max(from, 0LL);
  to = std::min(to, steps - 1);
  long long mFrom, mTo;
  offsets(minorStart, sMinor, loMinor, hiMinor, &mFrom, &mTo);
  if (mTo < 0 || mFrom > minor) return;
  if (minor > 0) {
    // The steps whose minor offset can be in [mFrom, mTo], one more each side.
    const __int128 first = (static_cast<__int128>(2 * mFrom - 1) * steps) / (2 * static_cast<__int128>(minor)) - 1;
    const __int128 last = (static_cast<__int128>(2 * mTo + 1) * steps) / (2 * static_cast<__int128>(minor)) + 1;
    if (first > from) from = static_cast<long long>(std::min<__int128>(first, steps));
    if (last < to) to = static_cast<long long>(std::max<__int128>(last, -1));
  }
  for (long long i = from; i <= to; ++i) {
    const long long major = majorStart + sMajor * i, other = minorStart + sMinor * minorAt(i);
    const long long px = xMajor ? major : other, py = xMajor ? other : major;
    for (long long r = py - half; r < py - half + pen.width; ++r)
      if (r >= INT32_MIN && r <= INT32_MAX) target.Span(static_cast<int>(r), px - half, px - half + pen.width, paint);
  }
}

}  // namespace imgraster
