// DEVICEBITMAPBITS between the device's memory bitmaps and DIBs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "device.h"
#include "dib_rows.h"
#include "memory_bitmaps.h"

namespace imgdrv {
namespace {

void Bgr(BYTE* out, DWORD colour) { out[0] = BYTE(colour >> 16), out[1] = BYTE(colour >> 8), out[2] = BYTE(colour); }

// Pixels of a 1-, 4- or 8-bit row as blue, green, red through the table
// (an index beyond it is black).
void IndexToRgb24(const BYTE* row, int bpp, LONG width, const BYTE* table, DWORD entries, BYTE* out) {
  for (LONG x = 0; x < width; ++x, out += 3) {
    DWORD v;
    if (bpp == 8) v = row[x];
    else if (bpp == 4) v = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
    else v = (row[x / 8] >> (7 - x % 8)) & 1;
    if (v < entries) std::memcpy(out, table + 4 * size_t(v), 3);
    else out[0] = out[1] = out[2] = 0;
  }
}

}  // namespace

INT DeviceBitmapBits(GDIBITMAP* bitmap, BOOL get, UINT firstScan, UINT scans, void* bits, BITMAPINFO* info,
                     const DRAWMODE* drawMode) {
  if (!bitmap || !bitmap->bmBits || !info) return 0;
  if (!OwnDevice(bitmap->bmlpPDevice)) return -1;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4 || h.biPlanes != 1) return -1;
  if (h.biWidth <= 0 || h.biHeight == 0) return 0;
  const size_t dibRow = PaddedRow(h.biWidth, h.biBitCount);
  const LONG dibRows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (!bits) {
    h.biSizeImage = DWORD(dibRow * size_t(dibRows));
    return INT(scans);
  }
  const int depth = bitmap->bmPlanes * bitmap->bmBitsPixel;
  const int dibBpp = h.biBitCount;
  const LONG width = std::min<LONG>(h.biWidth, bitmap->bmWidth);
  const size_t bitmapRow = size_t(bitmap->bmWidthBytes) * bitmap->bmPlanes;
  if (bitmapRow < (size_t(bitmap->bmWidth) * size_t(depth) + 7) / 8) return 0;
  // Scan lines count the DIB's rows in memory; a bottom-up DIB's first is
  // the image's bottom row, which is the bitmap's last.
  const LONG first = LONG(std::min<UINT>(firstScan, UINT(dibRows)));
  const LONG last = LONG(std::min<uint64_t>(uint64_t(firstScan) + scans, uint64_t(dibRows)));
  auto bitmapRowOf = [&](LONG m) { return h.biHeight > 0 ? dibRows - 1 - m : m; };
  BYTE* dibBits = static_cast<BYTE*>(bits);
  BYTE* table = reinterpret_cast<BYTE*>(info) + h.biSize;

  if (get) {
    if (!((depth == 1 && (dibBpp == 1 || dibBpp == 24)) || (depth == 24 && dibBpp == 24))) return -1;
    BYTE colours[2][4] = {};
    if (drawMode) Bgr(colours[0], drawMode->TextColor), Bgr(colours[1], drawMode->bkColor);
    if (dibBpp == 1) {
      std::memcpy(table, colours, sizeof colours);
      h.biClrUsed = 2, h.biClrImportant = 0;
    }
    for (LONG m = first; m < last; ++m) {
      const LONG y = bitmapRowOf(m);
      if (y < 0 || y >= bitmap->bmHeight) continue;
      const BYTE* src = bitmap->bmBits + bitmapRow * size_t(y);
      BYTE* dst = dibBits + dibRow * size_t(m);
      if (depth == dibBpp) {
        CopyPixels(src, depth, 0, width, dst);
      } else {
        IndexToRgb24(src, 1, width, &colours[0][0], 2, dst);
      }
    }
    return INT(scans);
  }

  if (dibBpp == 16 || dibBpp == 32) return -1;
  if (depth == 1 && dibBpp != 1) return -1;
  if (depth != 1 && depth != 24) return -1;
  const DWORD most = dibBpp <= 8 ? DWORD(1) << dibBpp : 0;
  const DWORD entries = std::min<DWORD>(h.biClrUsed & 0xFFFF ? h.biClrUsed & 0xFFFF : most, most);
  for (LONG m = first; m < last; ++m) {
    const LONG y = bitmapRowOf(m);
    if (y < 0 || y >= bitmap->bmHeight) continue;
    const BYTE* src = dibBits + dibRow * size_t(m);
    BYTE* dst = bitmap->bmBits + bitmapRow * size_t(y);
    if (depth == dibBpp) {
      // The bitmap's pixels right of the DIB's keep their values.
      const BYTE before = depth == 1 && width % 8 ? dst[width / 8] : 0;
      CopyPixels(src, depth, 0, width, dst);
      if (depth == 1 && width % 8) dst[width / 8] |= BYTE(before & (0xFF >> (width % 8)));
    } else {
      IndexToRgb24(src, dibBpp, width, table, entries, dst);
    }
  }
  return INT(scans);
}

}  // namespace imgdrv
