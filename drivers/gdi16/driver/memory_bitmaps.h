// The device's memory bitmaps: GDI's 1-bit bitmaps and the device's 24-bit
// colour bitmaps (three planes of bytes: blue, green, red per pixel). Their
// drawing is the DIB engine's, which reads both formats exactly; this file
// moves pixels between them and DIBs (DEVICEBITMAPBITS) through filter
// chains (row_filters.h). Every row and column walked is bounded by both
// the bitmap and the DIB.
#pragma once

#include "pdevice.h"
#include "win/ddi.h"

namespace imgdrv {

// DEVICEBITMAPBITS: the scan count, 0 on failure, -1 for a format GDI is
// left to handle (run-length DIBs, planes other than 1, 16 and 32 bits
// into a bitmap, combinations the device has no rows for).
INT DeviceBitmapBits(GDIBITMAP* bitmap, BOOL get, UINT firstScan, UINT scans, void* bits, BITMAPINFO* info,
                     const DRAWMODE* drawMode);

}  // namespace imgdrv
