// The job's bitmaps: their pieces joined, and each decoded into a DIB the
// GDI layer draws when it is first drawn.
//
// Kinds 0 (rows of 1, 4, 8, 16 bits with the palette, 24 and 32 bits
// without), 3 (8-bit gray rows), 4 (rows with three colour masks) and the
// application's run-length data (1: 4-bit, 2: 8-bit) are handed to the GDI
// layer as they are; kind 7, the driver's own run-length code of 24-bit
// rows, is decoded here. A bitmap whose data does not fill its size exactly
// does not decode.
#include <cstring>

#include "paint.h"

namespace imgraster {

namespace {

constexpr uint64_t kMaxPixels = 1ull << 28;

uint64_t RowBytes(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

void SetHeader(Dib* out, int width, int height, int bpp, DWORD compression, size_t colours, DWORD imageSize) {
  out->info.assign(sizeof(BITMAPINFOHEADER) + 4 * colours, 0);
  BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bpp), compression, imageSize, 0, 0,
                     compression == BI_BITFIELDS ? 0 : DWORD(colours), 0};
  std::memcpy(out->info.data(), &h, sizeof h);
}

// Kind 7: per row 0x83 and runs (count, blue, green, red), 0x81 and the
// plain pixels, or 0x82 for the row coded before.
bool DecodeRuns(const std::vector<uint8_t>& data, int width, int height, std::vector<uint8_t>* rows) {
  const size_t w = size_t(width), stride = RowBytes(w, 24);
  rows->assign(stride * size_t(height), 0);
  size_t at = 0;
  for (size_t y = 0; y < size_t(height); ++y) {
    if (at >= data.size()) return false;
    uint8_t* row = rows->data() + y * stride;
    const uint8_t code = data[at++];
    if (code == 0x82) {
      if (y == 0) return false;
      std::memcpy(row, row - stride, 3 * w);
    } else if (code == 0x81) {
      if (data.size() - at < 3 * w) return false;
      std::memcpy(row, data.data() + at, 3 * w);
      at += 3 * w;
    } else if (code == 0x83) {
      for (size_t x = 0; x < w;) {
        if (data.size() - at < 4) return false;
        const size_t n = data[at];
        if (n == 0 || x + n > w) return false;
        for (size_t k = 0; k < n; ++k, ++x) std::memcpy(row + 3 * x, data.data() + at + 1, 3);
        at += 4;
      }
    } else {
      return false;
    }
  }
  return at == data.size();
}

}  // namespace

void JobBitmaps::Add(const metstream::Record& r) {
  const metstream::MetBitmap head = metstream::RecordAs<metstream::MetBitmap>(r);
  Entry e;
  e.head = head;
  // Kind 7 keeps the header's palette count but writes no palette.
  const size_t palette = head.kind == 7 ? 0 : 4 * size_t(head.paletteCount);
  const size_t start = std::min<size_t>(r.length, metstream::kBitmapFixed + palette);
  e.palette.assign(r.bytes + std::min<size_t>(r.length, metstream::kBitmapFixed), r.bytes + start);
  e.data.assign(r.bytes + start, r.bytes + r.length);
  std::unique_lock lock(entries_);
  bitmaps_[head.id] = std::move(e);
  last_ = head.id;
  lastOpen_ = r.continued();
}

void JobBitmaps::AddPiece(const metstream::Record& r) {
  std::unique_lock lock(entries_);
  const auto it = bitmaps_.find(last_);
  if (it == bitmaps_.end() || !lastOpen_) return;
  it->second.data.insert(it->second.data.end(), r.payload(), r.payload() + r.payloadSize());
  lastOpen_ = r.continued();
}

bool JobBitmaps::Has(uint32_t id) const {
  std::shared_lock lock(entries_);
  return bitmaps_.count(id) != 0;
}

size_t JobBitmaps::count() const {
  std::shared_lock lock(entries_);
  return bitmaps_.size();
}

const Dib* JobBitmaps::Find(uint32_t id) const {
  std::shared_lock entries(entries_);
  const auto it = bitmaps_.find(id);
  if (it == bitmaps_.end()) return nullptr;
  const Entry& e = it->second;
  std::lock_guard<std::mutex> lock(*e.decoding);
  if (!e.dib && !e.failed) {
    auto dib = std::make_unique<Dib>();
    if (Decode(e, dib.get())) e.dib = std::move(dib);
    else e.failed = true;
  }
  return e.dib.get();
}

bool JobBitmaps::Decode(const Entry& e, Dib* out) {
  const metstream::MetBitmap& b = e.head;
  const int64_t width = b.width, height = b.height < 0 ? -int64_t(b.height) : b.height;
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || uint64_t(width * height) > kMaxPixels)
    return false;
  const size_t colours = e.palette.size() / 4;
  switch (b.kind) {
    case 1:
    case 2: {  // the application's run-length data, as its DIB gave it
      const int bpp = b.kind == 1 ? 4 : 8;
      if (b.bitsPerPixel != bpp || colours == 0 || colours > (1u << bpp) || e.data.empty()) return false;
      SetHeader(out, int(width), b.height, bpp, b.kind == 1 ? BI_RLE4 : BI_RLE8, colours, DWORD(e.data.size()));
      std::memcpy(out->info.data() + sizeof(BITMAPINFOHEADER), e.palette.data(), e.palette.size());
      out->bits = std::move(e.data);
      return true;
    }
    case 7:
      if (b.bitsPerPixel != 24) return false;
      SetHeader(out, int(width), -int(height), 24, BI_RGB, 0, 0);
      if (!DecodeRuns(e.data, int(width), int(height), &out->bits)) return false;
      e.data = {};
      return true;
    case 0:
    case 3:
    case 4: break;
    default: return false;
  }
  const int bpp = b.kind == 3 ? 8 : b.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (e.data.size() != RowBytes(uint64_t(width), uint64_t(bpp)) * uint64_t(height)) return false;
  if (b.kind == 3) {
    SetHeader(out, int(width), b.height, 8, BI_RGB, 256, 0);
    for (int i = 0; i < 256; ++i) std::memset(out->info.data() + sizeof(BITMAPINFOHEADER) + 4 * i, i, 3);
  } else if (b.kind == 4) {
    if (colours != 3 || (bpp != 16 && bpp != 32)) return false;
    SetHeader(out, int(width), b.height, bpp, BI_BITFIELDS, 3, 0);
    std::memcpy(out->info.data() + sizeof(BITMAPINFOHEADER), e.palette.data(), 12);
  } else if (bpp <= 8) {
    if (colours == 0 || colours > (1u << bpp)) return false;
    SetHeader(out, int(width), b.height, bpp, BI_RGB, colours, 0);
    std::memcpy(out->info.data() + sizeof(BITMAPINFOHEADER), e.palette.data(), e.palette.size());
  } else {
    // Deeper rows carry no colour table, whatever count the header keeps.
    SetHeader(out, int(width), b.height, bpp, BI_RGB, 0, 0);
  }
  out->bits = std::move(e.data);
  return true;
}

}  // namespace imgraster
