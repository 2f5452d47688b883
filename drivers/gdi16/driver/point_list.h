// Point lists and paths. All line and area output is collected as a point
// list before it is recorded: pieces of points with the flags of
// metstream/records.h (new figure, end of figure, Bezier). A finished list
// is one MetPointList record, which the output record names. Between the
// BEGIN_PATH and END_PATH escapes the list is the path: output appends to
// it instead of being recorded, and END_PATH draws it or keeps it as the
// clip path.
//
// The list lies in the job's point list buffer (lpWork2, 65,535 bytes):
// this head, then the pieces, each a MetPieceHeader and its points as two
// 16-bit values. Outside a path every output starts a fresh list there.
#pragma once

#include "metstream/records.h"
#include "pdevice.h"
#include "win/ddi.h"

namespace imgdrv {

constexpr DWORD kPointListCapacity = WORK_BUFFER_SIZE;
constexpr SHORT kMaxPathLevel = 3;

// Flags as in MetPointList (metstream::kPiece...), and one for the callers
// only: the points do not continue the open figure unless they start at its
// current point, so a piece that starts elsewhere begins a figure of its own
// (an output call's first points in a path, the pairs of segment output).
constexpr WORD kPieceNewIfApart = 0x100;

#pragma pack(push, 1)
struct PointList {
  WORD bytesInUse;             // this head included
  WORD totalPoints;
  DWORD pendingFlags;          // for the next new piece, then cleared
  metstream::MetPointList record;  // type, id, bounds (max not yet + 1), pieces
  // pieces
};
#pragma pack(pop)
static_assert(sizeof(PointList) == 40);

struct GeometryState {
  DWORD nextListId;  // 1 at allocation
  SHORT pathLevel;   // 0 to kMaxPathLevel
  PointList* open;   // the path's list, null when no path is open
  WORD lastPiece;    // offset of the list's last piece in the buffer, 0 for none
};

// The path description END_PATH gets.
#pragma pack(push, 1)
struct PathInfo {
  SHORT renderMode;  // 0 keep as clip path, 1 outline, 2 fill
  BYTE fillMode;     // 1 alternate, 2 winding
  BYTE bkMode;
  WORD penStyle;
  SHORT penWidthX, penWidthY;
  DWORD penColour;
  WORD brushStyle;
  DWORD brushColour;
  WORD brushHatch;
  DWORD bkColour;
};
#pragma pack(pop)
static_assert(sizeof(PathInfo) == 26);

bool AllocGeometryState(PDEVICE* dev);
void FreeGeometryState(PDEVICE* dev);
inline GeometryState* GeometryOf(const PDEVICE* dev) { return static_cast<GeometryState*>(dev->lpGeometryState); }

// An empty list in the point list buffer with a new id.
PointList* StartPointList(PDEVICE* dev);
// Appends `count` points as a piece, or to the last piece when they
// continue it (see the .cpp). 1, or 0 when they do not fit the buffer (or
// the count is negative); nothing is appended then.
BOOL AppendListPoints(PDEVICE* dev, PointList* list, LONG count, const POINTS* points, WORD extraFlags, WORD flags);
// The flags of piece `index` (negative: from the end; the number of pieces:
// the pending flags) become (flags | set) & ~clear.
void SetPieceFlags(PDEVICE* dev, PointList* list, LONG index, DWORD set, DWORD clear);
// The head of piece `index` (negative from the end), null out of range.
metstream::MetPieceHeader* GetListPiece(PointList* list, LONG index);
// The list as a MetPointList record; its id into *id. 1, or 0 on a failed write.
BOOL WritePointList(PDEVICE* dev, const PointList* list, DWORD* id);

// The open path's list, null when no path is open.
PointList* GetOpenPath(const PDEVICE* dev);
// BEGIN_PATH: the new level, or 0 beyond kMaxPathLevel.
int BeginPathLevel(PDEVICE* dev);
// END_PATH: the enclosing level, or at level 0 what drawing the path
// answered (1 drawn, 0 nothing to draw or kept as clip path, -1 failure).
int EndPathLevel(PDEVICE* dev, const PathInfo* info);
void ResetPathState(PDEVICE* dev);

}  // namespace imgdrv
