// Brush rows, source conversion and the span painter.
#include "paint.h"

#include <cstring>

namespace mfp::gdi::detail {
namespace {

// Patterns larger than this keep their top-left part.
constexpr int kMaxPatternSide = 256;

// The % operator takes the sign of v, so a negative remainder is moved up by m: v = -3 and m = 8
// give -3 + 8 = 5. The result lies in 0..m-1, so cells left of or above the brush origin can be
// indexed too.
int Mod(long v, int m) {
  long r = v % m;
  return int(r < 0 ? r + m : r);
}

// Two surfaces sharing one table need no comparison of entries. The memcmp also covers the
// reserved byte, so tables differing only there count as different.
bool SamePalette(const Surface& a, const Surface& b) {
  int na = 0, nb = 0;
  const RGBQUAD* pa = EffectivePalette(a, &na);
  const RGBQUAD* pb = EffectivePalette(b, &nb);
  return na == nb && (pa == pb || std::memcmp(pa, pb, sizeof(RGBQUAD) * size_t(na)) == 0);
}

// Equal formats let SourceConverter copy values unchanged. Equal depth is not enough with a
// palette or with 16-bit channel masks, where the same value can mean another colour.
bool SameFormat(const Surface& a, const Surface& b) {
  if (a.bpp != b.bpp) return false;
  if (a.bpp <= 8) return SamePalette(a, b);
  if (a.bpp == 16) return std::memcmp(a.masks, b.masks, sizeof a.masks) == 0;
  return true;
}

// Row buffers kept between PaintSpan calls to save an allocation per span. The four grow together,
// so the size of dest speaks for all; zeros stands in for a missing source.
struct RowScratch {
  std::vector<uint32_t> dest, pattern, zeros;
  std::vector<uint8_t> mask;
  void Fit(int n) {
    if (int(dest.size()) < n) {
      dest.resize(size_t(n));
      pattern.resize(size_t(n));
      zeros.assign(size_t(n), 0);
      mask.resize(size_t(n));
    }
  }
};

// One set per thread, so threads painting at the same time do not share buffers.
thread_local RowScratch scratch;

}  // namespace

// Once the cache holds 65536 colours, new ones are matched on each call with the same result.
// Cached values fit only while the palette of dst stays as it was.
uint32_t ColorMatcher::operator()(COLORREF c) {
  auto it = cache_.find(c);
  if (it != cache_.end()) return it->second;
  uint32_t v = ColorToPixel(dst_, c);
  if (cache_.size() < 65536) cache_.emplace(c, v);
  return v;
}

// Translates the brush into destination pixel values once, so that Row only has to copy cells.
// Cases that break out of the switch end up hollow.
PatternSource::PatternSource(const Brush* brush, const Surface& dst, const DrawState& state) {
  origin_ = state.brushOrg;
  if (!brush) {
    cells_.assign(1, ColorToPixel(dst, 0));
    return;
  }
  switch (brush->style) {
    case BS_SOLID:
      cells_.assign(1, ColorToPixel(dst, brush->color));
      return;
    case BS_HATCHED: {
      const BYTE* rows = HatchRows(brush->hatch);
      uint32_t line = ColorToPixel(dst, brush->color), gap = ColorToPixel(dst, state.bkColor);
      width_ = height_ = 8;
      cells_.resize(64);
      opaque_.resize(64);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // Bit 7 is the leftmost column: x = 0 shifts by 7.
          bool on = (rows[y] >> (7 - x)) & 1;
          cells_[size_t(y * 8 + x)] = on ? line : gap;
          opaque_[size_t(y * 8 + x)] = on ? 1 : 0;
        }
      // Gaps hold the background colour in either mode; in transparent mode the mask keeps them
      // from being written.
      masked_ = state.bkMode == TRANSPARENT;
      return;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN: {
      if (!brush->pattern || !brush->pattern->surface().Valid()) break;
      const Surface& p = brush->pattern->surface();
      width_ = std::min(p.width, kMaxPatternSide);
      height_ = std::min(p.height, kMaxPatternSide);
      cells_.resize(size_t(width_) * size_t(height_));
      std::vector<uint32_t> row(static_cast<size_t>(width_));
      ColorMatcher match(dst);
      // In a monochrome pattern 0 bits take the text colour and 1 bits the background colour,
      // whatever its own palette says.
      uint32_t mono[2] = {ColorToPixel(dst, state.textColor), ColorToPixel(dst, state.bkColor)};
      for (int y = 0; y < height_; ++y) {
        ReadRow(p, 0, y, width_, row.data());
        for (int x = 0; x < width_; ++x) {
          uint32_t v = row[size_t(x)];
          cells_[size_t(y * width_ + x)] = p.IsMonochrome() ? mono[v & 1] : match(PixelToColor(p, v));
        }
      }
      return;
    }
    default:
      break;
  }
  hollow_ = true;
  cells_.assign(1, 0);
}

// Starts at the cell for (x, y) relative to the origin and wraps at the pattern's width. With
// origin x = 2, x = 0 and width 8 the columns run 6, 7, 0, 1 and so on.
void PatternSource::Row(int x, int y, int n, uint32_t* values, uint8_t* mask) const {
  if (width_ == 1 && height_ == 1) {
    std::fill(values, values + n, cells_[0]);
    if (mask) std::fill(mask, mask + n, uint8_t(1));
    return;
  }
  int cy = Mod(long(y) - origin_.y, height_);
  int cx = Mod(long(x) - origin_.x, width_);
  const uint32_t* row = &cells_[size_t(cy * width_)];
  const uint8_t* op = opaque_.empty() ? nullptr : &opaque_[size_t(cy * width_)];
  for (int i = 0; i < n; ++i) {
    values[i] = row[cx];
    if (mask) mask[i] = op ? op[cx] : 1;
    if (++cx == width_) cx = 0;
  }
}

SourceConverter::SourceConverter(const Surface& src, const Surface& dst, const DrawState& state)
    : src_(src), match_(dst) {
  // The order of the tests matters: two monochrome surfaces are copied bit for bit before their
  // palettes could be compared.
  if (src.IsMonochrome() && dst.IsMonochrome()) {
    kind_ = Kind::kRaw;
  } else if (src.IsMonochrome()) {
    kind_ = Kind::kMonoToColor;
    mono_[0] = ColorToPixel(dst, state.textColor);
    mono_[1] = ColorToPixel(dst, state.bkColor);
  } else if (dst.IsMonochrome()) {
    // The source pixel that stands for the background becomes white.
    kind_ = Kind::kColorToMono;
    // Matched against the source, not the destination, because Convert compares it with
    // unconverted source values.
    background_ = ColorToPixel(src, state.bkColor);
  } else if (SameFormat(src, dst)) {
    kind_ = Kind::kRaw;
  } else {
    kind_ = Kind::kViaColor;
    if (src.bpp <= 8)
      for (uint32_t v = 0; v < (1u << src.bpp); ++v) table_.push_back(match_(PixelToColor(src, v)));
  }
}

// Each kind reads in[i] before it writes out[i], and the raw copy skips equal pointers, so a row
// can be converted in place.
void SourceConverter::Convert(const uint32_t* in, uint32_t* out, int n) {
  switch (kind_) {
    case Kind::kRaw:
      if (in != out) std::memmove(out, in, sizeof(uint32_t) * size_t(n));
      break;
    case Kind::kMonoToColor:
      for (int i = 0; i < n; ++i) out[i] = mono_[in[i] & 1];
      break;
    case Kind::kColorToMono:
      for (int i = 0; i < n; ++i) out[i] = in[i] == background_ ? 1 : 0;
      break;
    case Kind::kViaColor:
      if (!table_.empty()) {
        for (int i = 0; i < n; ++i) out[i] = in[i] < table_.size() ? table_[in[i]] : match_(PixelToColor(src_, in[i]));
        break;
      }
      for (int i = 0; i < n; ++i) out[i] = match_(PixelToColor(src_, in[i]));
      break;
  }
}

// The span must already lie inside the surface, since nothing here checks it; PaintRows gets that
// from VisibleSpans.
void PaintSpan(Surface& dst, int y, int x0, int x1, uint8_t rop, const PatternSource* pattern,
               const uint32_t* source) {
  int n = x1 - x0;
  if (n <= 0) return;
  // A copy of one colour onto a 24-bit row (fills, lines, the paper) is
  // written straight into it.
  uint32_t single = 0;
  if (rop == 0xF0 && dst.bpp == 24 && pattern && pattern->Single(&single)) {
    uint8_t* row = dst.bits + y * dst.stride + 3 * x0;
    const uint8_t b = uint8_t(single), g = uint8_t(single >> 8), r = uint8_t(single >> 16);
    if (b == g && g == r) {
      std::memset(row, b, size_t(n) * 3);
    } else {
      for (int i = 0; i < n; ++i, row += 3) row[0] = b, row[1] = g, row[2] = r;
    }
    return;
  }
  // The same onto a 1-bit row: whole bytes set or cleared at once.
  if (rop == 0xF0 && dst.bpp == 1 && pattern && pattern->Single(&single)) {
    uint8_t* row = dst.bits + y * dst.stride;
    const uint8_t fill = (single & 1) ? 0xFF : 0x00;
    auto put = [&](int byte, uint8_t mask) { row[byte] = uint8_t((row[byte] & ~mask) | (fill & mask)); };
    const int first = x0 >> 3, last = (x1 - 1) >> 3;
    // The masks cover the pixels from x0 to the end of its byte and from the start of the last
    // byte to x1 - 1. For x0 = 3 and x1 = 13 they are 0x1F for byte 0 and 0xF8 for byte 1.
    const uint8_t head = uint8_t(0xFF >> (x0 & 7)), tail = uint8_t(0xFF << (7 - ((x1 - 1) & 7)));
    if (first == last) {
      // Both ends in one byte: x0 = 2 and x1 = 5 give 0x3F & 0xF8 = 0x38, pixels 2 to 4.
      put(first, head & tail);
    } else {
      put(first, head);
      if (last > first + 1) std::memset(row + first + 1, fill, size_t(last - first - 1));
      put(last, tail);
    }
    return;
  }
  scratch.Fit(n);
  uint32_t* d = scratch.dest.data();
  uint32_t* p = scratch.pattern.data();
  const uint8_t* mask = nullptr;
  // An operation that does not look at the destination (a copy) overwrites
  // every cell it writes: the row is not read first.
  const bool usesDest = ((rop >> 1) & 0x55) != (rop & 0x55);
  // Destination bits sit in neighbouring pairs of the code, so it matters only if a pair differs.
  // For 0xF0 both sides give 0x50 and the read is skipped; for 0x5A they give 0x05 and 0x50.
  if (usesDest) ReadRow(dst, x0, y, n, d);
  if (pattern) {
    pattern->Row(x0, y, n, p, pattern->masked() ? scratch.mask.data() : nullptr);
    if (pattern->masked()) mask = scratch.mask.data();
  } else {
    std::fill(p, p + n, 0u);
  }
  ApplyRop3Row(rop, d, source ? source : scratch.zeros.data(), p, n);
  WriteRow(dst, x0, y, n, d, mask);
}

// Overlapping and touching spans join, which keeps the row sorted and disjoint: [3, 8) added to
// [0, 3) and [8, 10) leaves [0, 10). Empty spans and rows outside the range are ignored.
void SpanRows::Add(int y, int x0, int x1) {
  if (x1 <= x0 || y < top || y >= top + int(rows.size())) return;
  auto& row = rows[size_t(y - top)];
  std::pair<int, int> span{x0, x1};
  std::vector<std::pair<int, int>> out;
  out.reserve(row.size() + 1);
  bool placed = false;
  for (auto& s : row) {
    if (s.second < span.first) {
      out.push_back(s);
    } else if (s.first > span.second) {
      if (!placed) out.push_back(span), placed = true;
      out.push_back(s);
    } else {
      span.first = std::min(span.first, s.first);
      span.second = std::max(span.second, s.second);
    }
  }
  if (!placed) out.push_back(span);
  row.swap(out);
}

// Because the spans of a row are disjoint, an operation that reads the destination is not applied
// twice through overlapping spans.
void PaintRows(Surface& dst, const SpanRows& spans, uint8_t rop, const PatternSource& pattern, const Clip* clip) {
  if (pattern.hollow()) return;
  for (size_t i = 0; i < spans.rows.size(); ++i) {
    int y = spans.top + int(i);
    for (auto& s : spans.rows[i])
      VisibleSpans(dst, clip, y, s.first, s.second,
                   [&](int a, int b) { PaintSpan(dst, y, a, b, rop, &pattern, nullptr); });
  }
}

SpanRows Subtract(const SpanRows& a, const SpanRows& b) {
  SpanRows out;
  out.Reset(a.top, int(a.rows.size()));
  for (size_t i = 0; i < a.rows.size(); ++i) {
    const auto* cut = b.Row(a.top + int(i));
    for (auto s : a.rows[i]) {
      // x is the start of what is still uncut, which relies on the cuts being sorted. [0, 10) less
      // [2, 4) and [6, 12) gives [0, 2) and [4, 6); x is then 12, so no rest is added.
      int x = s.first;
      if (cut) {
        for (auto& c : *cut) {
          if (c.second <= x || c.first >= s.second) continue;
          if (c.first > x) out.rows[i].emplace_back(x, c.first);
          x = std::max(x, c.second);
        }
      }
      if (x < s.second) out.rows[i].emplace_back(x, s.second);
    }
  }
  return out;
}

}  // namespace mfp::gdi::detail
