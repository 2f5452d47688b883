// DEVICEBITMAPBITS between the device's memory bitmaps and DIBs, as filter
// chains: the rows read top first, converted where the formats differ, and
// stored by the last filter.
#include <algorithm>
#include <cstring>
#include <vector>

#include "device.h"
#include "dib_rows.h"
#include "memory_bitmaps.h"
#include "row_filters.h"

namespace imgdrv {
namespace {

void Bgr(BYTE* out, DWORD colour) { out[0] = BYTE(colour >> 16), out[1] = BYTE(colour >> 8), out[2] = BYTE(colour); }

// The output of a conversion to 24-bit rows of `width` pixels: whole rows,
// as many as fit in 64 KB (at least one).
struct Rgb24Output {
  std::vector<BYTE> bytes;
  DWORD step = 0;
  explicit Rgb24Output(LONG width) : step(DWORD((3 * size_t(width) + 3) / 4 * 4)) {
    bytes.resize(size_t(step) * std::max<size_t>(1, 0xFFFF / step));
  }
};

// Walks `read` through the chain [conversion of `dibBpp`-bit indexes to
// colour when the formats differ,] store.
template <typename Read>
BOOL RunChain(bool convert, int indexBpp, const BYTE* table, DWORD entries, LONG width, StoreRowsContext* store,
              RowFilter storeFilter, Read read) {
  Rgb24Output output(width);
  ConvertContext conversion;
  conversion.output = output.bytes.data();
  conversion.outputSize = DWORD(output.bytes.size());
  conversion.width = DWORD(width);
  conversion.outputStep = output.step;
  conversion.table = table;
  conversion.tableEntries = entries;
  const RowFilter toRgb = indexBpp == 1 ? Index1ToRgb24Filter : indexBpp == 4 ? Index4ToRgb24Filter
                                                                               : Index8ToRgb24Filter;
  FilterSlot converting[] = {{toRgb, &conversion}, {storeFilter, store}, {}};
  FilterSlot storing[] = {{storeFilter, store}, {}};
  return read(convert ? converting : storing) != 0;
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
  // the image's bottom row, which is the bitmap's last. The bitmap rows
  // [y0, y1) are the scans' that lie in the bitmap.
  const bool bottomUp = h.biHeight > 0;
  const LONG first = LONG(std::min<UINT>(firstScan, UINT(dibRows)));
  const LONG last = LONG(std::min<uint64_t>(uint64_t(firstScan) + scans, uint64_t(dibRows)));
  const LONG y0 = std::max<LONG>(0, bottomUp ? dibRows - last : first);
  const LONG y1 = std::min<LONG>(bitmap->bmHeight, bottomUp ? dibRows - first : last);
  if (y1 <= y0 || width <= 0) return INT(scans);
  auto dibRowOf = [&](LONG y) { return bottomUp ? dibRows - 1 - y : y; };
  BYTE* dibBits = static_cast<BYTE*>(bits);
  BYTE* table = reinterpret_cast<BYTE*>(info) + h.biSize;
  std::vector<BYTE> buffer((size_t(width) * 24 + 31) / 32 * 4);  // rows shifted into place

  StoreRowsContext store;
  if (get) {
    if (!((depth == 1 && (dibBpp == 1 || dibBpp == 24)) || (depth == 24 && dibBpp == 24))) return -1;
    BYTE colours[2][4] = {};
    if (drawMode) Bgr(colours[0], drawMode->TextColor), Bgr(colours[1], drawMode->bkColor);
    if (dibBpp == 1) {
      std::memcpy(table, colours, sizeof colours);
      h.biClrUsed = 2, h.biClrImportant = 0;
    }
    store.row = dibBits + dibRow * size_t(dibRowOf(y0));
    store.step = bottomUp ? -LONG(dibRow) : LONG(dibRow);
    store.rowSize = DWORD(dibRow);
    store.rowsLeft = DWORD(y1 - y0);
    store.lastBits = dibBpp == 1 ? DWORD(width % 8) : 0;
    const RECT rect{0, y0, width, y1};
    const bool ok = RunChain(depth != dibBpp, 1, &colours[0][0], 2, width, &store, StoreDibRowsFilter,
                             [&](FilterSlot* chain) {
                               return ReadBitmapRows(nullptr, bitmap, &rect, buffer.data(), DWORD(buffer.size()),
                                                     chain);
                             });
    return ok ? INT(scans) : 0;
  }

  if (dibBpp == 16 || dibBpp == 32) return -1;
  if (depth == 1 && dibBpp != 1) return -1;
  if (depth != 1 && depth != 24) return -1;
  DibSource dib;
  if (!OpenDib(info, bits, &dib)) return 0;
  store.row = bitmap->bmBits + bitmapRow * size_t(y0);
  store.step = LONG(bitmapRow);
  store.rowSize = DWORD(bitmapRow);
  store.rowsLeft = DWORD(y1 - y0);
  // The bitmap's pixels right of the DIB's keep their values.
  store.lastBits = depth == 1 ? DWORD(width % 8) : 0;
  // The DIB's memory rows of bitmap rows [y0, y1).
  const LONG m0 = std::min(dibRowOf(y0), dibRowOf(y1 - 1)), m1 = std::max(dibRowOf(y0), dibRowOf(y1 - 1)) + 1;
  const RECT rect{0, m0, width, m1};
  const bool ok = RunChain(depth != dibBpp, dibBpp, dib.palette, dib.paletteCount, width, &store,
                           StoreBitmapRowsFilter, [&](FilterSlot* chain) {
                             return ConvertScanlines(nullptr, info, bits, rect, buffer.data(), DWORD(buffer.size()),
                                                     chain);
                           });
  return ok ? INT(scans) : 0;
}

}  // namespace imgdrv
