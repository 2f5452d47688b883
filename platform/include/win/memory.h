// Global, local and heap memory blocks.
//
// Every block lives in one table of the platform, so a handle or pointer the
// system passes back is checked before it is used: an unknown or freed one
// is refused (the last error says why), never dereferenced.
//
// A fixed block's handle is its address, as on Windows (GPTR, LPTR results
// are used as pointers directly). A moveable block's handle is an odd number
// that no address can equal; GlobalLock answers the address. Block contents
// are always zero-filled when allocated or grown, so no stale bytes reach a
// stored record even where a caller forgot GMEM_ZEROINIT.
//
// The data of every block comes from malloc, so GlobalDetach can hand one
// over to a peer that frees it with free().
#pragma once

#include <vector>

#include "win/types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_VALID_FLAGS 0x7F72
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// GlobalFlags answers.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_VALID_FLAGS 0x0F72
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LMEM_INVALID_HANDLE 0x8000

#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010

extern "C" {
// Failure answers a null handle (ERROR_NOT_ENOUGH_MEMORY, or
// ERROR_INVALID_PARAMETER for unknown flags).
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// A fixed block moves only when uFlags holds GMEM_MOVEABLE (its handle then
// changes); an unlocked moveable block may always move, its handle stays.
// A block that may not move grows only within the bytes it was given.
// GMEM_MODIFY changes attributes only (GMEM_MOVEABLE makes a fixed block
// moveable and answers its new handle; GMEM_DISCARDABLE is recorded).
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
// NULL on success; the handle itself on failure (ERROR_INVALID_HANDLE).
HGLOBAL GlobalFree(HGLOBAL hMem);
LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while still locked; FALSE with last error NO_ERROR once unlocked,
// ERROR_NOT_LOCKED when it was not locked, ERROR_INVALID_HANDLE.
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);               // 0 for an unknown handle
HGLOBAL GlobalHandle(LPCVOID pMem);            // the handle of a block's address
UINT GlobalFlags(HGLOBAL hMem);                // lock count | GMEM_DISCARDABLE,
                                               // GMEM_INVALID_HANDLE if unknown

// Local blocks are global blocks under other flag names, as in Win32.
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags);
HLOCAL LocalFree(HLOCAL hMem);
LPVOID LocalLock(HLOCAL hMem);
BOOL LocalUnlock(HLOCAL hMem);
SIZE_T LocalSize(HLOCAL hMem);

// The process heap is the only heap. Heap blocks are a kind of their own:
// GlobalFree refuses a heap block and HeapFree a global one.
HANDLE GetProcessHeap(void);
LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
LPVOID HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes);
BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);  // NULL is accepted
SIZE_T HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);  // (SIZE_T)-1 if unknown

// Copies cb bytes; overlapping ranges are copied as if through a buffer.
void hmemcpy(LPVOID dst, LPCVOID src, LONG cb);

// Linux has no sound probe for "is this address readable": touching a bad
// address is a crash, not an answer. So only a null pointer (with a
// non-zero size) and a range that wraps around the address space count as
// bad; callers pass explicit sizes of blocks they own.
BOOL IsBadReadPtr(LPCVOID lp, UINT_PTR ucb);
BOOL IsBadWritePtr(LPVOID lp, UINT_PTR ucb);
BOOL IsBadStringPtr(LPCSTR lpsz, UINT_PTR ucchMax);
}

namespace mfp {

enum class BlockKind { Global, Heap };

struct LiveBlock {
  HANDLE handle;     // the block's handle (its address for fixed and heap blocks)
  const void* data;  // its current address
  size_t size;
  BlockKind kind;
  bool moveable;
  unsigned locks;
};

// Blocks not yet freed, every kind (leak checks in tests).
size_t LiveBlockCount();
std::vector<LiveBlock> LiveBlocks();

// Takes a global block out of the table and answers its address (null for
// an unknown handle). From then on the block is plain malloc memory that
// its new owner releases with free(), as a TWAIN peer does with the blocks
// a data source hands it.
void* GlobalDetach(HGLOBAL hMem);

// A maximum size for the process heap, as a heap made with one has: a
// HeapAlloc or growing HeapReAlloc that would take the live heap blocks
// past `bytes` fails with ERROR_NOT_ENOUGH_MEMORY. Lets tests run code
// into a failed allocation at a chosen point. There is none at the start.
void SetHeapLimit(size_t bytes);
void ClearHeapLimit();
// The bytes of the live heap blocks.
size_t HeapBytesInUse();

}  // namespace mfp
