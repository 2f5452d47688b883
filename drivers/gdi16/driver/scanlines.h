// Scanlines: GDI fills areas (and draws what a driver declines) with
// horizontal segments through OUTPUT, thousands a page, often bracketed by
// OS_BEGINNSCAN and OS_ENDNSCAN. The segments are collected into a batch,
// a segment that continues the rectangle above it extends it, and the
// batch is written as a few MetFillRect records or as one MetFillRect
// clipped by a rectangle list.
#pragma once

#include "clip_records.h"
#include "output.h"

namespace imgdrv {

constexpr WORD kScanBatchCapacity = 8188;

// In the job's batch buffer (lpScanBatch), which nothing else writes.
struct ScanBatch {
  DWORD brushRef;        // as RecordBrush gives it, or a pen's colour
  LONG originX, originY;
  SHORT bounds[4];       // left, top, right, bottom
  WORD count;
  WORD capacity;
  BYTE rop;
  WORD mergeable;        // rectangles held when the current OUTPUT call began
  RECTS rects[kScanBatchCapacity];
};
static_assert(sizeof(ScanBatch) <= WORK_BUFFER_SIZE);

inline ScanBatch* BatchOf(const PDEVICE* dev) { return reinterpret_cast<ScanBatch*>(dev->lpScanBatch); }

// The batch's brush (or the pen's colour when the brush does not fill) and
// raw operation; empty. 1, or 0 when the brush's pattern could not be written.
BOOL StartScanBatch(PDEVICE* dev, ScanBatch* batch, RealizedPen* pen, RealizedBrush* brush, const DRAWMODE* drawMode);
// Adds a rectangle (a full batch is written first). 1, or 0 when that write failed.
BOOL AddScanRect(PDEVICE* dev, ScanBatch* batch, const RECT& rect);
// Extends the last rectangle held since the call began that has the same
// left and right and ends where `rect` begins; else adds it.
BOOL MergeScanRect(PDEVICE* dev, ScanBatch* batch, const RECT& rect);
// Writes the batch and empties it: 1, or 0 when a write failed.
BOOL FlushScanBatch(PDEVICE* dev, ScanBatch* batch);

// The rectangle of each segment (OS_SCANLINES: points[0].y the row, each
// later point a pair left, right) or scan pair (OS_POLYSCANLINE: `count`
// scans in the region form), each handed to `rect`; false as soon as it
// answers false.
template <class F>
bool ForEachScanPair(int style, int count, const POINTS* points, F&& rect) {
  if (style == OS_SCANLINES) {
    if (count < 1 || !points) return true;
    const LONG y = points[0].y;
    for (LONG i = 1; i < count; ++i)
      if (!rect(RECT{points[i].x, y, points[i].y, y + 1})) return false;
    return true;
  }
  if (count <= 0 || !points) return true;
  CLIPREGION scans{};
  scans.nScans = DWORD(count);
  scans.lpScans = reinterpret_cast<const BYTE*>(points);
  bool ok = true;
  ForEachScan(scans, [&](const ClipScan& scan) {
    for (WORD k = 0; ok && k < scan.pairs(); ++k)
      ok = rect(RECT{scan.Wall(WORD(2 * k)), scan.top, scan.Wall(WORD(2 * k + 1)), scan.bottom});
  });
  return ok;
}

// OUTPUT styles 4 and 5 (segments of a row, scans in the region form), 80
// and 81 (begin and end a batch): 1, or 0 when writing failed.
int OutputScanlines(const OutputCall& call, int style);
int BeginScanBatch(const OutputCall& call);
int EndScanBatch(PDEVICE* dev);
// The batch still open at a page's end is written into the page: 1, or 0.
BOOL FlushOpenBatch(PDEVICE* dev);

}  // namespace imgdrv
