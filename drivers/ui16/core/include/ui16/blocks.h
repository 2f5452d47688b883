// Answer blocks of the settings core: zero-filled global memory blocks,
// locked, that belong to the caller once answered.
#pragma once

#include "win/types.h"

// A new zero-filled block of `size` bytes (at least 1), locked; null when no
// memory is left.
LPVOID NewBlock(DWORD size);

// Unlocks and frees a block of NewBlock (or of any core answer); null is
// ignored.
void FreeBlock(LPVOID block);
