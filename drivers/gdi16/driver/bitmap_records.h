// Bitmap records: a memory bitmap's rows written once as a MetBitmap with a
// job-wide id (the brush patterns write theirs through here), and the job's
// bitmap table that gives the ids.
#pragma once

#include "pdevice.h"
#include "win/ddi.h"

namespace imgdrv {

struct BitmapTable {
  DWORD nextId;  // 1 at the job's start
};

bool AllocJobScratchTable(PDEVICE* dev);
void FreeJobScratchTable(PDEVICE* dev);

// Option bits of the callers: the id marks a brush pattern, or a hatch.
constexpr DWORD kBitmapOptionPattern = 0x01;
constexpr DWORD kBitmapOptionHatch = 0x02;

// The whole of a memory bitmap of 1 bit (palette: the two entries given,
// else the draw mode's text and background colours) or of the device's
// 24-bit colour, as kind 0 rows top row first (each row padded with zero
// bytes). The id, with the option bits, goes into *id as soon as it is
// given. 1, or 0 for another depth or a failed write.
BOOL RecordSourceBitmap(PDEVICE* dev, const GDIBITMAP* bitmap, const DRAWMODE* drawMode, const BYTE (*palette)[4],
                        DWORD* id, DWORD options);

}  // namespace imgdrv
