// Memory that crosses to the application. The Linux TWAIN convention makes
// every handle a plain heap pointer: the source allocates with calloc, the
// application frees with free(), and locking a handle answers it unchanged.
// Blocks an application hands in are taken to be heap blocks as well, so
// their size can be asked before they are read.
#pragma once

#include <cstddef>

#include "twain_types.h"

// A zero-filled block of `size` bytes the application frees with free();
// null when memory fails.
TW_HANDLE TwainAllocate(size_t size);
void TwainFree(TW_HANDLE handle);
inline void* TwainLock(TW_HANDLE handle) { return handle; }

// Bytes an application's heap block can be read at (0 for null).
size_t TwainBlockBytes(const void* block);

// Makes every allocation from the n-th on fail (tests); -1 allows them again.
void FailTwainAllocationsAfter(int n);
