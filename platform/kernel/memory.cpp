// The table of live memory blocks behind GlobalAlloc, LocalAlloc and
// HeapAlloc.
#include "win/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "win/errors.h"

namespace mfp {
namespace {

// The largest block handed out; larger requests fail as out of memory
// rather than reaching the allocator.
constexpr size_t kMaxBlock = 0x7FFFFFFF;

// Moveable handles are (serial << 1) | 1: odd, so never a malloc address,
// below 2^32, and a serial comes back only after about two billion others.
constexpr uint32_t kFirstSerial = 0x8000;
constexpr uint32_t kLastSerial = 0x7FFFFFFF;

struct Block {
  void* data;
  size_t size;
  size_t capacity;  // bytes behind data; growth within it needs no move
  BlockKind kind;
  bool moveable;
  bool discardable;
  unsigned locks;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<uintptr_t, Block> blocks;         // by handle
  std::unordered_map<uintptr_t, uintptr_t> byAddress;  // address -> handle
  uint32_t nextSerial = kFirstSerial;
  size_t heapBytes = 0;  // the sizes of the live heap blocks
  size_t heapLimit = SIZE_MAX;  // what they may add up to
};

Table& GetTable() {
  static Table* table = new Table;  // outlives every static destructor
  return *table;
}

uintptr_t Key(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Callers of the helpers below hold the table lock.

Block* Find(Table& t, const void* handle, BlockKind kind) {
  auto it = t.blocks.find(Key(handle));
  if (it == t.blocks.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

uintptr_t NewMoveableHandle(Table& t) {
  for (;;) {
    uintptr_t value = (static_cast<uintptr_t>(t.nextSerial) << 1) | 1;
    t.nextSerial = t.nextSerial == kLastSerial ? kFirstSerial : t.nextSerial + 1;
    if (!t.blocks.count(value)) return value;
  }
}

// Moves a block's entry to a new handle (a fixed block that moved, or one
// made moveable).
uintptr_t Rekey(Table& t, uintptr_t oldHandle, uintptr_t newHandle) {
  if (oldHandle == newHandle) return newHandle;
  auto node = t.blocks.extract(oldHandle);
  node.key() = newHandle;
  t.byAddress[Key(node.mapped().data)] = newHandle;
  t.blocks.insert(std::move(node));
  return newHandle;
}

// Whether the heap's limit leaves room for `more` bytes.
bool HeapHasRoom(const Table& t, size_t more) {
  return t.heapBytes <= t.heapLimit && more <= t.heapLimit - t.heapBytes;
}

uintptr_t Allocate(BlockKind kind, size_t size, bool moveable, bool discardable) {
  if (size > kMaxBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  size_t capacity = std::max<size_t>(size, 1);  // every block has an address of its own
  void* data = calloc(capacity, 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (kind == BlockKind::Heap) {
    if (!HeapHasRoom(t, size)) {
      free(data);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    t.heapBytes += size;
  }
  uintptr_t handle = moveable ? NewMoveableHandle(t) : Key(data);
  t.blocks.emplace(handle, Block{data, size, capacity, kind, moveable, discardable, 0});
  t.byAddress[Key(data)] = handle;
  return handle;
}

// Gives a block newSize bytes; the bytes beyond the old size read as zero.
// Without mayMove it only grows within its capacity.
bool Resize(Table& t, Block& b, size_t newSize, bool mayMove) {
  if (newSize > kMaxBlock || (b.kind == BlockKind::Heap && newSize > b.size && !HeapHasRoom(t, newSize - b.size))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  if (newSize > b.capacity) {
    if (!mayMove) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    void* data = realloc(b.data, newSize);
    if (!data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    if (data != b.data) {
      uintptr_t handle = t.byAddress[Key(b.data)];
      t.byAddress.erase(Key(b.data));
      t.byAddress[Key(data)] = handle;
      b.data = data;
    }
    b.capacity = newSize;
  }
  if (newSize > b.size) memset(static_cast<char*>(b.data) + b.size, 0, newSize - b.size);
  if (b.kind == BlockKind::Heap) t.heapBytes = t.heapBytes - b.size + newSize;
  b.size = newSize;
  return true;
}

void Remove(Table& t, uintptr_t handle, const Block& b) {
  if (b.kind == BlockKind::Heap) t.heapBytes -= b.size;
  t.byAddress.erase(Key(b.data));
  t.blocks.erase(handle);
}

// Runs f(table, block) on the block of `kind` behind a handle, under the
// table lock. An unknown handle answers `failed` with last error `error`.
template <class R, class F>
R OnBlock(const void* handle, BlockKind kind, DWORD error, R failed, F f) {
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  Block* b = Find(t, handle, kind);
  if (!b) {
    SetLastError(error);
    return failed;
  }
  return f(t, *b);
}

// Takes a block out of the table and answers its data (null if unknown).
void* Take(const void* handle, BlockKind kind, DWORD error) {
  return OnBlock(handle, kind, error, static_cast<void*>(nullptr), [&](Table& t, Block& b) {
    void* data = b.data;
    Remove(t, Key(handle), b);
    return data;
  });
}

HGLOBAL ReAllocGlobal(HGLOBAL hMem, SIZE_T bytes, UINT flags) {
  return OnBlock(hMem, BlockKind::Global, ERROR_INVALID_HANDLE, HGLOBAL(nullptr), [&](Table& t, Block& b) {
    uintptr_t handle = Key(hMem);
    if (flags & GMEM_MODIFY) {
      if (b.moveable) {
        b.discardable = flags & GMEM_DISCARDABLE;
      } else if (flags & GMEM_MOVEABLE) {
        b.moveable = true;
        b.discardable = flags & GMEM_DISCARDABLE;
        handle = Rekey(t, handle, NewMoveableHandle(t));
      }
      return reinterpret_cast<HGLOBAL>(handle);
    }
    bool mayMove = (flags & GMEM_MOVEABLE) || (b.moveable && b.locks == 0);
    if (!Resize(t, b, bytes, mayMove)) return HGLOBAL(nullptr);
    if (!b.moveable) handle = Rekey(t, handle, Key(b.data));
    return reinterpret_cast<HGLOBAL>(handle);
  });
}

}  // namespace

size_t LiveBlockCount() {
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.blocks.size();
}

std::vector<LiveBlock> LiveBlocks() {
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::vector<LiveBlock> out;
  out.reserve(t.blocks.size());
  for (const auto& [handle, b] : t.blocks)
    out.push_back({reinterpret_cast<HANDLE>(handle), b.data, b.size, b.kind, b.moveable, b.locks});
  return out;
}

void* GlobalDetach(HGLOBAL hMem) { return Take(hMem, BlockKind::Global, ERROR_INVALID_HANDLE); }

void SetHeapLimit(size_t bytes) {
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.heapLimit = bytes;
}

void ClearHeapLimit() { SetHeapLimit(SIZE_MAX); }

size_t HeapBytesInUse() {
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.heapBytes;
}

}  // namespace mfp

using mfp::Block;
using mfp::BlockKind;
using mfp::OnBlock;
using mfp::Table;

extern "C" HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  if (uFlags & ~GMEM_VALID_FLAGS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(mfp::Allocate(BlockKind::Global, dwBytes, uFlags & GMEM_MOVEABLE,
                                                 uFlags & GMEM_DISCARDABLE));
}

extern "C" HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  if (uFlags & ~(GMEM_VALID_FLAGS | GMEM_MODIFY)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return mfp::ReAllocGlobal(hMem, dwBytes, uFlags);
}

extern "C" HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  void* data = mfp::Take(hMem, BlockKind::Global, ERROR_INVALID_HANDLE);
  if (!data) return hMem;
  free(data);
  return nullptr;
}

extern "C" LPVOID GlobalLock(HGLOBAL hMem) {
  return OnBlock(hMem, BlockKind::Global, ERROR_INVALID_HANDLE, LPVOID(nullptr), [](Table&, Block& b) {
    if (b.moveable) ++b.locks;  // a fixed block's lock count stays 0
    return b.data;
  });
}

extern "C" BOOL GlobalUnlock(HGLOBAL hMem) {
  return OnBlock(hMem, BlockKind::Global, ERROR_INVALID_HANDLE, FALSE, [](Table&, Block& b) {
    if (b.moveable && b.locks == 0) {
      SetLastError(ERROR_NOT_LOCKED);
      return FALSE;
    }
    if (b.moveable && --b.locks > 0) return TRUE;
    SetLastError(NO_ERROR);  // unlocked now (a fixed block always is)
    return FALSE;
  });
}

extern "C" SIZE_T GlobalSize(HGLOBAL hMem) {
  return OnBlock(hMem, BlockKind::Global, ERROR_INVALID_HANDLE, SIZE_T(0), [](Table&, Block& b) { return b.size; });
}

extern "C" HGLOBAL GlobalHandle(LPCVOID pMem) {
  Table& t = mfp::GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.byAddress.find(mfp::Key(pMem));
  if (it == t.byAddress.end() || t.blocks.at(it->second).kind != BlockKind::Global) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(it->second);
}

extern "C" UINT GlobalFlags(HGLOBAL hMem) {
  return OnBlock(hMem, BlockKind::Global, ERROR_INVALID_HANDLE, UINT(GMEM_INVALID_HANDLE), [](Table&, Block& b) {
    return std::min<unsigned>(b.locks, GMEM_LOCKCOUNT) | (b.discardable ? GMEM_DISCARDABLE : 0);
  });
}

namespace {

// Local flags name the same attributes; only the discardable bit differs.
bool LocalToGlobalFlags(UINT localFlags, UINT valid, UINT& globalFlags) {
  if (localFlags & ~valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  globalFlags = (localFlags & ~LMEM_DISCARDABLE) | ((localFlags & LMEM_DISCARDABLE) ? GMEM_DISCARDABLE : 0);
  return true;
}

}  // namespace

extern "C" HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  UINT flags;
  return LocalToGlobalFlags(uFlags, LMEM_VALID_FLAGS, flags) ? GlobalAlloc(flags, uBytes) : nullptr;
}

extern "C" HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) {
  UINT flags;
  return LocalToGlobalFlags(uFlags, LMEM_VALID_FLAGS | LMEM_MODIFY, flags) ? GlobalReAlloc(hMem, uBytes, flags)
                                                                           : nullptr;
}

extern "C" HLOCAL LocalFree(HLOCAL hMem) { return GlobalFree(hMem); }
extern "C" LPVOID LocalLock(HLOCAL hMem) { return GlobalLock(hMem); }
extern "C" BOOL LocalUnlock(HLOCAL hMem) { return GlobalUnlock(hMem); }
extern "C" SIZE_T LocalSize(HLOCAL hMem) { return GlobalSize(hMem); }

namespace {

int g_processHeap;  // its address is the process heap's handle

bool IsProcessHeap(HANDLE hHeap) {
  if (hHeap == &g_processHeap) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace

extern "C" HANDLE GetProcessHeap(void) { return &g_processHeap; }

extern "C" LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  if (!IsProcessHeap(hHeap)) return nullptr;
  return reinterpret_cast<LPVOID>(mfp::Allocate(BlockKind::Heap, dwBytes, false, false));
}

extern "C" LPVOID HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
  if (!IsProcessHeap(hHeap)) return nullptr;
  return OnBlock(lpMem, BlockKind::Heap, ERROR_INVALID_PARAMETER, LPVOID(nullptr), [&](Table& t, Block& b) {
    if (!mfp::Resize(t, b, dwBytes, !(dwFlags & HEAP_REALLOC_IN_PLACE_ONLY))) return LPVOID(nullptr);
    return reinterpret_cast<LPVOID>(mfp::Rekey(t, mfp::Key(lpMem), mfp::Key(b.data)));
  });
}

extern "C" BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem) {
  if (!IsProcessHeap(hHeap)) return FALSE;
  if (!lpMem) return TRUE;
  void* data = mfp::Take(lpMem, BlockKind::Heap, ERROR_INVALID_PARAMETER);
  free(data);
  return data != nullptr;
}

extern "C" SIZE_T HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem) {
  if (!IsProcessHeap(hHeap)) return static_cast<SIZE_T>(-1);
  return OnBlock(lpMem, BlockKind::Heap, ERROR_INVALID_PARAMETER, static_cast<SIZE_T>(-1),
                 [](Table&, Block& b) { return b.size; });
}

extern "C" void hmemcpy(LPVOID dst, LPCVOID src, LONG cb) {
  if (cb > 0 && dst && src) memmove(dst, src, static_cast<size_t>(cb));
}

namespace {

BOOL IsBadRange(const void* p, UINT_PTR size) {
  if (size == 0) return FALSE;
  if (!p) return TRUE;
  return reinterpret_cast<UINT_PTR>(p) + (size - 1) < reinterpret_cast<UINT_PTR>(p);  // wraps around
}

}  // namespace

extern "C" BOOL IsBadReadPtr(LPCVOID lp, UINT_PTR ucb) { return IsBadRange(lp, ucb); }
extern "C" BOOL IsBadWritePtr(LPVOID lp, UINT_PTR ucb) { return IsBadRange(lp, ucb); }
extern "C" BOOL IsBadStringPtr(LPCSTR lpsz, UINT_PTR ucchMax) { return ucchMax != 0 && !lpsz; }
