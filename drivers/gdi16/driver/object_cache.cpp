// The job's object cache: its life, the object ids, and the clip-path
// state of the CLIP_TO_PATH escape.
#include <cstring>

#include "clip_records.h"
#include "win/windowsx.h"

namespace imgdrv {

// The block comes zeroed, so the ring, the clip-path level and both clip states start empty; only
// the id counter needs a value.
bool AllocObjectCache(PDEVICE* dev) {
  auto* cache = static_cast<ObjectCache*>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ObjectCache)));
  if (!cache) return false;
  cache->nextId = kFirstObjectId;
  dev->lpObjectCache = cache;
  return true;
}

void FreeObjectCache(PDEVICE* dev) {
  if (dev->lpObjectCache) GlobalFreePtr(dev->lpObjectCache);
  dev->lpObjectCache = nullptr;
}

// The id counter is left running, so objects recorded after a reset don't take ids already handed
// out.
void ResetObjectCache(PDEVICE* dev) {
  ObjectCache* cache = CacheOf(dev);
  if (!cache) return;
  std::memset(cache->ring, 0, sizeof cache->ring);
  cache->clipPathLevel = 0;
  std::memset(&cache->clipPath, 0, sizeof cache->clipPath);
  std::memset(&cache->level, 0, sizeof cache->level);
}

DWORD NextObjectId(PDEVICE* dev) { return CacheOf(dev)->nextId++; }

SHORT ClipPathLevel(const PDEVICE* dev) {
  const ObjectCache* cache = CacheOf(dev);
  return cache ? cache->clipPathLevel : 0;
}

// An open level alone does not clip: it also needs a nonzero action from ClipPathSetMode and a
// point list from SetClipPathSource, in either order.
bool ClipPathApplies(const PDEVICE* dev) {
  const ObjectCache* cache = CacheOf(dev);
  return cache && cache->clipPathLevel > 0 && cache->level.action != 0 && cache->level.pointList != 0;
}

BOOL ClipPathBegin(PDEVICE* dev) {
  ObjectCache* cache = CacheOf(dev);
  if (!cache || cache->clipPathLevel != 0) return FALSE;
  std::memset(&cache->level, 0, sizeof cache->level);
  cache->clipPathLevel = 1;
  return TRUE;
}

// Only the count falls. The level's settings stay until the next begin or reset, but
// ClipPathApplies ignores them at level 0.
BOOL ClipPathEnd(PDEVICE* dev) {
  ObjectCache* cache = CacheOf(dev);
  if (!cache || cache->clipPathLevel <= 0) return FALSE;
  --cache->clipPathLevel;
  return TRUE;
}

BOOL ClipPathSetMode(PDEVICE* dev, BYTE fillMode, BYTE action) {
  ObjectCache* cache = CacheOf(dev);
  if (!cache || cache->clipPathLevel <= 0) return FALSE;
  cache->level.fillMode = fillMode;
  cache->level.action = action;
  std::memset(&cache->clipPath, 0, sizeof cache->clipPath);  // the next clipped output writes a new one
  return TRUE;
}

// FinishPath ignores this answer, so a clip path finished outside a level changes nothing here.
// Clearing clipPath keeps a record made from the earlier point list from being reused.
BOOL SetClipPathSource(PDEVICE* dev, DWORD pointListId) {
  ObjectCache* cache = CacheOf(dev);
  if (!cache || cache->clipPathLevel <= 0) return FALSE;
  cache->level.pointList = pointListId;
  std::memset(&cache->clipPath, 0, sizeof cache->clipPath);
  return TRUE;
}

}  // namespace imgdrv
