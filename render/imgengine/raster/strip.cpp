// Strips of the page raster and the page's objects.
#include <cstring>

#include "paint.h"

namespace imgraster {

Strip::Strip(const PageFormat& format, int top, int rows)
    : width_(format.width), top_(top), rows_(rows), pixels_(static_cast<size_t>(format.width) * 3 * rows, 0xFF) {}

void Strip::Clear() {
  std::memset(pixels_.data(), 0xFF, pixels_.size());
  touched_ = false;
}

bool PageObjects::IsObjectRecord(uint16_t type) {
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
  auto id = [&](size_t at) {
    uint32_t v = 0;
    if (r.length >= at + 4) std::memcpy(&v, r.bytes + at, 4);
    return v;
  };
  switch (r.baseType()) {
    case kMetPen: pens_[id(8)] = r; break;
    case kMetBrushPattern: patterns_[id(8)] = r; break;
    case kMetPointList: pointLists_[id(8)] = r; break;
    case kMetClipPath: clipPaths_[id(8)] = r; break;
    case kMetGlyphSet: glyphSets_[id(8)] = r; break;
    case kMetFont: fonts_[id(8)] = r; break;
    case kMetGlyph: glyphs_[uint64_t(id(12)) << 32 | id(8)] = r; break;
    case kMetBitmap:
      lastBitmap_ = id(8);
      bitmaps_[lastBitmap_] = r;
      bitmapPieces_.erase(lastBitmap_);
      break;
    case kMetBitmapMore: bitmapPieces_[lastBitmap_].push_back(r); break;
    case kMetClipRects: {
      if (r.length < kClipRectsFixed) return Result::kDamaged;
      const MetClipRects head = RecordAs<MetClipRects>(r);
      std::vector<Rect> rects;
      if (head.count == 0) {
        rects.push_back({head.bounds[0], head.bounds[1], head.bounds[2], head.bounds[3]});
      } else {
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

void PageObjects::Clear() { *this = PageObjects(); }

const std::vector<Rect>* PageObjects::Clip(uint32_t id) const {
  const auto it = clips_.find(id);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace imgraster
