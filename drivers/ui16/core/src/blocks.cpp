// Answer blocks. Until the platform's global memory arrives they come from
// the C heap.
#include "ui16/blocks.h"

#include <cstdlib>

LPVOID NewBlock(DWORD size) { return calloc(size == 0 ? 1 : size, 1); }

void FreeBlock(LPVOID block) { free(block); }
