// The stack of working buffers.
#include "image_buffers.h"

#include "win/memory.h"

namespace {

// Keeps locked global blocks on a stack, so callers release the newest buffer without passing its
// pointer back.
HGLOBAL g_stack[kMaxImageBuffers];
int g_count = 0;

}  // namespace

void* AllocImageBuffer(DWORD size) {
  if (g_count >= kMaxImageBuffers) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size) + 10);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  g_stack[g_count++] = block;
  return p;
}

BOOL FreeImageBuffer() {
  if (g_count == 0) return FALSE;
  HGLOBAL block = g_stack[g_count - 1];
  GlobalUnlock(block);
  // GlobalFree returns null on success; otherwise the count stays and the entry remains on top.
  if (GlobalFree(block) != nullptr) return FALSE;
  --g_count;
  return TRUE;
}

int ImageBufferCount() { return g_count; }
