// MetBitmap records of memory bitmaps, and the job's bitmap ids.
#include <cstring>

#include "bitmap_records.h"
#include "metstream/records.h"
#include "record_stream.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

BitmapTable* TableOf(PDEVICE* dev) { return reinterpret_cast<BitmapTable*>(dev->lpJobScratch); }

void Entry(BYTE (&entry)[4], DWORD colour) {
  entry[0] = BYTE(colour >> 16), entry[1] = BYTE(colour >> 8), entry[2] = BYTE(colour), entry[3] = 0;
}

}  // namespace

bool AllocJobScratchTable(PDEVICE* dev) {
  auto* table = static_cast<BitmapTable*>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BitmapTable)));
  if (!table) return false;
  table->nextId = 1;
  dev->lpJobScratch = reinterpret_cast<LPBYTE>(table);
  return true;
}

void FreeJobScratchTable(PDEVICE* dev) {
  if (dev->lpJobScratch) GlobalFreePtr(dev->lpJobScratch);
  dev->lpJobScratch = nullptr;
}

BOOL RecordSourceBitmap(PDEVICE* dev, const GDIBITMAP* bitmap, const DRAWMODE* drawMode, const BYTE (*palette)[4],
                        DWORD* id, DWORD options) {
  *id = 0;
  BitmapTable* table = TableOf(dev);
  if (!table || !bitmap || !bitmap->bmBits || bitmap->bmWidth <= 0 || bitmap->bmHeight <= 0) return FALSE;
  const int depth = bitmap->bmPlanes * bitmap->bmBitsPixel;
  if (depth != 1 && depth != 24) return FALSE;
  const DWORD width = DWORD(bitmap->bmWidth), height = DWORD(bitmap->bmHeight);
  const DWORD used = depth == 1 ? (width + 7) / 8 : 3 * width;  // bytes of a row that hold pixels
  const size_t stride = size_t(bitmap->bmWidthBytes) * bitmap->bmPlanes;
  if (stride < used) return FALSE;
  const DWORD rowSize = (width * DWORD(depth) + 31) / 32 * 4;
  const DWORD entries = depth == 1 ? 2 : 0;

  BYTE colours[2][4] = {};
  if (palette) {
    std::memcpy(colours, palette, sizeof colours);
  } else if (drawMode) {
    Entry(colours[0], drawMode->TextColor);
    Entry(colours[1], drawMode->bkColor);
  }
  *id = table->nextId++;
  if (options & kBitmapOptionPattern) *id |= metstream::kBitmapIdPattern;
  if (options & kBitmapOptionHatch) *id |= metstream::kBitmapIdHatch;

  const uint64_t length = metstream::kBitmapFixed + 4ull * entries + uint64_t(rowSize) * height;
  if (length > 0xFFFFFFFFu) return FALSE;
  metstream::MetBitmap head{};
  head.hdr = {metstream::kMetBitmap, 0, DWORD(length)};
  head.id = *id;
  head.width = LONG(width);
  head.height = -LONG(height);  // rows top first
  head.paletteCount = WORD(entries);
  head.bitsPerPixel = BYTE(depth);
  head.kind = 0;
  if (!WriteRecordData(dev, &head, sizeof head)) return FALSE;
  if (entries && !WriteRecordData(dev, colours, sizeof colours)) return FALSE;
  static const BYTE kZero[4] = {};
  for (DWORD y = 0; y < height; ++y) {
    if (!WriteRecordData(dev, bitmap->bmBits + y * stride, used)) return FALSE;
    if (rowSize > used && !WriteRecordData(dev, kZero, rowSize - used)) return FALSE;
  }
  return TRUE;
}

}  // namespace imgdrv
