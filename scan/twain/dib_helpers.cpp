// DIB records, the 3-3-2 palette and the dither of whole images.
#include "dib_helpers.h"

#include <cstdlib>
#include <cstring>

#include "dither332.h"

namespace {

// Creates, converts and frees device-independent bitmaps held as a record of two pointers, one to
// the header with its colour table and one to the pixels. The record, header and pixels are
// separate global blocks that stay locked while in use, so plain pointers can be passed around and
// FreeGlobalPtr can find the block again from the pointer. Dithering reduces pixels to one byte
// each in the 3-3-2 palette, either into a new bitmap or in place.
constexpr DWORD kHeaderSize = sizeof(BITMAPINFOHEADER);

// A locked movable block of `size` zero bytes, or null.
void* LockedBlock(size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) GlobalFree(block);
  return p;
}

// Values without a case of their own are taken as the bit count itself, so 4 or 32 work directly,
// but 1 means 8 bits and only 0 gives a 1-bit image.
int BitCountOfKind(int kind) {
  switch (kind) {
    case 0: return 1;
    case 1:
    case 2: return 8;
    case 3: return 24;
    default: return kind;
  }
}

int ColorCountOfBits(int bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

// Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 8 = 18, and clearing
// the low two bits gives 16. The 64-bit product keeps wide images from overflowing.
DWORD RowBytes(int bits, int width) {
  return static_cast<DWORD>((static_cast<long long>(bits) * width + 31) / 8) & ~3u;
}

}  // namespace

DibRecord* CreateDib(int width, int height, int kind) {
  const int bits = BitCountOfKind(kind);
  if (width <= 0 || height <= 0 || bits <= 0 || bits > 32) return nullptr;
  // Every header block holds the colour table its bit count has (1064
  // bytes for the 8-bit kinds), so writing the table stays inside it.
  const size_t headerBytes = kHeaderSize + sizeof(RGBQUAD) * ColorCountOfBits(bits);
  auto* dib = static_cast<DibRecord*>(LockedBlock(sizeof(DibRecord)));
  if (!dib) return nullptr;
  dib->header = static_cast<BITMAPINFOHEADER*>(LockedBlock(headerBytes));
  dib->bits = static_cast<BYTE*>(LockedBlock(static_cast<size_t>(RowBytes(bits, width)) * height));
  // Either block may be missing here; the record was zeroed and FreeGlobalPtr skips null, so
  // FreeDib copes with a half-built one.
  if (!dib->header || !dib->bits) {
    FreeDib(dib);
    return nullptr;
  }
  BITMAPINFOHEADER& h = *dib->header;
  h.biSize = kHeaderSize;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biClrUsed = 256;
  return dib;
}

// Frees the header and pixels too, so it must not be used on a record from MakeDibSource, which
// only borrows them from the caller.
void FreeDib(DibRecord* dib) {
  if (!dib) return;
  FreeGlobalPtr(dib->header);
  FreeGlobalPtr(dib->bits);
  FreeGlobalPtr(dib);
}

DWORD DibRowBytes(const DibRecord* dib) { return RowBytes(dib->header->biBitCount, dib->header->biWidth); }

int DibColorCount(const DibRecord* dib) { return ColorCountOfBits(dib->header->biBitCount); }

RGBQUAD* DibColorTable(const DibRecord* dib) {
  if (DibColorCount(dib) == 0) return nullptr;
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(dib->header) + kHeaderSize);
}

LOGPALETTE* Make332Palette() {
  // LOGPALETTE declares a single entry, so the size is counted from the entries' offset. The
  // caller frees the result with FreeGlobalPtr.
  auto* palette = static_cast<LOGPALETTE*>(LockedBlock(offsetof(LOGPALETTE, palPalEntry) + 256 * sizeof(PALETTEENTRY)));
  if (!palette) return nullptr;
  palette->palVersion = 0x300;
  palette->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY& e = palette->palPalEntry[i];
    Palette332Entry(i, e.peRed, e.peGreen, e.peBlue);
    e.peFlags = 0;
  }
  return palette;
}

int CopyPaletteToDib(DibRecord* dib, const LOGPALETTE* palette) {
  RGBQUAD* table = DibColorTable(dib);
  if (!table || !palette) return 0;
  const int count = palette->palNumEntries < DibColorCount(dib) ? palette->palNumEntries : DibColorCount(dib);
  for (int i = 0; i < count; ++i) {
    const PALETTEENTRY& e = palette->palPalEntry[i];
    // Red and blue change places: palette entries start with red, DIB colour entries with blue.
    table[i] = {e.peBlue, e.peGreen, e.peRed, 0};
  }
  return count;
}

DibRecord* MakeDibSource(BITMAPINFOHEADER* header, BYTE* bits) {
  auto* dib = static_cast<DibRecord*>(LockedBlock(sizeof(DibRecord)));
  if (dib) *dib = {header, bits};
  return dib;
}

void FreeGlobalPtr(void* pointer) {
  if (!pointer) return;
  // A pointer that belongs to no global block gives a null handle and is left alone.
  HGLOBAL block = GlobalHandle(pointer);
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

DibRecord* Dither24To332(const DibRecord* source) {
  if (!source || source->header->biBitCount != 24 || source->header->biHeight <= 0) return nullptr;
  const int width = source->header->biWidth, height = source->header->biHeight;
  // The width is rounded up to a multiple of 4, so 5 becomes 8 and the new header reports 8. Only
  // the source's columns are dithered; the added ones keep the zero bytes they were allocated
  // with.
  DibRecord* out = CreateDib((width + 3) / 4 * 4, height, 2);
  if (!out) return nullptr;
  LOGPALETTE* palette = Make332Palette();
  if (!palette) {
    FreeDib(out);
    return nullptr;
  }
  CopyPaletteToDib(out, palette);
  FreeGlobalPtr(palette);
  // From the last row in memory to the first; r counts the rows done.
  const DWORD inRow = DibRowBytes(source), outRow = DibRowBytes(out);
  for (int r = 0; r < height; ++r) {
    // With a positive height the last row in memory is the top of the picture, so r counts from
    // the top.
    const size_t row = static_cast<size_t>(height - 1 - r);
    DitherRow332(source->bits + row * inRow, out->bits + row * outRow, width, r, 0);
  }
  return out;
}

BOOL ConvertDib(BITMAPINFOHEADER* header, BYTE* bits, BITMAPINFOHEADER** outHeader, BYTE** outBits) {
  DibRecord* source = MakeDibSource(header, bits);
  if (!source) return FALSE;
  DibRecord* out = Dither24To332(source);
  FreeGlobalPtr(source);
  if (!out) return FALSE;
  *outHeader = out->header;
  *outBits = out->bits;
  // Only the record goes; the header and pixel blocks now belong to the caller, who releases each
  // with FreeGlobalPtr. On failure the two outputs are not written.
  FreeGlobalPtr(out);
  return TRUE;
}

// Works in place, front to back, which relies on output rows being no longer than input rows: for
// 24 bits and width 5, row 1 is read from byte 16 and written at byte 8. The header is only read,
// so it still describes the old format afterwards.
void DitherDib(BITMAPINFOHEADER* header, BYTE* pixels, int order) {
  const int width = header->biWidth, height = header->biHeight;
  const int bits = header->biBitCount;
  if (height <= 0 || width <= 0 || (bits != 8 && bits != 24)) return;
  // An image size of 0 is allowed for uncompressed DIBs: the rows are then
  // as long as the width and bit count make them.
  const DWORD inRow = header->biSizeImage ? header->biSizeImage / height : RowBytes(bits, width);
  const DWORD outRow = (width + 3) / 4 * 4;
  for (int r = 0; r < height; ++r) {
    const BYTE* in = pixels + static_cast<size_t>(r) * inRow;
    BYTE* out = pixels + static_cast<size_t>(r) * outRow;
    if (bits == 24) {
      DitherRow332(in, out, width, r, order);
    } else {
      for (int c = 0; c < width; ++c) out[c] = Dither332(in[c], in[c], in[c], r, c);
    }
  }
}

// Makes a one-row DIB in a single block and returns it unlocked, so the caller must lock it to use
// it and free it afterwards.
HGLOBAL MakeLineDib(BOOL gray, int width) {
  if (width <= 0) return nullptr;
  const DWORD row = gray ? (width + 3) / 4 * 4 : (3 * width + 3) / 4 * 4;
  // For gray, the extra space covers the 40-byte header and the 1024-byte colour table ahead of
  // the row.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, row + (gray ? 1160 : 136));
  if (!block) return nullptr;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  if (!h) {
    GlobalFree(block);
    return nullptr;
  }
  h->biSize = kHeaderSize;
  h->biWidth = width;
  h->biHeight = 1;
  h->biPlanes = 1;
  h->biBitCount = gray ? 8 : 24;
  h->biSizeImage = row;
  h->biXPelsPerMeter = h->biYPelsPerMeter = 10;
  h->biClrUsed = gray ? 256 : 0;
  if (gray) {
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(h) + kHeaderSize);
    // Entry i is the gray level i, so a pixel byte is its own brightness.
    for (int i = 0; i < 256; ++i) table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  }
  GlobalUnlock(block);
  return block;
}
