// Memory shared with the application.
#include "twain_memory.h"

#include <malloc.h>

#include <cstdlib>

namespace {

// Allocations still granted; at 2, two calls succeed and the third gets null.
int g_allowed = -1;

}  // namespace

TW_HANDLE TwainAllocate(size_t size) {
  if (g_allowed == 0) return nullptr;
  if (g_allowed > 0) --g_allowed;
  // calloc may answer null for zero bytes; asking for one keeps null meaning failure.
  return std::calloc(1, size ? size : 1);
}

void TwainFree(TW_HANDLE handle) { std::free(handle); }

size_t TwainBlockBytes(const void* block) { return block ? malloc_usable_size(const_cast<void*>(block)) : 0; }

void FailTwainAllocationsAfter(int n) { g_allowed = n; }
