// Device-independent bitmaps in global memory for the image paths and the
// preview: DIB records, the 3-3-2 palette, the ordered dither of 24-bit
// images onto it, and the one-row bitmaps the adjustment dialogs draw ramps
// with.
#pragma once

#include "win/gdi.h"
#include "win/memory.h"
#include "win/types.h"

#ifndef MFP_LOGPALETTE_DECLARED
#define MFP_LOGPALETTE_DECLARED
#pragma pack(push, 1)
typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;
#pragma pack(pop)
static_assert(sizeof(PALETTEENTRY) == 4 && offsetof(LOGPALETTE, palPalEntry) == 4);
#endif

// A DIB: its header block (the BITMAPINFOHEADER, then the colour table when
// it has one) and its pixel block, each a locked movable global block; the
// record lives in a small locked block of its own.
struct DibRecord {
  BITMAPINFOHEADER* header;
  BYTE* bits;
};

// Kinds of CreateDib: 0 1 bit, 1 8 bits, 2 8 bits with the 3-3-2 palette's
// room (a 1064-byte header block), 3 24 bits; other values are the bit
// count. The header says colours used 256 for every kind, image size and
// pixels per metre 0; the pixels are zero. Null when memory fails (nothing
// is left allocated).
DibRecord* CreateDib(int width, int height, int kind);

// Frees the record and both of its blocks.
void FreeDib(DibRecord* dib);

// Bytes of one row: (bit count x width + 31) / 8 with the low two bits clear.
DWORD DibRowBytes(const DibRecord* dib);
// 2 for 1 bit, 16 for 4 bits, 256 for 8 bits, else 0.
int DibColorCount(const DibRecord* dib);
// The colour table after the header, or null when there is none.
RGBQUAD* DibColorTable(const DibRecord* dib);

// A locked block holding the 3-3-2 palette (version 0x300, 256 entries).
LOGPALETTE* Make332Palette();
// Writes the palette's entries into the DIB's colour table as (blue, green,
// red, 0), as many as both hold; answers the count written.
int CopyPaletteToDib(DibRecord* dib, const LOGPALETTE* palette);

// A record for blocks the caller already has.
DibRecord* MakeDibSource(BITMAPINFOHEADER* header, BYTE* bits);
// Unlocks and frees the global block of a locked pointer.
void FreeGlobalPtr(void* pointer);

// A new kind-2 DIB with the 3-3-2 palette made from a 24-bit DIB by ordered
// dither; its width is the source's rounded up to a multiple of 4.
DibRecord* Dither24To332(const DibRecord* source);

// Dither24To332 of the given blocks: on success (1) the new header (with
// its colour table) and pixel block belong to the caller.
BOOL ConvertDib(BITMAPINFOHEADER* header, BYTE* bits, BITMAPINFOHEADER** outHeader, BYTE** outBits);

// Turns an image into 3-3-2 indexes in place, rows of (width + 3) / 4 x 4
// bytes from the start of the block. 24-bit pixels are read blue, green,
// red with order 0, red, green, blue otherwise; 8-bit pixels as gray.
void DitherDib(BITMAPINFOHEADER* header, BYTE* pixels, int order);

// An unlocked movable block with a packed one-row DIB: 8 bits with a gray
// colour table, or 24 bits without one; the pixels are zero. Null when
// memory fails.
HGLOBAL MakeLineDib(BOOL gray, int width);
