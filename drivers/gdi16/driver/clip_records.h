// Clip records and the job's object cache. Every recorded drawing names
// its clip by the id of a clip record; the same clip comes back call after
// call, so a ring of the clips written in the current page, keyed by a
// CRC-32 of the clip, finds the record again. The cache also keeps the
// object id counter of the clip records and the clip path that the
// CLIP_TO_PATH escape sets.
//
// A clip argument is GDI's: null, a RECTS, or a CLIPREGION (first word
// 0x8000) whose scans cover the visible area (win/ddi.h). A clip that
// covers the page counts as none everywhere.
#pragma once

#include "metstream/records.h"
#include "pdevice.h"
#include "win/ddi.h"

namespace imgdrv {

constexpr int kClipRingSize = 32;
// Rectangles a split list holds at most (8 bytes each in 65,535 bytes).
constexpr DWORD kMaxListRects = 8191;
constexpr DWORD kFirstObjectId = 4;

struct ObjectCache {
  DWORD nextId;     // of clip and clip-path records
  WORD ringNext;    // insertions so far; the next goes to ringNext mod 32
  struct {
    DWORD id;       // 0: free
    DWORD key;
  } ring[kClipRingSize];
  SHORT clipPathLevel;              // 0 or 1
  metstream::MetClipPath clipPath;  // the current clip-path record (id 0: none)
  metstream::MetClipPathLevel level;
};

// Allocated at STARTDOC (false without memory), freed at the job's end,
// emptied at every page end (ring and clip path; the id counter and the
// insertion counter go on).
bool AllocObjectCache(PDEVICE* dev);
void FreeObjectCache(PDEVICE* dev);
void ResetObjectCache(PDEVICE* dev);
inline ObjectCache* CacheOf(const PDEVICE* dev) { return static_cast<ObjectCache*>(dev->lpObjectCache); }
DWORD NextObjectId(PDEVICE* dev);

// The clip forms.
bool IsRegionClip(const void* clip);
// A region whose rectangles a record must carry: at least one scan, and not
// a single scan of a single wall pair.
bool IsComplexRegion(const void* clip);
bool IsPageCovering(const PDEVICE* dev, const void* clip);

// The bounding rectangle of a clip (the page for none).
void GetClipRect(const PDEVICE* dev, const void* clip, RECT* out);

// The pieces of `rect` the clip lets through, in scan order and left to
// right, each handed to `piece`; false as soon as it answers false.
template <class F>
bool ForEachClipPiece(const PDEVICE* dev, const void* clip, const RECT& rect, F&& piece);
// The same into a list of at most kMaxListRects rectangles: the number
// written.
DWORD ClipRectToList(const PDEVICE* dev, const void* clip, const RECT& rect, RECTS* list);

// The clip reference of an output record: 0 for none, the id of the clip's
// record (written now when the page has none of it yet), or the id of the
// clip-path record while a clip path applies. 1, or 0 when a write failed.
BOOL RecordClip(PDEVICE* dev, const void* clip, DWORD* id);

// A MetClipRects of `count` rectangles with a new id that is not entered
// into the ring (the rectangles of a scanline batch).
BOOL RecordRectList(PDEVICE* dev, const RECT& bounds, DWORD count, const RECTS* rects, DWORD* id);

// The CRC-32 of the reflected polynomial 0xEDB88320 from `seed` (not
// complemented); the answer is the complement of the register. With seed
// 0xFFFFFFFF this is the standard CRC-32.
DWORD Crc32Huge(const void* bytes, DWORD length, DWORD seed);

// The clip path (CLIP_TO_PATH): 1, or 0 when the level does not allow it.
BOOL ClipPathBegin(PDEVICE* dev);
BOOL ClipPathEnd(PDEVICE* dev);
BOOL ClipPathSetMode(PDEVICE* dev, BYTE fillMode, BYTE action);
BOOL SetClipPathSource(PDEVICE* dev, DWORD pointListId);
SHORT ClipPathLevel(const PDEVICE* dev);
// Whether output is clipped by the clip path: a level is open, its action
// is set and its path has been given (until then output keeps its clip).
bool ClipPathApplies(const PDEVICE* dev);

// ---------------------------------------------------------------- regions
// One scan of a region: its rows and its walls (pairs left, right).
struct ClipScan {
  const BYTE* start;  // the scan's first byte (its wall count)
  SHORT top, bottom;
  WORD walls;
  const BYTE* wall;
  SHORT Wall(WORD i) const {
    SHORT v;
    __builtin_memcpy(&v, wall + 2 * i, sizeof v);
    return v;
  }
  WORD pairs() const { return WORD(walls / 2); }
};
CLIPREGION RegionOf(const void* clip);
RECTS RectOf(const void* clip);

template <class F>
void ForEachScan(const CLIPREGION& region, F&& f) {
  const BYTE* p = region.lpScans;
  for (DWORD i = 0; p && i < region.nScans; ++i) {
    ClipScan scan;
    scan.start = p;
    __builtin_memcpy(&scan.walls, p, 2);
    __builtin_memcpy(&scan.top, p + 2, 2);
    __builtin_memcpy(&scan.bottom, p + 4, 2);
    scan.wall = p + 6;
    f(scan);
    p += 2 * size_t(scan.walls) + 8;
  }
}

inline RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
              a.bottom < b.bottom ? a.bottom : b.bottom};
}
inline bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
inline RECT Widen(const RECTS& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

template <class F>
bool ForEachClipPiece(const PDEVICE* dev, const void* clip, const RECT& rect, F&& piece) {
  if (!clip || IsPageCovering(dev, clip)) return IsEmpty(rect) || piece(rect);
  if (!IsComplexRegion(clip)) {
    RECT bounds;
    GetClipRect(dev, clip, &bounds);
    const RECT r = Intersect(rect, bounds);
    return IsEmpty(r) || piece(r);
  }
  bool going = true;
  ForEachScan(RegionOf(clip), [&](const ClipScan& scan) {
    if (!going || scan.top >= rect.bottom || rect.top >= scan.bottom) return;
    for (WORD k = 0; going && k < scan.pairs(); ++k) {
      const RECT r = Intersect(rect, RECT{scan.Wall(WORD(2 * k)), scan.top, scan.Wall(WORD(2 * k + 1)), scan.bottom});
      if (!IsEmpty(r)) going = piece(r);
    }
  });
  return going;
}

}  // namespace imgdrv
