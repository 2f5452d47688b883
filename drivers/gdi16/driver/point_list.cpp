// Point lists in the job's point list buffer, and their records.
#include <cstring>

#include "point_list.h"
#include "record_stream.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

using metstream::MetPieceHeader;

// Bounds the stack buffer in WritePointList: 512 points of two 32-bit values take 4096 bytes.
constexpr size_t kPointChunk = 512;  // points widened at a time

BYTE* Bytes(PointList* list) { return reinterpret_cast<BYTE*>(list); }
const BYTE* Bytes(const PointList* list) { return reinterpret_cast<const BYTE*>(list); }

// Offsets count from the start of the list, whose head takes 40 bytes. No piece can lie at offset
// 0, which is why lastPiece uses 0 for none.
MetPieceHeader* PieceAt(PointList* list, size_t offset) {
  return reinterpret_cast<MetPieceHeader*>(Bytes(list) + offset);
}

POINTS PointAt(const BYTE* at) {
  POINTS p;
  std::memcpy(&p, at, sizeof p);
  return p;
}

// The size in the buffer, where a point takes 4 bytes: 3 points need 8 + 12 = 20. In the written
// record a point takes 8.
size_t PieceBytes(const MetPieceHeader* piece) { return sizeof(MetPieceHeader) + 4 * size_t(piece->count); }

// The offset of piece `index` (0 to pieces - 1).
size_t PieceOffset(const PointList* list, DWORD index) {
  // Pieces differ in length and no table of offsets is kept, so each lookup walks from the first
  // piece.
  size_t at = sizeof(PointList);
  for (DWORD i = 0; i < index; ++i) {
    MetPieceHeader head;
    std::memcpy(&head, Bytes(list) + at, sizeof head);
    at += PieceBytes(&head);
  }
  return at;
}

void Widen(int32_t (*out)[2], const BYTE* from, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const POINTS p = PointAt(from + 4 * i);
    out[i][0] = p.x, out[i][1] = p.y;
  }
}

}  // namespace

bool AllocGeometryState(PDEVICE* dev) {
  auto* state = static_cast<GeometryState*>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(GeometryState)));
  if (!state) return false;
  // The zeroed memory already means no open path, level 0 and no last piece; only the id counter
  // needs a value.
  state->nextListId = 1;
  dev->lpGeometryState = state;
  return true;
}

void FreeGeometryState(PDEVICE* dev) {
  if (dev->lpGeometryState) GlobalFreePtr(dev->lpGeometryState);
  // With the pointer null, a second call does nothing, and StartPointList and AppendListPoints
  // fail.
  dev->lpGeometryState = nullptr;
}

PointList* StartPointList(PDEVICE* dev) {
  GeometryState* state = GeometryOf(dev);
  if (!state || !dev->lpWork2) return nullptr;
  // There is one buffer, so starting a list overwrites the one before it; that one must have been
  // written by then.
  auto* list = reinterpret_cast<PointList*>(dev->lpWork2);
  std::memset(list, 0, sizeof *list);
  list->bytesInUse = sizeof(PointList);
  list->record.hdr.type = metstream::kMetPointList;
  list->record.id = state->nextListId++;
  // The bounds start inverted so that the first point sets both ends: (5, 7) gives 5, 7, 5, 7.
  list->record.bounds[0] = list->record.bounds[1] = 32767;
  list->record.bounds[2] = list->record.bounds[3] = -32767;
  // Without this, the next append would take an offset from the former list for its last piece.
  state->lastPiece = 0;
  return list;
}

// Points join the last piece when no new figure is asked for (in the flags
// given or pending), both are Bezier pieces or neither is, and the points
// continue the piece: a Bezier piece only at its last point (which is not
// repeated); a plain piece at its last point (not repeated) or, unless
// kPieceNewIfApart is given, anywhere (it is joined by a line). Points that
// start elsewhere with kPieceNewIfApart begin a new figure.
BOOL AppendListPoints(PDEVICE* dev, PointList* list, LONG count, const POINTS* points, WORD extraFlags, WORD flags) {
  GeometryState* state = GeometryOf(dev);
  if (!state || !list || count < 0) return FALSE;
  if (count == 0) return TRUE;
  // Checked before anything changes, and always with room for a piece head, even if the points
  // later merge. An empty list has 65535 - 40 = 65495 bytes left and takes up to (65495 - 8) / 4 =
  // 16371 points. This also keeps bytesInUse within its 16 bits.
  const DWORD room = kPointListCapacity - list->bytesInUse;
  if (room < sizeof(MetPieceHeader) || (room - sizeof(MetPieceHeader)) / 4 < DWORD(count)) return FALSE;
  const bool newIfApart = flags & kPieceNewIfApart;
  flags = WORD(flags & ~kPieceNewIfApart);
  DWORD piece = flags | list->pendingFlags;
  MetPieceHeader* last = state->lastPiece ? PieceAt(list, state->lastPiece) : nullptr;
  const POINTS first = PointAt(reinterpret_cast<const BYTE*>(points));

  LONG skip = 0;
  bool merge = false;
  if (!(piece & metstream::kPieceNewFigure) && last) {
    const bool hasPoints = last->count > 0;
    bool continues = false;
    if (hasPoints) {
      const POINTS end = PointAt(Bytes(list) + state->lastPiece + PieceBytes(last) - 4);
      continues = end.x == first.x && end.y == first.y;
    }
    const bool sameKind = (last->flags & metstream::kPieceBezier) == (flags & metstream::kPieceBezier);
    // Say the last plain piece ends at (10, 10). Plain points (10, 10), (20, 10) merge and add
    // only the second. Points from (30, 30) merge whole, joined by a line, but with
    // kPieceNewIfApart they open a new figure. A Bezier from (10, 10) becomes a new piece of the
    // same figure.
    merge = sameKind && (!hasPoints || continues || (!(flags & metstream::kPieceBezier) && !newIfApart));
    if (merge && continues) skip = 1;
    if (!merge && newIfApart && hasPoints && !continues) piece |= metstream::kPieceNewFigure;
  }
  const LONG added = count - skip;
  if (merge) {
    // The last piece always ends at bytesInUse, so it can grow in place.
    std::memcpy(Bytes(list) + list->bytesInUse, points + skip, 4 * size_t(added));
    last->count += DWORD(added);
    last->flags = WORD(last->flags | (flags & metstream::kPieceEndFigure));
  } else {
    // A new piece keeps its first point even where it repeats the current one; skip is 0 here.
    MetPieceHeader head{WORD(piece), extraFlags, DWORD(count)};
    std::memcpy(Bytes(list) + list->bytesInUse, &head, sizeof head);
    state->lastPiece = list->bytesInUse;
    list->bytesInUse = WORD(list->bytesInUse + sizeof head);
    std::memcpy(Bytes(list) + list->bytesInUse, points, 4 * size_t(count));
    list->pendingFlags = 0;
    ++list->record.pieces;
  }
  list->bytesInUse = WORD(list->bytesInUse + 4 * added);
  list->totalPoints = WORD(list->totalPoints + added);
  // A skipped point is already in the bounds.
  for (LONG i = skip; i < count; ++i) {
    const POINTS p = PointAt(reinterpret_cast<const BYTE*>(points + i));
    auto& b = list->record.bounds;
    if (p.x < b[0]) b[0] = p.x;
    if (p.y < b[1]) b[1] = p.y;
    if (p.x > b[2]) b[2] = p.x;
    if (p.y > b[3]) b[3] = p.y;
  }
  return TRUE;
}

metstream::MetPieceHeader* GetListPiece(PointList* list, LONG index) {
  const LONG pieces = LONG(list->record.pieces);
  // With 3 pieces, -1 becomes 2 and -3 becomes 0, while -4 stays negative and answers null.
  if (index < 0) index += pieces;
  if (index < 0 || index >= pieces) return nullptr;
  return PieceAt(list, PieceOffset(list, DWORD(index)));
}

void SetPieceFlags(PDEVICE*, PointList* list, LONG index, DWORD set, DWORD clear) {
  if (!list) return;
  const LONG pieces = LONG(list->record.pieces);
  if (index < 0) index += pieces;
  // One past the last piece means the piece still to come, so on an empty list index 0 sets the
  // pending flags.
  if (index == pieces) {
    list->pendingFlags = (list->pendingFlags | set) & ~clear;
    return;
  }
  MetPieceHeader* piece = GetListPiece(list, index);
  if (piece) piece->flags = WORD((piece->flags | set) & ~clear);
}

BOOL WritePointList(PDEVICE* dev, const PointList* list, DWORD* id) {
  *id = list->record.id;
  metstream::MetPointList head = list->record;
  head.hdr.subtype = 0;
  // In units of 8 bytes: the record head is 4, each piece head 1 and each widened point 1. With 2
  // pieces and 5 points that is 8 * 11 = 88 bytes, which must match what the loop below writes.
  head.hdr.length = 8 * (4 + list->record.pieces + list->totalPoints);
  // The record's maximum is exclusive, so 20 is written as 21. Only the local copy changes; the
  // list can still grow.
  head.bounds[2] += 1;
  head.bounds[3] += 1;
  if (!WriteRecordData(dev, &head, sizeof head)) return FALSE;
  int32_t wide[kPointChunk][2];
  size_t at = sizeof(PointList);
  for (DWORD i = 0; i < list->record.pieces; ++i) {
    MetPieceHeader piece;
    std::memcpy(&piece, Bytes(list) + at, sizeof piece);
    if (!WriteRecordData(dev, &piece, sizeof piece)) return FALSE;
    at += sizeof piece;
    for (DWORD done = 0; done < piece.count;) {
      // A piece of 1200 points goes out as 512, 512 and 176.
      const size_t n = piece.count - done < kPointChunk ? piece.count - done : kPointChunk;
      Widen(wide, Bytes(list) + at, n);
      // A failure here leaves part of the record in the stream; WriteRecordData has then set
      // bStreamFailed.
      if (!WriteRecordData(dev, wide, DWORD(n * sizeof wide[0]))) return FALSE;
      at += 4 * n;
      done += DWORD(n);
    }
  }
  return TRUE;
}

}  // namespace imgdrv
