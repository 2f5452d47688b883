// Clip records: the clip forms, their bounding rectangle and split, the
// CRC key, and the MetClipRects and MetClipPath records.
#include <array>
#include <cstring>

#include "clip_records.h"
#include "record_stream.h"

namespace imgdrv {
namespace {

using metstream::MetClipPath;
using metstream::MetClipRects;

// Gives each clip an id that output records can name, and writes a clip record only when the ring
// holds none with the same key. RecordClip passes over clips that cover the page, looks the key
// up, writes a rectangle or region record if needed, and then wraps the result in a clip-path
// record while a path applies. The ring, the current path and the id counter sit in the device's
// ObjectCache, so that must be allocated first. RecordRectList shares the ids and the writers but
// bypasses the ring.
constexpr SHORT kLow = SHORT(0x8001), kHigh = 0x7FFF;
// The address is left out of the key because the same region may come back with its scans
// elsewhere in memory; the scans' contents are hashed instead.
constexpr size_t kRegionHeadBytes = offsetof(CLIPREGION, lpScans);  // the head without the scans' address
constexpr size_t kRectChunk = 256;                                 // rectangles widened at a time

// Each entry is the effect of eight shifts on one byte value. 128 reaches 1 after seven plain
// shifts, and the eighth turns it into 0xEDB88320.
constexpr std::array<DWORD, 256> MakeCrcTable() {
  std::array<DWORD, 256> table{};
  for (DWORD i = 0; i < 256; ++i) {
    DWORD t = i;
    for (int k = 0; k < 8; ++k) t = (t & 1) ? (t >> 1) ^ 0xEDB88320u : t >> 1;
    table[i] = t;
  }
  return table;
}
constexpr std::array<DWORD, 256> kCrcTable = MakeCrcTable();

// The key of a clip: the CRC of the rectangle, or of the region's head and
// then scan by scan, each chained on the result before it.
DWORD ClipKey(const void* clip) {
  if (!IsRegionClip(clip)) return Crc32Huge(clip, sizeof(RECTS), 0xFFFFFFFFu);
  const CLIPREGION region = RegionOf(clip);
  DWORD key = Crc32Huge(clip, kRegionHeadBytes, 0xFFFFFFFFu);
  ForEachScan(region, [&](const ClipScan& scan) {
    // A scan takes three leading words, its walls and one closing word: 12 bytes for two walls.
    // ForEachScan steps by the same length.
    key = Crc32Huge(scan.start, DWORD(2 * scan.walls + 8), key);
  });
  return key;
}

// Widens rectangles to the record's 32-bit form, a chunk at a time.
BOOL WriteRects(PDEVICE* dev, const RECTS* rects, DWORD count) {
  // The buffer bounds the stack use at 4 KB; 300 rectangles go out as 256 and then 44. A count of
  // 0 writes nothing and succeeds.
  int32_t wide[kRectChunk][4];
  for (DWORD done = 0; done < count;) {
    const DWORD n = count - done < kRectChunk ? count - done : DWORD(kRectChunk);
    for (DWORD i = 0; i < n; ++i) {
      RECTS r;
      std::memcpy(&r, rects + done + i, sizeof r);
      wide[i][0] = r.left, wide[i][1] = r.top, wide[i][2] = r.right, wide[i][3] = r.bottom;
    }
    if (!WriteRecordData(dev, wide, n * sizeof wide[0])) return FALSE;
    done += n;
  }
  return TRUE;
}

// The header's size already includes 16 bytes for each rectangle, so a caller passing 3 must
// follow with exactly 3 rectangles, 48 bytes.
BOOL WriteClipHead(PDEVICE* dev, DWORD id, const RECT& bounds, DWORD count) {
  MetClipRects head{};
  head.hdr = {metstream::kMetClipRects, 0, metstream::kClipRectsFixed + 16 * count};
  head.id = id;
  head.bounds[0] = bounds.left, head.bounds[1] = bounds.top, head.bounds[2] = bounds.right,
  head.bounds[3] = bounds.bottom;
  head.count = count;
  return WriteRecordData(dev, &head, sizeof head);
}

// A region's rectangles, one per wall pair in scan order, with the bounds
// of the first and last walls.
BOOL WriteRegionClip(PDEVICE* dev, const CLIPREGION& region, DWORD id) {
  // The bounds start inverted so that the first scan replaces them. The region is walked twice
  // because the head, with bounds and count, precedes the rectangles; both walks must find the
  // same pairs.
  RECT bounds{kHigh, kHigh, -32768, -32768};
  DWORD count = 0;
  ForEachScan(region, [&](const ClipScan& scan) {
    if (scan.top < bounds.top) bounds.top = scan.top;
    if (scan.bottom > bounds.bottom) bounds.bottom = scan.bottom;
    if (scan.pairs() == 0) return;
    if (scan.Wall(0) < bounds.left) bounds.left = scan.Wall(0);
    // Taking only the first and last walls relies on the walls rising from left to right within a
    // scan.
    if (scan.Wall(WORD(2 * scan.pairs() - 1)) > bounds.right) bounds.right = scan.Wall(WORD(2 * scan.pairs() - 1));
    count += scan.pairs();
  });
  if (!WriteClipHead(dev, id, bounds, count)) return FALSE;
  BOOL ok = TRUE;
  RECTS chunk[kRectChunk];
  DWORD held = 0;
  ForEachScan(region, [&](const ClipScan& scan) {
    // The walk over the scans cannot be broken off, so after a failed write `ok` makes the
    // remaining scans do nothing.
    for (WORD k = 0; ok && k < scan.pairs(); ++k) {
      chunk[held++] = RECTS{scan.Wall(WORD(2 * k)), scan.top, scan.Wall(WORD(2 * k + 1)), scan.bottom};
      if (held == kRectChunk) {
        ok = WriteRects(dev, chunk, held);
        held = 0;
      }
    }
  });
  return ok && WriteRects(dev, chunk, held);
}

// The clip-path record for the clip `clipId`: the current one, or a new one.
BOOL RecordClipPath(PDEVICE* dev, DWORD clipId, DWORD* id) {
  ObjectCache* cache = CacheOf(dev);
  MetClipPath& path = cache->clipPath;
  // The current path record serves as long as the underlying clip keeps its id; another clip needs
  // a new record that names it.
  if (path.id == 0 || path.clip != clipId) {
    MetClipPath record{};
    const DWORD levels = DWORD(cache->clipPathLevel);
    record.hdr = {metstream::kMetClipPath, 0, metstream::kClipPathFixed + 8 * levels};
    record.id = NextObjectId(dev);
    record.clip = clipId;
    record.levels = levels;
    BOOL ok = WriteRecordData(dev, &record, sizeof record);
    for (DWORD i = 0; ok && i < levels; ++i) ok = WriteRecordData(dev, &cache->level, sizeof cache->level);
    if (!ok) {
      // Clearing the id to 0 makes the next call write a whole new record rather than refer to an
      // incomplete one.
      std::memset(&path, 0, sizeof path);
      return FALSE;
    }
    path = record;
  }
  *id = path.id;
  return TRUE;
}

}  // namespace

CLIPREGION RegionOf(const void* clip) {
  CLIPREGION region;
  std::memcpy(&region, clip, sizeof region);
  return region;
}

RECTS RectOf(const void* clip) {
  RECTS r;
  std::memcpy(&r, clip, sizeof r);
  return r;
}

bool IsRegionClip(const void* clip) {
  if (!clip) return false;
  WORD first;
  std::memcpy(&first, clip, sizeof first);
  return first == CLIPREGION_FLAG;
}

bool IsComplexRegion(const void* clip) {
  if (!IsRegionClip(clip)) return false;
  const CLIPREGION region = RegionOf(clip);
  if (region.nScans == 0 || !region.lpScans) return false;
  if (region.nScans > 1) return true;
  WORD walls;
  std::memcpy(&walls, region.lpScans, sizeof walls);
  // A single scan with one wall pair is a plain rectangle, which the record's bounds describe
  // without a list.
  return walls != 2;
}

bool IsPageCovering(const PDEVICE* dev, const void* clip) {
  if (!clip) return true;
  const RECTS& page = dev->rcPage;
  if (!IsRegionClip(clip)) {
    const RECTS r = RectOf(clip);
    return r.left <= page.left && r.top <= page.top && r.right >= page.right && r.bottom >= page.bottom;
  }
  const CLIPREGION region = RegionOf(clip);
  if (region.nScans != 1 || !region.lpScans) return false;
  bool equal = false;
  ForEachScan(region, [&](const ClipScan& scan) {
    // A plain rectangle may extend beyond the page and still cover it, but a region has to match
    // the page exactly; a larger one is recorded like any other clip.
    equal = scan.walls == 2 && scan.top == page.top && scan.bottom == page.bottom && scan.Wall(0) == page.left &&
            scan.Wall(1) == page.right;
  });
  return equal;
}

void GetClipRect(const PDEVICE* dev, const void* clip, RECT* out) {
  if (!clip) {
    *out = Widen(dev->rcPage);
    return;
  }
  if (!IsRegionClip(clip)) {
    *out = Widen(RectOf(clip));
    return;
  }
  const CLIPREGION region = RegionOf(clip);
  // Without scans to measure, the region's own bounding rectangle is the answer.
  if (region.nScans == 0 || !region.lpScans) {
    *out = Widen(region.rcBound);
    return;
  }
  RECT r{kHigh, kHigh, kLow, kLow};
  ForEachScan(region, [&](const ClipScan& scan) {
    if (scan.top < r.top) r.top = scan.top;
    if (scan.bottom > r.bottom) r.bottom = scan.bottom;
    for (WORD k = 0; k < scan.pairs(); ++k) {
      if (scan.Wall(WORD(2 * k)) < r.left) r.left = scan.Wall(WORD(2 * k));
      if (scan.Wall(WORD(2 * k + 1)) > r.right) r.right = scan.Wall(WORD(2 * k + 1));
    }
  });
  *out = r;
}

// The list needs room for kMaxListRects entries. Coordinates are narrowed to 16 bits, and without
// a clip the piece is `rect` itself, so `rect` must fit that range.
DWORD ClipRectToList(const PDEVICE* dev, const void* clip, const RECT& rect, RECTS* list) {
  DWORD n = 0;
  ForEachClipPiece(dev, clip, rect, [&](const RECT& r) {
    list[n++] = RECTS{SHORT(r.left), SHORT(r.top), SHORT(r.right), SHORT(r.bottom)};
    // Answering false at the last free entry stops the walk, so further pieces are dropped and the
    // list is not overrun.
    return n < kMaxListRects;
  });
  return n;
}

DWORD Crc32Huge(const void* bytes, DWORD length, DWORD seed) {
  const BYTE* p = static_cast<const BYTE*>(bytes);
  DWORD reg = seed;
  for (DWORD i = 0; i < length; ++i) reg = (reg >> 8) ^ kCrcTable[(reg ^ p[i]) & 0xFF];
  return ~reg;
}

BOOL RecordClip(PDEVICE* dev, const void* clip, DWORD* id) {
  *id = 0;
  ObjectCache* cache = CacheOf(dev);
  if (!cache) return FALSE;
  if (!IsPageCovering(dev, clip)) {
    const DWORD key = ClipKey(clip);
    for (const auto& entry : cache->ring) {
      // Id 0 marks a free slot and is tested first, because a cleared slot's key could equal a
      // real one.
      if (entry.id != 0 && entry.key == key) {
        *id = entry.id;
        break;
      }
    }
    if (*id == 0) {
      const DWORD newId = NextObjectId(dev);
      BOOL written;
      if (IsComplexRegion(clip)) {
        written = WriteRegionClip(dev, RegionOf(clip), newId);
      } else {
        RECT bounds;
        GetClipRect(dev, clip, &bounds);
        // A count of 0 tells that the bounds alone are the clip.
        written = WriteClipHead(dev, newId, bounds, 0);
      }
      // The slot is filled only after the write succeeds, so a later lookup cannot return an id
      // whose record failed.
      if (!written) return FALSE;
      // The 33rd insertion replaces the first. The WORD counter wraps at 65,536, a multiple of 32,
      // so the order of the slots continues unbroken.
      auto& slot = cache->ring[cache->ringNext % kClipRingSize];
      slot.id = newId;
      slot.key = key;
      ++cache->ringNext;
      *id = newId;
    }
  }
  // The path record refers to the clip found above, or to 0 when the page is unclipped, and its
  // own id replaces that one in the answer.
  if (ClipPathApplies(dev)) return RecordClipPath(dev, *id, id);
  return TRUE;
}

BOOL RecordRectList(PDEVICE* dev, const RECT& bounds, DWORD count, const RECTS* rects, DWORD* id) {
  *id = NextObjectId(dev);
  return WriteClipHead(dev, *id, bounds, count) && WriteRects(dev, rects, count);
}

}  // namespace imgdrv
