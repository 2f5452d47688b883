// Scanline batches and their records.
#include <cstring>

#include "clip_records.h"
#include "record_stream.h"
#include "scanlines.h"

namespace imgdrv {
namespace {

using namespace metstream;

constexpr WORD kListFromRects = 5;  // rectangles from which a batch is one list and one fill
// The extremes ResetBounds starts from: kLow is -32767, kHigh is 32767.
constexpr SHORT kLow = SHORT(0x8001), kHigh = 0x7FFF;

// Leaves the bounds inside out, left and top at the high end and right and bottom at the low end,
// so that the first rectangle added replaces them.
void ResetBounds(ScanBatch* batch) {
  batch->bounds[0] = batch->bounds[1] = kHigh;
  batch->bounds[2] = batch->bounds[3] = kLow;
}

// Clamps to the 16-bit range instead of wrapping: 40000 becomes 32767, where a plain cast would
// give -25536.
SHORT S(LONG v) { return SHORT(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

BOOL WriteFill(PDEVICE* dev, const ScanBatch* batch, const RECT& rect, DWORD clip) {
  MetFillRect fill{};
  fill.hdr = {kMetFillRect, 0, kFillRectSize};
  fill.rect[0] = rect.left, fill.rect[1] = rect.top, fill.rect[2] = rect.right, fill.rect[3] = rect.bottom;
  fill.brushOrgX = batch->originX, fill.brushOrgY = batch->originY;
  fill.brush = batch->brushRef;
  fill.clip = clip;
  fill.rop = fill.rop2 = batch->rop;
  return WriteRecordData(dev, &fill, sizeof fill);
}

// Each rectangle the clip lets through of each segment or scan pair.
template <class Add>
bool ForEachScanRect(const OutputCall& call, int style, Add&& add) {
  return ForEachScanPair(style, call.count, call.points,
                         [&](const RECT& r) { return ForEachClipPiece(call.dev, call.clip, r, add); });
}

}  // namespace

// A brush that fills wins over the pen. When neither draws, brushRef stays 0 and FlushScanBatch
// discards the rectangles without writing.
BOOL StartScanBatch(PDEVICE* dev, ScanBatch* batch, RealizedPen* pen, RealizedBrush* brush, const DRAWMODE* drawMode) {
  batch->brushRef = 0;
  batch->originX = batch->originY = 0;
  batch->count = batch->mergeable = 0;
  batch->capacity = kScanBatchCapacity;
  batch->rop = RawOperation(drawMode);
  ResetBounds(batch);
  if (BrushFills(brush)) {
    POINT origin;
    if (!RecordBrush(dev, brush, drawMode, &origin, &batch->brushRef)) return FALSE;
    batch->originX = origin.x, batch->originY = origin.y;
  } else if (PenDraws(pen)) {
    batch->brushRef = pen->penWord & kDirectColour ? pen->penWord : pen->record.colour;
  }
  return TRUE;
}

BOOL AddScanRect(PDEVICE* dev, ScanBatch* batch, const RECT& rect) {
  // The flush sets count back to 0, so the index below stays under the capacity; brush, origin and
  // operation are kept for the rectangles that follow.
  if (batch->count >= batch->capacity && !FlushScanBatch(dev, batch)) return FALSE;
  batch->rects[batch->count++] = RECTS{S(rect.left), S(rect.top), S(rect.right), S(rect.bottom)};
  SHORT* b = batch->bounds;
  if (rect.left < b[0]) b[0] = S(rect.left);
  if (rect.top < b[1]) b[1] = S(rect.top);
  // Right and bottom are held one beyond the largest edge seen: a right of 20 gives 21, and a
  // later 20 changes nothing.
  if (rect.right >= b[2]) b[2] = S(rect.right + 1);
  if (rect.bottom >= b[3]) b[3] = S(rect.bottom + 1);
  return TRUE;
}

BOOL MergeScanRect(PDEVICE* dev, ScanBatch* batch, const RECT& rect) {
  // Newest first, and only among rectangles held before this call. With {10, 5, 20, 6} held, the
  // segment {10, 6, 20, 7} turns it into {10, 5, 20, 7}; only the bottom bound can grow, as left,
  // right and top stay.
  for (WORD i = batch->mergeable; i-- > 0;) {
    RECTS& r = batch->rects[i];
    if (r.left == rect.left && r.right == rect.right && r.bottom == rect.top) {
      r.bottom = S(rect.bottom);
      if (rect.bottom >= batch->bounds[3]) batch->bounds[3] = S(rect.bottom + 1);
      return TRUE;
    }
  }
  return AddScanRect(dev, batch, rect);
}

BOOL FlushScanBatch(PDEVICE* dev, ScanBatch* batch) {
  const WORD count = batch->count;
  // Emptied before writing, so a failed write leaves no rectangles behind to be written again.
  batch->count = batch->mergeable = 0;
  BOOL ok = TRUE;
  // A batch with neither brush nor pen draws nothing.
  if (count > 0 && batch->brushRef != 0) {
    if (count < kListFromRects) {
      for (WORD i = 0; ok && i < count; ++i) ok = WriteFill(dev, batch, Widen(batch->rects[i]), 0);
    } else {
      const RECT bounds{batch->bounds[0], batch->bounds[1], batch->bounds[2], batch->bounds[3]};
      DWORD list;
      // The list goes first because the fill refers to it through `list`; if it fails, no fill is
      // written.
      ok = RecordRectList(dev, bounds, count, batch->rects, &list) && WriteFill(dev, batch, bounds, list);
    }
  }
  ResetBounds(batch);
  return ok;
}

int OutputScanlines(const OutputCall& call, int style) {
  PDEVICE* dev = call.dev;
  ScanBatch* batch = BatchOf(dev);
  if (!batch) return 0;
  // Inside an open batch the pen, brush and mode of this call are not looked at: those given to
  // BeginScanBatch hold.
  const bool ownBatch = !dev->bScanBatchOpen;
  if (ownBatch && !StartScanBatch(dev, batch, call.pen, call.brush, call.drawMode)) return 0;
  // Must follow StartScanBatch, which empties the batch. In a batch of its own this is 0, so
  // nothing merges.
  batch->mergeable = batch->count;
  const bool added = ForEachScanRect(call, style, [&](const RECT& r) {
    return (style == OS_SCANLINES ? MergeScanRect(dev, batch, r) : AddScanRect(dev, batch, r)) != FALSE;
  });
  const bool flushed = !ownBatch || FlushScanBatch(dev, batch);
  return added && flushed ? 1 : 0;
}

int BeginScanBatch(const OutputCall& call) {
  ScanBatch* batch = BatchOf(call.dev);
  if (!batch) return 0;
  // A batch begun again before its end is written first, not dropped.
  const BOOL previous = FlushOpenBatch(call.dev);
  if (!StartScanBatch(call.dev, batch, call.pen, call.brush, call.drawMode)) return 0;
  call.dev->bScanBatchOpen = 1;
  return previous ? 1 : 0;
}

int EndScanBatch(PDEVICE* dev) { return FlushOpenBatch(dev) ? 1 : 0; }

BOOL FlushOpenBatch(PDEVICE* dev) {
  if (!dev->bScanBatchOpen) return TRUE;
  // Cleared before the write, so the batch counts as closed even when that write fails.
  dev->bScanBatchOpen = 0;
  ScanBatch* batch = BatchOf(dev);
  return batch ? FlushScanBatch(dev, batch) : TRUE;
}

}  // namespace imgdrv
