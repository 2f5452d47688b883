// OUTPUT: GDI's entry for lines and areas. Memory bitmaps are drawn by the
// DIB engine (with the engine's parts of the pen and brush), but for the
// scanlines the device fills on its colour bitmaps; on the driver's device
// each call is recorded by its style.
#include "device.h"
#include "job.h"
#include "memory_bitmap_draw.h"
#include "scanlines.h"

namespace imgdrv {
namespace {

using metstream::kFillAlternate;
using metstream::kFillNone;
using metstream::kFillWinding;

int Dispatch(const OutputCall& call, int style) {
  RealizedBrush hollow = HollowBrush();
  const bool draws = PenDraws(call.pen);
  switch (style) {
    case OS_POLYBEZIER: return draws ? OutputBezier(call, &hollow, kFillWinding) : 1;
    case OS_ARC:
    case OS_ELLIPSE:
    case OS_CIRCLE:
    case OS_PIE:
    case OS_CHORD: return OutputArc(call, style, kFillNone);
    case OS_SCANLINES:
    case OS_POLYSCANLINE: return OutputScanlines(call, style);
    case OS_RECTANGLE: return OutputRectangle(call);
    case OS_POLYLINE: return draws ? OutputLines(call, &hollow, kFillNone) : 1;
    case OS_WINDPOLYGON: return OutputLines(call, call.brush, kFillWinding);
    case OS_ALTPOLYGON: return OutputLines(call, call.brush, kFillAlternate);
    case OS_ROUNDRECT: return OutputRoundRect(call, kFillAlternate);
    case OS_BEGINNSCAN: return BeginScanBatch(call);
    case OS_ENDNSCAN: return EndScanBatch(call.dev);
    case OS_WINDPOLYPOLYGON: return OutputPolyPolygon(call, kFillWinding);
    case OS_ALTPOLYPOLYGON: return OutputPolyPolygon(call, kFillAlternate);
    default: return -1;  // GDI draws it with simpler calls
  }
}

}  // namespace

OutputAdmission AdmitOutput(PDEVICE* dev) {
  if (dev->sJobState == JOB_NONE || (dev->sJobState & JOB_DROPPING)) return kSkipOutput;
  if (!dev->bBandDone && BeginPageJob(dev) <= 0) return kFailOutput;
  // The page start may have found the job's pages dropped.
  return (dev->sJobState & JOB_DROPPING) ? kSkipOutput : kRecordOutput;
}

// Memory bitmaps: the device fills the scanlines of its colour bitmaps
// itself where it draws them as the DIB engine would; everything else is
// drawn by the engine with its parts of the pen and brush, so the bitmap
// reads back as GDI would have drawn it.
int OutputMemoryBitmap(LPGDIBITMAP bitmap, int style, int count, const POINTS* points, const void* pen,
                       const void* brush, LPDRAWMODE drawMode, const void* clip) {
  const INT drawn = OutputColourBitmap(bitmap, style, count, points, static_cast<const RealizedPen*>(pen),
                                       static_cast<const RealizedBrush*>(brush), drawMode, clip);
  if (drawn >= 0) return drawn;
  return DMOUTPUT(bitmap, style, count, points, GetEnginePen(pen), GetEngineBrush(brush), drawMode, clip);
}

}  // namespace imgdrv

using namespace imgdrv;

extern "C" INT OUTPUT(LPVOID dev, INT style, INT count, const POINTS* points, LPVOID pen, LPVOID brush,
                      LPDRAWMODE drawMode, const void* clip) {
  switch (CheckPdevice(dev)) {
    case kInvalidDevice: return 0;
    case kMemoryBitmap:
      return OutputMemoryBitmap(static_cast<LPGDIBITMAP>(dev), style, count, points, pen, brush, drawMode, clip);
    default: break;
  }
  PDEVICE* device = static_cast<PDEVICE*>(dev);
  if (device->sJobState == JOB_NONE || RawOperation(drawMode) == kRopNop) return 1;
  switch (AdmitOutput(device)) {
    case kFailOutput: return 0;
    case kSkipOutput: return 1;
    default: break;
  }
  const OutputCall call{device, count, points, static_cast<RealizedPen*>(pen), static_cast<RealizedBrush*>(brush),
                        drawMode, clip};
  return Dispatch(call, style);
}
