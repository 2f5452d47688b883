// Bitmap records: every bitmap that reaches the page (a blit's source, a
// DIB, a brush pattern) is written once as a MetBitmap with a job-wide id
// that blit and pattern records name. Only the source rectangle is written
// (run-length DIBs whole). The writer chooses the encoding: palette kept,
// one bit for black-and-white masks, 8-bit gray in monochrome jobs, the
// DIB's bit fields or run-length data as given, or the driver's own
// run-length code of 24-bit rows (kind 7) in pieces of at most 64 KB.
//
// A per-job cache of the last four DIBs skips a DIB drawn again at the
// same place: a candidate is compared byte for byte (header, palette and
// every byte of the rows recorded), never by a sampled checksum.
#pragma once

#include <vector>

#include "pdevice.h"
#include "win/ddi.h"
#include "win/gdi.h"

namespace imgdrv {

struct CachedBitmap {
  DWORD id = 0;          // 0: empty
  RECT src{}, dst{};
  std::vector<BYTE> key;  // header, palette and the recorded bytes
};

struct BitmapTable {
  DWORD nextId = 1;       // 1 at the job's start
  WORD ring = 0;          // the slot the next cached DIB takes
  CachedBitmap slots[4];
};

bool AllocJobScratchTable(PDEVICE* dev);
void FreeJobScratchTable(PDEVICE* dev);

// Option bits of the callers.
constexpr DWORD kBitmapOptionPattern = 0x01;   // the id marks a brush pattern
constexpr DWORD kBitmapOptionHatch = 0x02;     // ... a hatch
constexpr DWORD kBitmapOptionCompress = 0x04;  // run-length code allowed
constexpr DWORD kBitmapOptionMono = 0x10;      // try one bit (SRCAND, 0xB8)
constexpr DWORD kBitmapOptionGray = 0x20;      // gray allowed
constexpr DWORD kBlitOptions = 0x64;

// The device's image options (ulFeatures): gray images in monochrome jobs,
// compressed 24-bit images.
constexpr DWORD kImageGray = 0x1;
constexpr DWORD kImageCompressed = 0x2;

// A rectangle of a memory bitmap of 1 bit (palette: the two entries given,
// else the draw mode's text and background colours) or of the device's
// 24-bit colour (null: the whole bitmap), clamped to the bitmap. The id,
// with the option bits, goes into *id as soon as it is given. 1, or 0 for
// another depth, an empty rectangle or a failed write.
BOOL RecordSourceBitmap(PDEVICE* dev, const GDIBITMAP* bitmap, const DRAWMODE* drawMode, const BYTE (*palette)[4],
                        const RECT* rect, DWORD* id, DWORD options);

// A rectangle of a DIB in its own rows (a bottom-up DIB counts from its
// bottom; null: the whole image), drawn at `dst`. Run-length DIBs are
// written whole. 1 with the id (from the cache when the same DIB was
// recorded for the same rectangles), or 0 for a DIB the writer refuses or a
// failed write.
BOOL RecordDibBitmap(PDEVICE* dev, const BITMAPINFO* info, const void* bits, const RECT* src, const RECT& dst,
                     DWORD* id, DWORD options);

// One colour over a small 24-bit source rectangle (at most 2 rows, or fewer
// than 3 columns): 1 with 0x80000000 | 0x00BBGGRR.
BOOL FindSolidBitmapColour(const GDIBITMAP* bitmap, const RECT& rect, DWORD* colour);
BOOL FindSolidDibColour(const BITMAPINFO* info, const void* bits, const RECT& rect, DWORD* colour);

// The kind 7 code of one 24-bit row (blue, green, red per pixel) against
// the comparison row (null: none): 0x83 runs, 0x81 plain or 0x82 repeat.
// Answers the code in `out`; *runs tells whether it was coded as runs.
void CodeRle24Row(const BYTE* pixels, LONG width, const std::vector<BYTE>* previous, std::vector<BYTE>* out,
                  bool* runs);

}  // namespace imgdrv
