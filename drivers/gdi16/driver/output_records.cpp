// The output records that lines, areas, text and blits share: MetLine,
// MetPolyOutput, MetFillRect and MetSolidRect.
#include "clip_records.h"
#include "output.h"
#include "record_stream.h"

namespace imgdrv {
namespace {

using namespace metstream;

}  // namespace

BYTE RawOperation(const DRAWMODE* drawMode) { return drawMode ? BYTE(drawMode->Rop2 & 0xFF) : kRopCopy; }

BOOL RecordLine(PDEVICE* dev, RealizedPen* pen, const DRAWMODE* drawMode, const void* clip, LONG x1, LONG y1,
                LONG x2, LONG y2) {
  const BYTE rop = RawOperation(drawMode);
  if (rop == kRopNop || !PenDraws(pen)) return TRUE;
  MetLine line{};
  line.hdr = {kMetLine, 0, kLineSize};
  line.x1 = x1, line.y1 = y1, line.x2 = x2, line.y2 = y2;
  line.rop = rop;
  // Clip and pen go first, because the line record names them through the fields these calls fill
  // in.
  if (!RecordClip(dev, clip, &line.clip) || !RecordPen(dev, pen, &line.pen)) return FALSE;
  return WriteRecordData(dev, &line, sizeof line);
}

BOOL RecordPolyOutput(PDEVICE* dev, const PointList* list, RealizedPen* pen, RealizedBrush* brush,
                      const DRAWMODE* drawMode, const void* clip, BYTE fillMode) {
  if (!BrushFills(brush) && !PenDraws(pen)) return TRUE;
  MetPolyOutput out{};
  out.hdr = {kMetPolyOutput, 0, kPolyOutputSize};
  POINT origin;
  if (!WritePointList(dev, list, &out.pointList) || !RecordBrush(dev, brush, drawMode, &origin, &out.brush) ||
      !RecordPen(dev, pen, &out.pen) || !RecordClip(dev, clip, &out.clip))
    return FALSE;
  out.brushOrgX = origin.x, out.brushOrgY = origin.y;
  out.rop = out.rop2 = RawOperation(drawMode);
  out.fillMode = fillMode;
  return WriteRecordData(dev, &out, sizeof out);
}

// Writes the short solid record for a plain, unclipped, penless fill and the full one for
// everything else. A rectangle with nothing visible succeeds without a record.
BOOL RecordFillRect(PDEVICE* dev, RealizedPen* pen, RealizedBrush* brush, const DRAWMODE* drawMode, const void* clip,
                    LONG left, LONG top, LONG right, LONG bottom) {
  const BYTE rop = RawOperation(drawMode);
  const bool draws = PenDraws(pen), fills = BrushFills(brush);
  if (rop == kRopNop || (!draws && !fills)) return TRUE;
  // Dropping a clip that cuts nothing off lets a plain fill still reach the solid record below.
  if (IsPageCovering(dev, clip)) clip = nullptr;
  // A framed rectangle's corners are its outline's pixels, one more to the
  // right and below than a filled one's edges.
  RECT rect{left, top, right, bottom};
  // With a pen, OutputRectangle has already taken one off: a box from 10 to 20 arrives as 10 to
  // 19, and the 1 added here makes its exclusive edge 20 again.
  const RECT covered{left, top, draws ? right + 1 : right, draws ? bottom + 1 : bottom};
  RECT bounds;
  GetClipRect(dev, clip, &bounds);
  const RECT visible = Intersect(covered, bounds);
  if (IsEmpty(visible)) return TRUE;
  // A fill can be cut down to its visible part: 0 to 100 under a clip from 20 to 50 becomes 20 to
  // 50, and a plain rectangular clip is then no longer needed. A framed one keeps its size, since
  // cutting it would move the frame's edges.
  if (!draws && clip) {
    rect = visible;
    if (!IsComplexRegion(clip)) clip = nullptr;
  }
  // The order matters: brush is read only when no pen draws, and the early return above then
  // guarantees a brush that fills.
  if (draws || brush->style != BS_SOLID || rop != kRopCopy || clip || ClipPathApplies(dev)) {
    MetFillRect fill{};
    fill.hdr = {kMetFillRect, 0, kFillRectSize};
    fill.rect[0] = rect.left, fill.rect[1] = rect.top;
    fill.rect[2] = draws ? rect.right + 1 : rect.right;
    fill.rect[3] = draws ? rect.bottom + 1 : rect.bottom;
    POINT origin{0, 0};
    if (!RecordPen(dev, pen, &fill.pen)) return FALSE;
    // A frame may come without a brush; the origin then stays 0, 0.
    if (brush && !RecordBrush(dev, brush, drawMode, &origin, &fill.brush)) return FALSE;
    if (!RecordClip(dev, clip, &fill.clip)) return FALSE;
    fill.brushOrgX = origin.x, fill.brushOrgY = origin.y;
    fill.rop = fill.rop2 = rop;
    return WriteRecordData(dev, &fill, sizeof fill);
  }
  MetSolidRect solid{};
  solid.hdr = {kMetSolidRect, 0, kSolidRectSize};
  solid.rect[0] = rect.left, solid.rect[1] = rect.top, solid.rect[2] = rect.right, solid.rect[3] = rect.bottom;
  POINT origin;
  if (!RecordBrush(dev, brush, drawMode, &origin, &solid.brush)) return FALSE;
  return WriteRecordData(dev, &solid, sizeof solid);
}

}  // namespace imgdrv
