// Answer blocks: moveable, zero-filled global memory blocks, locked. The
// block is found again from its address when it is freed.
#include "ui16/blocks.h"

#include "win/memory.h"

LPVOID NewBlock(DWORD size) {
  HGLOBAL h = GlobalAlloc(GHND, size == 0 ? 1 : size);
  if (h == nullptr) return nullptr;
  LPVOID p = GlobalLock(h);
  if (p == nullptr) GlobalFree(h);
  return p;
}

void FreeBlock(LPVOID block) {
  if (block == nullptr) return;
  HGLOBAL h = GlobalHandle(block);
  if (h == nullptr) return;
  GlobalUnlock(h);
  GlobalFree(h);
}
