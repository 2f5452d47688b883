// Graphics output: what OUTPUT makes of GDI's lines and areas on the
// driver's device (point lists or rectangles, and one output record naming
// the point list, pen, brush and clip), and the output records that text
// and blits share with it.
#pragma once

#include "pdevice.h"
#include "pens_brushes.h"
#include "point_list.h"
#include "win/ddihost.h"

namespace imgdrv {

// What the job lets output do now: kRecordOutput once the page has begun
// (it is begun here when it has not), kSkipOutput when nothing is recorded
// (no job, or a job whose pages are dropped) and the call succeeds,
// kFailOutput when the page could not begin.
enum OutputAdmission { kFailOutput = -1, kSkipOutput = 0, kRecordOutput = 1 };
OutputAdmission AdmitOutput(PDEVICE* dev);

// OUTPUT on a memory bitmap of GDI's.
int OutputMemoryBitmap(LPGDIBITMAP bitmap, int style, int count, const POINTS* points, const void* pen,
                       const void* brush, LPDRAWMODE drawMode, const void* clip);

// The raw operation of a draw mode (its first byte); R2_COPYPEN for none.
BYTE RawOperation(const DRAWMODE* drawMode);
constexpr BYTE kRopNop = 11;   // leaves the page unchanged
constexpr BYTE kRopCopy = 13;  // copies the pen

// One call of OUTPUT as the styles get it.
struct OutputCall {
  PDEVICE* dev;
  LONG count;
  const POINTS* points;
  RealizedPen* pen;
  RealizedBrush* brush;
  const DRAWMODE* drawMode;
  const void* clip;
};

// The output records. Each answers 1 (also when nothing is to be drawn),
// or 0 when a write failed.
BOOL RecordLine(PDEVICE* dev, RealizedPen* pen, const DRAWMODE* drawMode, const void* clip, LONG x1, LONG y1,
                LONG x2, LONG y2);
BOOL RecordPolyOutput(PDEVICE* dev, const PointList* list, RealizedPen* pen, RealizedBrush* brush,
                      const DRAWMODE* drawMode, const void* clip, BYTE fillMode);
BOOL RecordFillRect(PDEVICE* dev, RealizedPen* pen, RealizedBrush* brush, const DRAWMODE* drawMode, const void* clip,
                    LONG left, LONG top, LONG right, LONG bottom);

// The line and area styles (1, 6, 18, 20, 22, 0x4014, 0x4016): 1, or 0
// when recording failed. `fillMode` is the record's; `brush` may be the
// hollow brush.
int OutputLines(const OutputCall& call, RealizedBrush* brush, BYTE fillMode);  // poly mode dispatch
int OutputBezier(const OutputCall& call, RealizedBrush* brush, BYTE fillMode);
int OutputPolyPolygon(const OutputCall& call, BYTE fillMode);
int OutputRectangle(const OutputCall& call);

// Arcs (styles 3, 7, 55, 23, 39) and rounded rectangles (72), flattened
// into points every 2.0 degrees with the fixed-point helpers (angles in
// tenths of a degree, sines and cosines scaled by 10000).
// A value scaled by 10000 (a sine or cosine product) back to whole units,
// rounded half away from zero.
LONG RoundScaled(int64_t value);

enum ArcClosure { kArcOpen = 0, kArcChord = 1, kArcPie = -1 };
int OutputArc(const OutputCall& call, int style, BYTE fillMode);
int OutputRoundRect(const OutputCall& call, BYTE fillMode);

// An arc: its box and the points on the rays it runs between,
// counterclockwise as seen on the page.
struct ArcDesc {
  RECT box;
  POINT start, end;
};
// The negated counterclockwise sweep from the ray through `first` to the
// ray through `second` (the box made a circle), and the angle of `second`;
// (0, 0) for a box without width or height.
struct ArcAnglePair {
  LONG sweep;
  LONG angle;
};
ArcAnglePair ArcAngles(const RECT& box, POINT first, POINT second);
// Points from angle `start` to `end` every `step`, then the end point, and
// the closure's points: the number written (at most kMaxArcPoints).
constexpr int kMaxArcPoints = 3600 / 20 + 3;
int FlattenArc(POINTS* out, LONG cx, LONG cy, LONG rx, LONG ry, LONG start, LONG end, LONG step, int closure);
// An arc's points (a whole ellipse when its rays are equal).
int ArcPoints(const ArcDesc& arc, int closure, POINTS* out);
BOOL AppendArc(PDEVICE* dev, PointList* list, const ArcDesc& arc, int closure, WORD extraFlags, WORD flags);

// The output's points into the open path (`path` non-null), or into a
// fresh list recorded with RecordPolyOutput.
struct ListOutput {
  const OutputCall& call;
  PointList* path;   // the open path, or null
  PointList* list;   // where the points go
  bool failed = false;
  explicit ListOutput(const OutputCall& c);
  // Appends; outside a path with `outside`, inside with `inside` (to which
  // kPieceNewIfApart is added for the call's first piece).
  bool Append(LONG count, const POINTS* points, WORD outside, WORD inside);
  // Records the list outside a path: 1, or 0.
  int Finish(RealizedBrush* brush, BYTE fillMode);

 private:
  bool first_ = true;
};

}  // namespace imgdrv
