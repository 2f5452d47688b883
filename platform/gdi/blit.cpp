// Bit-block transfers: straight, stretched and mirrored, with any of the
// 256 ternary raster operations.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "paint.h"

namespace mfp::gdi {
namespace {

using detail::PaintSpan;
using detail::PatternSource;
using detail::SourceConverter;
using detail::VisibleSpans;

// Compares the whole memory extents, not the pixels in use, so two separate areas of one bitmap
// also count as overlapping. The worst that costs is an unneeded copy.
bool Overlaps(const Surface& a, const Surface& b) {
  auto range = [](const Surface& s, const uint8_t** lo, const uint8_t** hi) {
    const uint8_t* first = s.bits;
    // With a negative stride the last row lies lowest in memory, hence the min and max. For height
    // 3 and stride -8 the range runs from bits - 16 to bits + 8.
    const uint8_t* last = s.bits + (s.height - 1) * s.stride;
    *lo = std::min(first, last);
    *hi = std::max(first, last) + (s.stride < 0 ? -s.stride : s.stride);
  };
  const uint8_t *alo, *ahi, *blo, *bhi;
  range(a, &alo, &ahi);
  range(b, &blo, &bhi);
  // Both ranges are half open, so buffers that merely touch do not overlap.
  return alo < bhi && blo < ahi;
}

// A private copy of the part of the source that a transfer reads, when the
// source shares memory with the destination.
const Surface* DetachSource(const Surface& dst, const Surface* src, const RECT& area,
                            std::shared_ptr<Bitmap>* holder, int* srcX, int* srcY) {
  if (!src || !Overlaps(dst, *src)) return src;
  *holder = Bitmap::CopyOf(*src, area);
  // Null here means the copy failed. A caller tells this from "no source" by knowing whether it
  // passed one.
  if (!*holder) return nullptr;
  *srcX -= area.left;
  *srcY -= area.top;
  // The surface belongs to *holder, which must outlive each read through this pointer. Since the
  // copy's pixel (0, 0) is the source's (area.left, area.top), the origin was shifted by the same
  // amount.
  return &(*holder)->surface();
}

// Coordinates beyond any device (GDI's own limit is 27 bits) fail the call
// before start + extent could overflow.
constexpr int kMaxCoordinate = 1 << 30;
bool Sane(std::initializer_list<int> values) {
  for (int v : values)
    if (v > kMaxCoordinate || v < -kMaxCoordinate) return false;
  return true;
}

// Ordered range of a signed extent.
void Order(int start, int extent, int* low, int* size) {
  *low = extent < 0 ? start + extent : start;
  *size = std::abs(extent);
}

// The source range [first, last) among m source pixels that destination
// index i of n takes (mirrored when flip), as GDI's scaling steps it.
void SourceRange(long long i, long long n, long long m, bool flip, int* first, int* last) {
  // The product is taken in 64 bits, as i * m can pass 32. Shrinking 4 pixels to 2 gives index 1
  // the range [2, 4).
  long long a = i * m / n, b = (i + 1) * m / n;
  // Enlarging can give an empty range, so at least one pixel is taken: with m = 2 and n = 4, index
  // 0 gets [0, 0) and is widened to [0, 1).
  if (b <= a) b = a + 1;
  if (flip) {
    // Mirroring reflects the range about m: [0, 2) of 4 becomes [2, 4).
    long long fa = m - b, fb = m - a;
    a = fa;
    b = fb;
  }
  *first = int(a);
  *last = int(b);
}

}  // namespace

// Cuts the area to source and destination, then reads, converts and paints each visible span.
// Extents of zero or less draw nothing and succeed; mirroring is left to StretchBlt.
bool BitBlt(Surface& dst, int x, int y, int width, int height, const Surface* src, int srcX, int srcY, DWORD rop,
            const Brush* brush, const DrawState& state, const Clip* clip) {
  if (!dst.Valid()) return false;
  uint8_t index = ROP3_INDEX(rop);
  if (width <= 0 || height <= 0) return true;
  bool usesSource = Rop3UsesSource(index), usesPattern = Rop3UsesPattern(index);
  if (usesSource && (!src || !src->Valid())) return false;
  // A source the raster operation ignores must not narrow the area or cause a copy, so it is
  // dropped here.
  if (!usesSource) src = nullptr;
  // The destination area that has source pixels under it.
  long left = x, top = y, right = long(x) + width, bottom = long(y) + height;
  if (src) {
    // Destination column X reads source column X - x + srcX. With x = 10, srcX = -3, width 20 and
    // a source 8 wide, the area shrinks from [10, 30) to [13, 21).
    left = std::max<long>(left, long(x) - srcX);
    top = std::max<long>(top, long(y) - srcY);
    right = std::min<long>(right, long(x) - srcX + src->width);
    bottom = std::min<long>(bottom, long(y) - srcY + src->height);
  }
  left = std::max<long>(left, 0);
  top = std::max<long>(top, 0);
  right = std::min<long>(right, dst.width);
  bottom = std::min<long>(bottom, dst.height);
  if (left >= right || top >= bottom) return true;

  std::shared_ptr<Bitmap> copy;
  // The same area in source coordinates; in the example above, columns [0, 8).
  RECT read{LONG(left - x + srcX), LONG(top - y + srcY), LONG(right - x + srcX), LONG(bottom - y + srcY)};
  // Without a copy, rows already painted could be read back as source. srcX and srcY are adjusted
  // along with src, so the reads below use one formula for both cases.
  src = DetachSource(dst, src, read, &copy, &srcX, &srcY);
  if (usesSource && !src) return false;

  PatternSource pattern(usesPattern ? brush : nullptr, dst, state);
  // A hollow brush paints nothing, yet the call succeeds.
  if (usesPattern && pattern.hollow()) return true;
  std::vector<uint32_t> raw, converted;
  std::unique_ptr<SourceConverter> convert;
  if (src) {
    convert = std::make_unique<SourceConverter>(*src, dst, state);
    // Sized for the whole clipped width and reused, since each span is written from index 0.
    raw.resize(size_t(right - left));
    converted.resize(raw.size());
  }
  for (int row = int(top); row < bottom; ++row) {
    VisibleSpans(dst, clip, row, int(left), int(right), [&](int a, int b) {
      const uint32_t* source = nullptr;
      if (src) {
        ReadRow(*src, a - x + srcX, row - y + srcY, b - a, raw.data());
        convert->Convert(raw.data(), converted.data(), b - a);
        source = converted.data();
      }
      PaintSpan(dst, row, a, b, index, usesPattern ? &pattern : nullptr, source);
    });
  }
  return true;
}

bool PatBlt(Surface& dst, int x, int y, int width, int height, const Brush* brush, DWORD rop, const DrawState& state,
            const Clip* clip) {
  // There is no source to hand on, so an operation that needs one fails even when the area is
  // empty.
  if (Rop3UsesSource(ROP3_INDEX(rop))) return false;
  return BitBlt(dst, x, y, width, height, nullptr, 0, 0, rop, brush, state, clip);
}

// Takes its raster operation from the state's rop2, not from an argument. An empty or inverted
// rectangle draws nothing.
void FillRect(Surface& dst, const RECT& rect, const Brush& brush, const DrawState& state, const Clip* clip) {
  if (!dst.Valid() || rect.right <= rect.left || rect.bottom <= rect.top) return;
  PatternSource pattern(&brush, dst, state);
  if (pattern.hollow()) return;
  uint8_t index = Rop2ToRop3(state.rop2);
  // Only the rows are cut to the surface here; left and right go to VisibleSpans as given.
  for (int row = std::max<int>(rect.top, 0); row < std::min<int>(rect.bottom, dst.height); ++row)
    VisibleSpans(dst, clip, row, rect.left, rect.right,
                 [&](int a, int b) { PaintSpan(dst, row, a, b, index, &pattern, nullptr); });
}

// Scales by working out a source range for each destination column and row, reducing that range to
// one pixel value, and painting the result as BitBlt does.
bool StretchBlt(Surface& dst, int x, int y, int width, int height, const Surface* src, int srcX, int srcY, int srcW,
                int srcH, DWORD rop, const Brush* brush, const DrawState& state, const Clip* clip) {
  if (!dst.Valid()) return false;
  uint8_t index = ROP3_INDEX(rop);
  bool usesSource = Rop3UsesSource(index);
  // The source numbers are checked only once a source is known to be needed, so they cannot fail a
  // pattern-only call.
  if (!Sane({x, y, width, height})) return false;
  // Without a source there is nothing to mirror, so a negative extent just names the rectangle
  // from its other side: x = 10 with width -4 becomes x = 6 with width 4.
  if (!usesSource) return PatBlt(dst, std::min(x, x + width), std::min(y, y + height), std::abs(width),
                                 std::abs(height), brush, rop, state, clip);
  if (!src || !src->Valid() || !Sane({x, y, width, height, srcX, srcY, srcW, srcH})) return false;
  if (width == srcW && height == srcH && width > 0 && height > 0)
    return BitBlt(dst, x, y, width, height, src, srcX, srcY, rop, brush, state, clip);

  int dl, dw, dt, dh, sl, sw, st, sh;
  Order(x, width, &dl, &dw);
  Order(y, height, &dt, &dh);
  Order(srcX, srcW, &sl, &sw);
  Order(srcY, srcH, &st, &sh);
  // This also keeps SourceRange from dividing by zero.
  if (!dw || !dh || !sw || !sh) return true;
  // Only differing signs mirror; two negative extents cancel out.
  bool flipX = (width < 0) != (srcW < 0), flipY = (height < 0) != (srcH < 0);

  std::shared_ptr<Bitmap> copy;
  RECT read{std::max(sl, 0), std::max(st, 0), std::min(sl + sw, src->width), std::min(st + sh, src->height)};
  if (read.left >= read.right || read.top >= read.bottom) return true;
  int shiftX = 0, shiftY = 0;
  const Surface* source = DetachSource(dst, src, read, &copy, &shiftX, &shiftY);
  if (!source) return false;
  // shiftX/Y are now -read.left/-read.top when a copy was made, else 0.

  // Only the destination columns and rows on the bitmap are worked out.
  int i0 = std::max(0, -dl), i1 = std::min(dw, dst.width - dl);
  int j0 = std::max(0, -dt), j1 = std::min(dh, dst.height - dt);
  if (i0 >= i1 || j0 >= j1) return true;
  // Each column's source range, cut to the source bitmap.
  std::vector<int> c0(static_cast<size_t>(i1 - i0)), c1(c0.size());
  for (int i = i0; i < i1; ++i) {
    int a, b;
    SourceRange(i, dw, sw, flipX, &a, &b);
    // A column wholly outside the source ends up with c0 >= c1 and is skipped below.
    c0[size_t(i - i0)] = std::max(a + sl, int(read.left));
    c1[size_t(i - i0)] = std::min(b + sl, int(read.right));
  }

  // BLACKONWHITE combines the pixels of a range with AND, WHITEONBLACK with OR; other modes keep
  // just the first pixel.
  bool combine = state.stretchMode == BLACKONWHITE || state.stretchMode == WHITEONBLACK;
  bool useAnd = state.stretchMode == BLACKONWHITE;
  bool usesPattern = Rop3UsesPattern(index);
  PatternSource pattern(usesPattern ? brush : nullptr, dst, state);
  if (usesPattern && pattern.hollow()) return true;
  SourceConverter convert(*source, dst, state);

  int readW = read.right - read.left;
  // Both rows are indexed by source column minus read.left.
  std::vector<uint32_t> line(static_cast<size_t>(readW)), acc(static_cast<size_t>(readW));
  std::vector<uint32_t> scaled(c0.size()), converted(c0.size());
  for (int j = j0; j < j1; ++j) {
    int row = dt + j, r0, r1;
    SourceRange(j, dh, sh, flipY, &r0, &r1);
    r0 = std::max(r0 + st, int(read.top));
    r1 = std::min(r1 + st, int(read.bottom));
    if (r0 >= r1) continue;
    if (!combine) r1 = r0 + 1;
    // Combine the source rows of this destination row.
    for (int r = r0; r < r1; ++r) {
      // The first row goes straight into acc as the starting value; later rows pass through line
      // and are merged into it.
      ReadRow(*source, read.left + shiftX, r + shiftY, readW, r == r0 ? acc.data() : line.data());
      if (r == r0) continue;
      for (size_t i = 0; i < acc.size(); ++i) acc[i] = useAnd ? acc[i] & line[i] : acc[i] | line[i];
    }
    // Then the source columns of each destination column.
    int firstCol = -1, lastCol = -1;
    for (size_t i = 0; i < c0.size(); ++i) {
      int a = c0[i], b = c1[i];
      if (a >= b) continue;
      // Ranges move steadily in one direction across the row, so the covered columns are
      // contiguous and one first-to-last span leaves no gaps.
      if (firstCol < 0) firstCol = int(i);
      lastCol = int(i);
      if (!combine) b = a + 1;
      uint32_t v = acc[size_t(a - read.left)];
      // Works on the values as read, before conversion to the destination. Under AND, 0x0F and
      // 0x3C give 0x0C.
      for (int c = a + 1; c < b; ++c) v = useAnd ? v & acc[size_t(c - read.left)] : v | acc[size_t(c - read.left)];
      scaled[i] = v;
    }
    if (firstCol < 0) continue;
    convert.Convert(scaled.data(), converted.data(), int(scaled.size()));
    int base = dl + i0;
    // Only covered columns are offered for painting. Subtracting base turns a device column back
    // into an index of converted.
    VisibleSpans(dst, clip, row, base + firstCol, base + lastCol + 1, [&](int a, int b) {
      PaintSpan(dst, row, a, b, index, usesPattern ? &pattern : nullptr, &converted[size_t(a - base)]);
    });
  }
  return true;
}

}  // namespace mfp::gdi
