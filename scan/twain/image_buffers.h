// Working buffers of the image paths, kept on a last-in-first-out stack of
// at most 10 locked global blocks: each is freed in the reverse order of
// its allocation.
#pragma once

#include "win/types.h"

constexpr int kMaxImageBuffers = 10;

// A locked block of size + 10 bytes, pushed on the stack; null when 10
// blocks are held or the allocation or the lock fails.
void* AllocImageBuffer(DWORD size);

// Unlocks, frees and pops the block allocated last; FALSE when the stack
// is empty or the block could not be freed.
BOOL FreeImageBuffer();

// Blocks currently held.
int ImageBufferCount();
