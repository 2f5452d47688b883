// Application DIBs as surfaces: header checks, colour tables, bottom-up
// rows and run-length decoding, every read bounded by the caller's size.
#include <cstdlib>
#include <cstring>

#include "win/dibengine.h"

namespace mfp::gdi {
namespace {

// At 1048576 pixels a side, a row of 32-bit pixels is 4 MB, so the row sizes and the absolute
// height worked out in Open stay within range.
constexpr LONG kMaxSide = 1 << 20;
// The most a run-length image may decode to.
constexpr size_t kMaxDecoded = size_t(1) << 28;

// Decodes 8- or 4-bit run-length data into bottom-up 8-bit rows; pixels the
// data skips stay 0.
bool DecodeRle(const uint8_t* data, size_t size, int width, int height, bool four, std::vector<uint8_t>* out) {
  // Each decoded pixel takes a whole byte, for 4-bit data too. The size test comes before the
  // allocation, because a few bytes of run-length data can claim a huge image.
  size_t row = DibRowBytes(width, 8);
  if (row * size_t(height) > kMaxDecoded) return false;
  out->assign(row * size_t(height), 0);
  int x = 0, y = 0;
  size_t i = 0;
  // A pixel outside the image is dropped, but x still advances, so a run that is too long is cut
  // at the right edge and does not wrap into the next row.
  auto put = [&](int value) {
    if (x < width && y < height) (*out)[size_t(y) * row + size_t(x)] = uint8_t(value);
    ++x;
  };
  // Codes come in byte pairs. Data that stops without an end mark still succeeds, and the rows it
  // never reached stay 0.
  while (i + 1 < size && y < height) {
    uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      // A 4-bit run alternates the two halves of its value, high half first: count 3 with value
      // 0x5A gives 5, 10, 5.
      for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      if (i + 1 >= size) return false;
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {  // absolute run, padded to a word
      // The run's bytes are checked before they are read, then the position moves on by an even
      // number. A 4-bit run of 5 pixels holds 3 bytes and skips 4.
      size_t bytes = four ? (size_t(value) + 1) / 2 : value;
      if (i + bytes > size) return false;
      for (int k = 0; k < value; ++k) put(four ? ((k & 1) ? data[i + k / 2] & 0xF : data[i + k / 2] >> 4) : data[i + k]);
      i += (bytes + 1) & ~size_t(1);
    }
  }
  return true;
}

}  // namespace

bool DibImage::Open(const BITMAPINFO* info, const void* bits, size_t bitsSize, bool writable) {
  surface_ = Surface();
  decoded_.clear();
  palette_.clear();
  encoded_ = false;
  if (!info || !bits) return false;
  BITMAPINFOHEADER h;
  // The header is copied out because the caller's pointer may not be aligned.
  std::memcpy(&h, &info->bmiHeader, sizeof h);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return false;
  if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight > kMaxSide || h.biHeight < -kMaxSide)
    return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  bool rle8 = h.biCompression == BI_RLE8, rle4 = h.biCompression == BI_RLE4;
  bool fields = h.biCompression == BI_BITFIELDS;
  if ((rle8 && bpp != 8) || (rle4 && bpp != 4) || (fields && bpp != 16 && bpp != 32)) return false;
  if (!rle8 && !rle4 && !fields && h.biCompression != BI_RGB) return false;
  int width = h.biWidth, height = std::abs(h.biHeight);
  bottomUp_ = h.biHeight > 0;
  const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;

  Surface& s = surface_;
  s.width = width;
  s.height = height;
  s.bpp = bpp;
  if (fields) {
    DWORD m[3];
    std::memcpy(m, table, sizeof m);
    if (h.biSize == sizeof(BITMAPINFOHEADER)) table += sizeof m;
    // 32-bit images pass with this one mask layout. 16-bit images may use any three nonzero masks
    // that fit in the low 16 bits.
    if (bpp == 32 && !(m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF)) return false;
    if (bpp == 16 && (!m[0] || !m[1] || !m[2] || ((m[0] | m[1] | m[2]) >> 16))) return false;
    s.masks[0] = m[0], s.masks[1] = m[1], s.masks[2] = m[2];
  }
  if (bpp <= 8) {
    // A count of 0 means a full table, 16 entries at 4 bits, and a larger count is cut to that.
    DWORD n = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (n > (1u << bpp)) n = 1u << bpp;
    palette_.resize(n);
    std::memcpy(palette_.data(), table, n * sizeof(RGBQUAD));
  }

  if (rle8 || rle4) {
    // Run-length images are bottom-up and read-only.
    if (!bottomUp_ || writable) return false;
    // When the header gives no size the caller's bound is used. SIZE_MAX means the caller knows no
    // bound, so such an image is refused rather than decoded without an end.
    size_t size = h.biSizeImage ? h.biSizeImage : bitsSize;
    if (size == SIZE_MAX || size > bitsSize) return false;
    if (!DecodeRle(static_cast<const uint8_t*>(bits), size, width, height, rle4, &decoded_)) return false;
    encoded_ = true;
    // The surface now describes the decoded bytes, so a 4-bit image becomes an 8-bit one whose
    // values still index its 16-entry palette.
    s.bpp = 8;
    size_t row = DibRowBytes(width, 8);
    s.bits = decoded_.data() + (size_t(height) - 1) * row;
    s.stride = -ptrdiff_t(row);
  } else {
    size_t row = DibRowBytes(width, bpp);
    // Dividing the bound by the row size avoids a product that could overflow.
    if (size_t(height) > bitsSize / row) return false;
    uint8_t* base = static_cast<uint8_t*>(const_cast<void*>(bits));
    // Row 0 of the surface is the top of the picture. In a bottom-up image that is the last row in
    // memory, and the negative stride walks back from it.
    s.bits = bottomUp_ ? base + (size_t(height) - 1) * row : base;
    s.stride = bottomUp_ ? -ptrdiff_t(row) : ptrdiff_t(row);
  }
  if (!palette_.empty()) {
    // The surface borrows the palette, and for run-length images the pixels too, from this object,
    // so it must not be used after the object is gone or opened again.
    s.palette = palette_.data();
    s.paletteSize = int(palette_.size());
  }
  return s.Valid();
}

}  // namespace mfp::gdi
