// Blits, stretches, DIBs and pixels on the driver's device: each transfer
// becomes a MetBitBlt or MetStretchBlt naming a bitmap record (only the
// source rectangle), a brush and a clip; a tiny single-colour source a
// solid fill; a transfer without a source a rectangle record.
#pragma once

#include "pdevice.h"
#include "pens_brushes.h"
#include "win/ddi.h"

namespace imgdrv {

// The raster operation index (the high word's low byte of a ternary
// operation) and what it uses.
inline BYTE RopIndex(DWORD rop) { return BYTE(rop >> 16); }
inline bool RopUsesPattern(BYTE r) { return (r >> 4) != (r & 0x0F); }
inline bool RopUsesSource(BYTE r) { return ((r & 0xCC) >> 2) != (r & 0x33); }
inline WORD RopWord(BYTE r) { return WORD(r | r << 8); }
BYTE Rop2ToRop3(int rop2);
int Rop3ToRop2(BYTE r, int rop2);

// Narrows the rectangles of an unstretched transfer to the clip: the clip
// still to record (a complex region), or null. `sameDirection`: the source
// rows run down the page (else a bottom-up DIB's rows, counted from its
// bottom). An empty intersection leaves an all-zero destination.
const void* ClipBltRects(const PDEVICE* dev, const void* clip, RECT* src, RECT* dst, bool sameDirection);
// The same for a stretched transfer; the source keeps every partly visible
// pixel. A destination without width or height ends empty.
const void* ClipStretchRects(const PDEVICE* dev, const void* clip, RECT* src, RECT* dst);

int RecordBitBlt(PDEVICE* dev, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width, LONG height,
                 DWORD rop, RealizedBrush* brush, const DRAWMODE* drawMode);
int RecordStretchBlt(PDEVICE* dev, LONG x, LONG y, LONG width, LONG height, const GDIBITMAP* src, LONG srcX, LONG srcY,
                     LONG srcW, LONG srcH, DWORD rop, RealizedBrush* brush, const DRAWMODE* drawMode,
                     const void* clip);
int RecordSetDibits(PDEVICE* dev, LONG x, LONG y, UINT firstScan, UINT scans, const RECTS* clip,
                    const DRAWMODE* drawMode, const void* bits, const BITMAPINFO* info);
int RecordStretchDibits(PDEVICE* dev, LONG x, LONG y, LONG width, LONG height, LONG srcX, LONG srcY, LONG srcW,
                        LONG srcH, const void* bits, const BITMAPINFO* info, DWORD rop, RealizedBrush* brush,
                        const DRAWMODE* drawMode, const void* clip);
DWORD RecordPixel(PDEVICE* dev, LONG x, LONG y, DWORD physColor, const DRAWMODE* drawMode);
// COLORINFO on the device: RGB, or its gray on a monochrome device.
DWORD DeviceColorInfo(const PDEVICE* dev, DWORD color, LPDWORD physColor);

}  // namespace imgdrv
