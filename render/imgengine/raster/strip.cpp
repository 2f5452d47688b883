// Strips of the page raster and the page's objects.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "paint.h"

namespace imgraster {

Strip::Strip(const PageFormat& format, int top, int rows, int bitsPerPixel)
    : width_(format.width), top_(top), rows_(rows), capacity_(rows), bits_(bitsPerPixel == 1 ? 1 : 24) {
  // The negative height makes the bitmap top-down, so row y starts at y * stride_. Entry 0 is
  // black and 1 white, so bytes of 0xFF mean white paper at both depths.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info{{sizeof(BITMAPINFOHEADER), width_, -rows_, 1, WORD(bits_), BI_RGB, 0, 0, 0, 0, 0},
         {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  if (bits_ == 1) info.h.biClrUsed = 2;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = dc_ ? CreateDIBSection(dc_, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0)
                : nullptr;
  if (!bitmap_ || !bits) return;
  old_ = SelectObject(dc_, bitmap_);
  pixels_ = static_cast<uint8_t*>(bits);
  // Rows are padded to whole 32-bit words: 100 pixels take 300 bytes at 24 bits and 16 at 1 bit.
  stride_ = static_cast<int>((static_cast<long long>(width_) * bits_ + 31) / 32 * 4);
  Clear();
}

Strip::~Strip() {
  // A bitmap should not be deleted while a device context has it selected, so the old one goes
  // back first.
  if (dc_ && old_) SelectObject(dc_, old_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

void Strip::Clear() {
  if (pixels_) std::memset(pixels_, 0xFF, static_cast<size_t>(stride_) * capacity_);
  touched_ = anyColour_ = false;
}

void Strip::MoveTo(int top, int rows) {
  top_ = top;
  rows_ = std::min(rows, capacity_);
  // An untouched strip is still white and the fill is skipped, which relies on painting code to
  // set touched_.
  if (touched_) Clear();
}

void Strip::ToGray() {
  // Pixels lie as blue, green, red, so red weighs 74, green 155 and blue 27: pure red becomes 74 *
  // 255 >> 8 = 73.
  if (bits_ != 24) return;
  for (int y = 0; y < rows_; ++y) {
    uint8_t* p = pixels_ + static_cast<size_t>(y) * stride_;
    int x = 0;
    while (x < width_) {
      // Paper eight pixels at a time.
      if (x + 8 <= width_) {
        uint64_t a, b, c;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 8, 8);
        std::memcpy(&c, p + 16, 8);
        if ((a & b & c) == ~uint64_t{0}) {
          x += 8;
          p += 24;
          continue;
        }
      }
      // The weights add up to 256, so a pixel that is gray already keeps
      // its value and is passed over.
      if (p[0] != p[1] || p[0] != p[2]) p[0] = p[1] = p[2] = static_cast<uint8_t>((74 * p[2] + 155 * p[1] + 27 * p[0]) >> 8);
      ++x;
      p += 3;
    }
  }
}

bool PageObjects::IsObjectRecord(uint16_t type) {
  // Without the continued bit, a bitmap split into pieces matches too. The cases are those Keep
  // stores; a type added to one belongs in both.
  switch (type & uint16_t(~metstream::kContinued)) {
    case metstream::kMetPen:
    case metstream::kMetBrushPattern:
    case metstream::kMetClipRects:
    case metstream::kMetClipPath:
    case metstream::kMetBitmap:
    case metstream::kMetBitmapMore:
    case metstream::kMetPointList:
    case metstream::kMetGlyphSet:
    case metstream::kMetFont:
    case metstream::kMetGlyph: return true;
    default: return false;
  }
}

Result PageObjects::Keep(const metstream::Record& r) {
  using namespace metstream;
  // A record too short to hold the field gives 0 instead of a read past its end.
  auto id = [&](size_t at) {
    uint32_t v = 0;
    if (r.length >= at + 4) std::memcpy(&v, r.bytes + at, 4);
    return v;
  };
  switch (r.baseType()) {
    // The map holds the record's view, not its bytes, so the run it points into must outlive this
    // object's use. A repeated id replaces the earlier entry.
    case kMetPen: pens_[id(8)] = r; break;
    case kMetBrushPattern: patterns_[id(8)] = r; break;
    case kMetPointList: pointLists_[id(8)] = r; break;
    case kMetClipPath: clipPaths_[id(8)] = r; break;
    case kMetGlyphSet: glyphSets_[id(8)] = r; break;
    case kMetFont: fonts_[id(8)] = r; break;
    case kMetGlyph: glyphs_[uint64_t(id(12)) << 32 | id(8)] = r; break;
    case kMetBitmap: bitmaps_->Add(r); break;
    case kMetBitmapMore: bitmaps_->AddPiece(r); break;
    case kMetClipRects: {
      if (r.length < kClipRectsFixed) return Result::kDamaged;
      const MetClipRects head = RecordAs<MetClipRects>(r);
      std::vector<Rect> rects;
      if (head.count == 0) {
        rects.push_back({head.bounds[0], head.bounds[1], head.bounds[2], head.bounds[3]});
      } else {
        // Only rectangles the record really holds are taken: a count of 5 with 40 bytes behind the
        // fixed part yields two.
        const size_t fit = (r.length - kClipRectsFixed) / 16;
        for (uint32_t i = 0; i < head.count && i < fit; ++i) {
          int32_t v[4];
          std::memcpy(v, r.bytes + kClipRectsFixed + 16 * size_t(i), sizeof v);
          rects.push_back({v[0], v[1], v[2], v[3]});
        }
      }
      clips_[head.id] = std::move(rects);
      break;
    }
    default: return Result::kNotRendered;
  }
  return Result::kKept;
}

// The page's own objects go, while the shared bitmap store is handed on to the fresh object.
void PageObjects::Clear() { *this = PageObjects(bitmaps_); }

// Null means the id was never kept. The pointer leads into clips_ and must not be used after
// Clear.
const std::vector<Rect>* PageObjects::Clip(uint32_t id) const {
  const auto it = clips_.find(id);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace imgraster
