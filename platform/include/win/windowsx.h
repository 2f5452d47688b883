// The pointer forms of the global memory calls that 16-bit code uses:
// allocate and lock in one step, and free a block by its address.
#pragma once

#include "win/memory.h"

inline HGLOBAL GlobalPtrHandle(LPCVOID lp) { return GlobalHandle(lp); }

// A new block of `cb` bytes, locked; null when it cannot be had.
inline LPVOID GlobalAllocPtr(UINT flags, SIZE_T cb) {
  HGLOBAL h = GlobalAlloc(flags, cb);
  if (h == nullptr) return nullptr;
  LPVOID p = GlobalLock(h);
  if (p == nullptr) GlobalFree(h);
  return p;
}

inline BOOL GlobalUnlockPtr(LPCVOID lp) { return GlobalUnlock(GlobalPtrHandle(lp)); }

// Unlocks and frees the block at `lp` (null is ignored). Answers TRUE when
// the block was freed.
inline BOOL GlobalFreePtr(LPCVOID lp) {
  if (lp == nullptr) return FALSE;
  HGLOBAL h = GlobalPtrHandle(lp);
  if (h == nullptr) return FALSE;
  GlobalUnlock(h);
  return GlobalFree(h) == nullptr;
}
