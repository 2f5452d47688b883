// Row readers and per-row conversions.
#include <algorithm>
#include <cstring>

#include "dib_rows.h"

namespace imgdrv {
namespace {

// The largest image the writer takes (a page of 24-bit colour at 1200 dpi
// is below a quarter of it).
constexpr size_t kMaxImageBytes = size_t(1) << 30;

const BYTE* DibRow(const void* self, LONG y) { return static_cast<const DibSource*>(self)->TopRow(y); }

// A row's step covers all its planes, bmWidthBytes for each. With 80 bytes and one plane, row 3
// starts at byte 240.
const BYTE* BitmapRow(const void* self, LONG y) {
  const auto* b = static_cast<const GDIBITMAP*>(self);
  return b->bmBits + size_t(b->bmWidthBytes) * b->bmPlanes * size_t(y);
}

// The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is bit 5 of byte 1; at 4 bits an
// even x is the high half. Only depths 1 and 4 may come here.
BYTE PixelAt(const BYTE* row, int bpp, LONG x) {
  if (bpp == 1) return (row[x / 8] >> (7 - x % 8)) & 1;
  return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;  // 4 bits
}

}  // namespace

// Walks the codes without decoding pixels. The bytes 03 05 00 01 are one run and the end code, so
// the result is 4. A skip may carry the position beyond size; the loop then stops and the answer
// is 0.
size_t RunLengthSize(const BYTE* data, size_t size, bool fourBit) {
  size_t at = 0;
  while (at + 2 <= size) {
    const BYTE count = data[at], code = data[at + 1];
    at += 2;
    if (count != 0) continue;  // a run: count pixels of one value
    if (code == 0) continue;   // end of row
    if (code == 1) return at;  // end of bitmap
    if (code == 2) {           // delta: two bytes follow
      at += 2;
      continue;
    }
    // Five 4-bit pixels need 3 bytes and occupy 4 with the padding.
    const size_t bytes = fourBit ? (size_t(code) + 1) / 2 : code;
    at += (bytes + 1) / 2 * 2;  // absolute pixels, padded to a word
  }
  return 0;
}

bool OpenDib(const BITMAPINFO* info, const void* bits, DibSource* out) {
  *out = DibSource{};
  if (!info || !bits) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // The lowest LONG is refused because it has no positive counterpart, and the height is negated
  // below for top-down images.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096 || h.biPlanes != 1 || h.biWidth <= 0 ||
      h.biHeight == 0 || h.biHeight == LONG(0x80000000))
    return false;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  out->header = h;
  out->bpp = bpp;
  out->width = h.biWidth;
  out->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  out->bottomUp = h.biHeight > 0;
  out->stride = PaddedRow(out->width, bpp);
  // Divides instead of multiplying, so that stride times height cannot wrap; the height is known
  // to be nonzero here.
  if (out->stride > kMaxImageBytes / size_t(out->height)) return false;
  const BYTE* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
  switch (h.biCompression) {
    case BI_RGB: break;
    case BI_BITFIELDS:
      if (bpp != 16 && bpp != 32) return false;
      out->palette = table;
      out->paletteCount = 3;
      break;
    case BI_RLE8:
    case BI_RLE4: {
      if ((h.biCompression == BI_RLE8 && bpp != 8) || (h.biCompression == BI_RLE4 && bpp != 4) || h.biHeight < 0 ||
          h.biSizeImage == 0 || h.biSizeImage > kMaxImageBytes)
        return false;
      out->dataSize = RunLengthSize(static_cast<const BYTE*>(bits), h.biSizeImage, h.biCompression == BI_RLE4);
      if (out->dataSize == 0) return false;
      break;
    }
    default: return false;
  }
  if (bpp <= 8) {
    // A count beyond the depth's colours never reads past the table.
    const DWORD most = DWORD(1) << bpp;
    const DWORD used = h.biClrUsed & 0xFFFF;
    // Zero means a full table: at 4 bits, counts of 0 and 20 both give 16, while 5 stays 5.
    out->paletteCount = used == 0 || used > most ? most : used;
    out->palette = table;
  } else if (h.biCompression == BI_RGB) {
    out->paletteCount = 0;
  }
  // Set last, so a refused DIB leaves bits null even though other fields may already be filled.
  out->bits = static_cast<const BYTE*>(bits);
  return true;
}

RowRect DibRowRect(const DibSource& dib, const RECT& m) {
  const LONG left = std::max<LONG>(m.left, 0), right = std::min<LONG>(m.right, dib.width);
  const LONG top = std::max<LONG>(m.top, 0), bottom = std::min<LONG>(m.bottom, dib.height);
  RowRect r;
  r.left = left;
  r.width = right - left;
  r.height = bottom - top;
  // In a bottom-up image of 100 rows, memory rows 10 to 29 are rows 70 to 89 from the top, so top
  // is 100 - 30 = 70. A rectangle outside the image gives a negative or zero size, which empty()
  // reports.
  r.top = dib.bottomUp ? dib.height - bottom : top;
  return r;
}

RECT MemoryRect(const DibSource& dib, const RowRect& r) {
  // Undoes the flip in DibRowRect: 100 - 70 - 20 gives 10 again.
  const LONG top = dib.bottomUp ? dib.height - r.top - r.height : r.top;
  return RECT{r.left, top, r.left + r.width, top + r.height};
}

// Keeps the address of the DIB, not a copy, so the DibSource must outlive the result; the same
// holds for BitmapRows.
RowSource DibRows(const DibSource& dib) { return RowSource{DibRow, &dib, dib.bpp}; }

RowSource BitmapRows(const GDIBITMAP& bitmap) {
  return RowSource{BitmapRow, &bitmap, bitmap.bmPlanes * bitmap.bmBitsPixel};
}

void CopyPixels(const BYTE* row, int bpp, LONG left, LONG width, BYTE* out) {
  if (bpp >= 8) {
    std::memcpy(out, row + size_t(left) * size_t(bpp / 8), size_t(width) * size_t(bpp / 8));
    return;
  }
  const size_t bytes = (size_t(width) * size_t(bpp) + 7) / 8;
  // A start on a byte boundary can be copied whole: at 4 bits, left 6 is byte 3, but left 7 needs
  // the pixel loop.
  if ((size_t(left) * size_t(bpp)) % 8 == 0) {
    std::memcpy(out, row + size_t(left) * size_t(bpp) / 8, bytes);
  } else {
    std::memset(out, 0, bytes);
    for (LONG x = 0; x < width; ++x) {
      const BYTE v = PixelAt(row, bpp, left + x);
      if (bpp == 1) out[x / 8] |= BYTE(v << (7 - x % 8));
      else out[x / 2] |= BYTE(v << (x % 2 ? 0 : 4));
    }
  }
  // The bits behind the last pixel are zero, never the source's.
  const size_t used = size_t(width) * size_t(bpp) % 8;
  // Ten 1-bit pixels use 2 bits of the last byte, giving mask 0xC0. When the pixels fill whole
  // bytes the test matters: a shift by 8 would clear the last byte.
  if (used) out[bytes - 1] &= BYTE(0xFF << (8 - used));
}

// The weights add up to 256, so white stays exactly 255.
BYTE GrayOf(BYTE blue, BYTE green, BYTE red) { return BYTE((74 * red + 155 * green + 27 * blue) >> 8); }

// Only the blue byte is tested, which is enough when every pixel is pure black or white; any other
// colour is judged by its blue alone.
void Rgb24ToMono(const BYTE* in, LONG width, BYTE* out) {
  std::memset(out, 0, (size_t(width) + 7) / 8);
  for (LONG x = 0; x < width; ++x)
    if (in[3 * size_t(x)]) out[x / 8] |= BYTE(0x80 >> (x % 8));
}

void Rgb24ToGray(const BYTE* in, LONG width, BYTE* out) {
  for (LONG x = 0; x < width; ++x, in += 3) out[x] = GrayOf(in[0], in[1], in[2]);
}

void Rgb32ToRgb24(const BYTE* in, LONG width, BYTE* out) {
  for (LONG x = 0; x < width; ++x, in += 4, out += 3) out[0] = in[0], out[1] = in[1], out[2] = in[2];
}

void Rgb32ToGray(const BYTE* in, LONG width, BYTE* out) {
  for (LONG x = 0; x < width; ++x, in += 4) out[x] = GrayOf(in[0], in[1], in[2]);
}

// The table needs all 256 entries filled, because a pixel's byte may exceed the palette's count.
void Index8Lookup(const BYTE* in, LONG width, const BYTE (&table)[256], BYTE* out) {
  for (LONG x = 0; x < width; ++x) out[x] = table[in[x]];
}

void Index8ToMono(const BYTE* in, LONG width, const BYTE (&table)[256], BYTE* out) {
  std::memset(out, 0, (size_t(width) + 7) / 8);
  for (LONG x = 0; x < width; ++x)
    if (table[in[x]]) out[x / 8] |= BYTE(0x80 >> (x % 8));
}

}  // namespace imgdrv
