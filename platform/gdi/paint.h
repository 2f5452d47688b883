// Painting internals shared by the engine's drawing files: visible spans,
// brush rows in a destination's pixel values, source conversion and the
// span painter that applies a raster operation.
#pragma once

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "win/dibengine.h"

namespace mfp::gdi::detail {

// Calls f(rect) for each wall pair of `count` scans in the region scan form
// (WORD c, SHORT top, SHORT bottom, c SHORT walls, WORD c).
void ForEachScanRect(const BYTE* scans, DWORD count, const std::function<void(const RECT&)>& f);

// Calls f(a, b) for every visible piece [a, b) of row y from x0 to x1.
template <class F>
void VisibleSpans(const Surface& s, const Clip* clip, int y, int x0, int x1, F&& f) {
  if (y < 0 || y >= s.height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, s.width);
  if (x0 >= x1) return;
  if (!clip) {
    f(x0, x1);
    return;
  }
  for (const RECT& r : clip->rects()) {
    if (y < r.top || y >= r.bottom) continue;
    int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
    if (a < b) f(a, b);
  }
}

inline bool Visible(const Surface& s, const Clip* clip, int x, int y) {
  return s.Contains(x, y) && (!clip || clip->Contains(x, y));
}

// Nearest-colour matching with a cache, for whole rows of conversions.
class ColorMatcher {
 public:
  explicit ColorMatcher(const Surface& dst) : dst_(dst) {}
  uint32_t operator()(COLORREF c);

 private:
  const Surface& dst_;
  std::unordered_map<COLORREF, uint32_t> cache_;
};

// A brush (or a pen's colour) as rows of destination pixel values. Cells
// that a hatch leaves transparent are reported through the mask.
class PatternSource {
 public:
  // A single value everywhere (pens, solid colours).
  explicit PatternSource(uint32_t value) : cells_(1, value) {}
  // A brush as drawn on dst; null counts as black.
  PatternSource(const Brush* brush, const Surface& dst, const DrawState& state);

  bool masked() const { return masked_; }
  bool hollow() const { return hollow_; }
  // Whether it is one value everywhere, drawn everywhere (that value in *value).
  bool Single(uint32_t* value) const {
    if (width_ != 1 || height_ != 1 || masked_ || hollow_) return false;
    *value = cells_[0];
    return true;
  }
  // n values of row y from column x; mask (when masked()) gets 1 for cells drawn.
  void Row(int x, int y, int n, uint32_t* values, uint8_t* mask) const;

 private:
  int width_ = 1;
  int height_ = 1;
  POINT origin_{0, 0};
  std::vector<uint32_t> cells_;
  std::vector<uint8_t> opaque_;
  bool masked_ = false;
  bool hollow_ = false;
};

// Converts source pixel values to destination pixel values by GDI's rules.
class SourceConverter {
 public:
  SourceConverter(const Surface& src, const Surface& dst, const DrawState& state);
  void Convert(const uint32_t* in, uint32_t* out, int n);

 private:
  enum class Kind { kRaw, kMonoToColor, kColorToMono, kViaColor };
  const Surface& src_;
  Kind kind_ = Kind::kRaw;
  uint32_t mono_[2] = {0, 1};
  COLORREF background_ = 0;
  ColorMatcher match_;
  // A palette source's every value matched once (empty otherwise).
  std::vector<uint32_t> table_;
};

// Applies the operation to [x0, x1) of row y: pattern from `pattern` (may be
// null when the operation does not use it), source values from `source`
// (indexed from x0; may be null when unused).
void PaintSpan(Surface& dst, int y, int x0, int x1, uint8_t rop, const PatternSource* pattern,
               const uint32_t* source);

// The rows and columns worth computing for a surface: the surface and one
// pixel around it (shape outlines look at their neighbours).
struct Window {
  int left, top, right, bottom;  // inclusive
};
inline Window WindowOf(const Surface& s) { return Window{-1, -1, s.width, s.height}; }

// A coordinate computed in floating point, brought into a range every
// later integer step can take.
inline int ToInt(double v) {
  if (v != v) return 0;
  return int(std::max(-1e9, std::min(1e9, v)));
}

// Spans of an area, one list per row, each sorted and disjoint.
struct SpanRows {
  int top = 0;
  std::vector<std::vector<std::pair<int, int>>> rows;  // [x0, x1)

  void Reset(int topRow, int count) {
    top = topRow;
    rows.assign(size_t(std::max(count, 0)), {});
  }
  // Rows top..bottom (inclusive), limited to the window.
  void Reset(const Window& w, long topRow, long bottomRow) {
    long t = std::max<long>(topRow, w.top), b = std::min<long>(bottomRow, w.bottom);
    Reset(int(t), int(b >= t ? b - t + 1 : 0));
  }
  int bottom() const { return top + int(rows.size()) - 1; }
  void Add(int y, int x0, int x1);  // merges into the row
  const std::vector<std::pair<int, int>>* Row(int y) const {
    if (y < top || y >= top + int(rows.size())) return nullptr;
    return &rows[size_t(y - top)];
  }
};

// Paints every span through the operation with a pattern, clipped.
void PaintRows(Surface& dst, const SpanRows& spans, uint8_t rop, const PatternSource& pattern, const Clip* clip);

// Spans of `a` not covered by `b`, row by row.
SpanRows Subtract(const SpanRows& a, const SpanRows& b);

}  // namespace mfp::gdi::detail
