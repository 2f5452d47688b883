/*
 * Checks the Global, Local and Heap allocation calls, which keep their blocks in a common record
 * that can be counted and listed. The tests follow a block through allocating, locking, resizing
 * and freeing, and pin which handle, size, lock count and last error each step leaves, including
 * for handles that are no longer valid. The fixture compares the number of live blocks before and
 * after, so each test must free or detach what it allocates.
 */
#include "win/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "win/errors.h"

namespace {

// An empty range counts as zero.
bool AllZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

// Counts the blocks a test leaves behind.
class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = mfp::LiveBlockCount(); }
  void TearDown() override { EXPECT_EQ(mfp::LiveBlockCount(), baseline_) << "blocks leaked"; }
  size_t baseline_ = 0;
};

TEST_F(MemoryTest, EveryAllocationFormIsZeroFilledAndSized) {
  const UINT forms[] = {GMEM_FIXED, GMEM_MOVEABLE, GHND, GPTR, GHND | GMEM_DDESHARE, GMEM_SHARE | GMEM_MOVEABLE,
                        GMEM_MOVEABLE | GMEM_DISCARDABLE};
  for (UINT flags : forms) {
    // More than 65,536 bytes, so a size cut to 16 bits would show up in GlobalSize.
    HGLOBAL h = GlobalAlloc(flags, 70000);
    ASSERT_NE(h, nullptr) << flags;
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GlobalSize(h), 70000u);
    EXPECT_TRUE(AllZero(p, 70000)) << flags;
    // The way back from address to handle must work for both kinds of block, although just the
    // fixed one has the two equal.
    EXPECT_EQ(GlobalHandle(p), h);
    if (flags & GMEM_MOVEABLE)
      EXPECT_NE(static_cast<void*>(h), p) << "a moveable handle is not the address";
    else
      EXPECT_EQ(static_cast<void*>(h), p) << "a fixed handle is the address";
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
  }
}

TEST_F(MemoryTest, GrowingKeepsTheDataAndZeroFillsTheRest) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  // Writes 1 to 100, so no byte is zero and a lost one cannot be mistaken for fresh zero fill.
  for (int i = 0; i < 100; ++i) p[i] = static_cast<unsigned char>(i + 1);
  GlobalUnlock(h);

  HGLOBAL grown = GlobalReAlloc(h, 200000, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_EQ(grown, h) << "a moveable block keeps its handle";
  p = static_cast<unsigned char*>(GlobalLock(h));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], i + 1);
  EXPECT_TRUE(AllZero(p + 100, 200000 - 100));
  EXPECT_EQ(GlobalSize(h), 200000u);

  // Shrinking and growing again never shows the old bytes.
  GlobalUnlock(h);
  // Bytes 10 to 99 still held 11 to 100 before this shrink. Growing back to 100 must clear them,
  // even if the memory never moved, while byte 9 keeps its 10.
  ASSERT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), h);
  ASSERT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(p[9], 10);
  EXPECT_TRUE(AllZero(p + 10, 90));
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST_F(MemoryTest, AFixedBlockMovesOnlyWhenAllowed) {
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  // The text is 15 characters plus its null, exactly filling the block.
  memcpy(h, "fixed block 123", 16);

  SetLastError(0);
  // Without GMEM_MOVEABLE the block may not change its address, so growth from 16 bytes to 1 MB is
  // refused.
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_ZEROINIT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalSize(h), 16u) << "a failed reallocation leaves the block as it was";
  EXPECT_EQ(GlobalReAlloc(h, 8, 0), h) << "shrinking stays in place";
  // The block still has room for its first 16 bytes after the shrink, so this growth needs no
  // move.
  EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_ZEROINIT), h) << "and so does growing back within it";

  // GMEM_MOVEABLE here just permits a new address; it does not turn the block into a moveable one.
  // The old handle must not be used afterwards. Eight bytes of text survive, since the shrink to 8
  // gave up the rest.
  HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(memcmp(moved, "fixed bl", 8), 0);
  EXPECT_TRUE(AllZero(static_cast<char*>(moved) + 8, (1 << 20) - 8));
  EXPECT_EQ(GlobalLock(moved), static_cast<void*>(moved)) << "still fixed: the handle is the address";
  GlobalFree(moved);
}

TEST_F(MemoryTest, ALockedMoveableBlockMovesOnlyWhenAsked) {
  HGLOBAL h = GlobalAlloc(GHND, 32);
  void* p = GlobalLock(h);
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_ZEROINIT), nullptr);
  // Locking again answers the same address, which shows the refused call moved nothing. It raises
  // the count to 2, and the unlock below brings it back to 1.
  EXPECT_EQ(GlobalLock(h), p);
  GlobalUnlock(h);
  // With the flag the data may move even while locked. The handle stays, but p must be taken as
  // stale from here on.
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u) << "moving keeps the lock count";
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST_F(MemoryTest, ModifyChangesAttributesOnly) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 64);
  void* data = fixed;
  // With GMEM_MODIFY the 999 is ignored and just the attributes change. The data stays at its
  // address, but the handle does not, so the caller must go on with the returned one.
  HGLOBAL h = GlobalReAlloc(fixed, 999, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h, fixed) << "a fixed block made moveable gets a moveable handle";
  EXPECT_EQ(GlobalSize(h), 64u) << "the size is not touched";
  EXPECT_EQ(GlobalHandle(data), h);
  EXPECT_EQ(GlobalLock(h), data);
  // The low byte of the flags is the lock count, here 1 from the lock just above.
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDABLE | 1));
  GlobalUnlock(h);
  EXPECT_EQ(GlobalSize(fixed), 0u) << "the old handle is gone";

  // Leaving GMEM_DISCARDABLE out of a modify call clears it, so the flags come back as zero.
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY), h);
  EXPECT_EQ(GlobalFlags(h), 0u);
  GlobalFree(h);
}

TEST_F(MemoryTest, LockCountsRiseAndFall) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
  void* p = GlobalLock(h);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 3u);
  // TRUE means still locked: the count goes from 3 to 2, then to 1.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_TRUE(GlobalUnlock(h));
  // A marker value, so that NO_ERROR below must have been set by the unlock. FALSE alone is
  // ambiguous: the last error tells reaching zero (NO_ERROR) from a block that was not locked
  // (ERROR_NOT_LOCKED).
  SetLastError(12345);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked now";
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFlags(h), 0u);
  GlobalFree(h);

  HGLOBAL fixed = GlobalAlloc(GPTR, 8);
  EXPECT_EQ(GlobalLock(fixed), static_cast<void*>(fixed));
  EXPECT_EQ(GlobalFlags(fixed) & GMEM_LOCKCOUNT, 0u) << "fixed blocks have no lock count";
  SetLastError(12345);
  EXPECT_FALSE(GlobalUnlock(fixed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  GlobalFree(fixed);
}

TEST_F(MemoryTest, FreedAndUnknownHandlesAreRefused) {
  HGLOBAL freedMoveable = GlobalAlloc(GHND, 8);
  ASSERT_EQ(GlobalFree(freedMoveable), nullptr);
  int onStack = 0;
  LPVOID heapBlock = HeapAlloc(GetProcessHeap(), 0, 8);
  // A freed handle, a stack address, two made-up values and a block of another kind. Each must be
  // recognised by looking it up, since reading memory through such values could crash.
  const HGLOBAL bad[] = {freedMoveable, &onStack, reinterpret_cast<HGLOBAL>(0x1234), reinterpret_cast<HGLOBAL>(0x3),
                         heapBlock};
  for (HGLOBAL h : bad) {
    SetLastError(0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE), nullptr);
    SetLastError(0);
    // GlobalFree answers null on success and the handle itself on failure, the reverse of most
    // calls here.
    EXPECT_EQ(GlobalFree(h), h) << "failure answers the handle";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalHandle(h), nullptr);
  }
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, heapBlock));
  EXPECT_EQ(onStack, 0);
}

TEST_F(MemoryTest, FailuresAnswerNullWithTheReason) {
  SetLastError(0);
  EXPECT_EQ(GlobalAlloc(GHND, static_cast<SIZE_T>(-1)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalAlloc(0x0001, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(LocalAlloc(0x8000, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(MemoryTest, LiveBlocksListsWhatIsNotFreed) {
  HGLOBAL a = GlobalAlloc(GHND, 123);
  LPVOID b = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 45);
  // Global and heap blocks count together, which lets one baseline cover both.
  EXPECT_EQ(mfp::LiveBlockCount(), baseline_ + 2);
  bool sawA = false, sawB = false;
  for (const mfp::LiveBlock& block : mfp::LiveBlocks()) {
    if (block.handle == a) {
      sawA = true;
      EXPECT_EQ(block.size, 123u);
      EXPECT_EQ(block.kind, mfp::BlockKind::Global);
      EXPECT_TRUE(block.moveable);
    }
    if (block.handle == b) {
      sawB = true;
      EXPECT_EQ(block.size, 45u);
      EXPECT_EQ(block.kind, mfp::BlockKind::Heap);
    }
  }
  EXPECT_TRUE(sawA && sawB);
  GlobalFree(a);
  HeapFree(GetProcessHeap(), 0, b);
}

TEST_F(MemoryTest, LocalBlocksFollowTheGlobalRules) {
  auto* p = static_cast<char*>(LocalAlloc(LPTR, 40));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 40));
  EXPECT_EQ(LocalSize(p), 40u);
  EXPECT_EQ(LocalFree(p), nullptr);
  // The freed address is just compared as a handle here, never read.
  EXPECT_EQ(LocalFree(p), static_cast<HLOCAL>(p)) << "a second free is refused";

  HLOCAL h = LocalAlloc(LHND, 10);
  EXPECT_NE(LocalLock(h), static_cast<void*>(h));
  // The lock above took the count to 1, so this unlock reaches zero and answers FALSE, as with
  // global blocks.
  EXPECT_FALSE(LocalUnlock(h));
  EXPECT_EQ(LocalReAlloc(h, 20, LMEM_MOVEABLE | LMEM_ZEROINIT), h);
  EXPECT_EQ(LocalReAlloc(h, 0, LMEM_MODIFY | LMEM_DISCARDABLE), h);
  // A local handle is accepted by the global call and shows the attribute set through
  // LocalReAlloc.
  EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDABLE, static_cast<UINT>(GMEM_DISCARDABLE));
  EXPECT_EQ(LocalFree(h), nullptr);
}

TEST_F(MemoryTest, HeapBlocks) {
  HANDLE heap = GetProcessHeap();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(GetProcessHeap(), heap);
  auto* p = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 65556));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 65556));
  memset(p, 0xAB, 65556);
  EXPECT_EQ(HeapSize(heap, 0, p), 65556u);

  // A refused in-place growth leaves p valid, which the next call relies on.
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, p, 1 << 22), nullptr);
  auto* q = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 1 << 22));
  ASSERT_NE(q, nullptr);
  // The last byte of the old size. Copying must reach it, and zero fill must start right behind
  // it.
  EXPECT_EQ(q[65555], 0xAB);
  EXPECT_TRUE(AllZero(q + 65556, (1 << 22) - 65556));
  EXPECT_EQ(HeapSize(heap, 0, q), static_cast<SIZE_T>(1 << 22));

  HGLOBAL global = GlobalAlloc(GPTR, 8);
  SetLastError(0);
  EXPECT_FALSE(HeapFree(heap, 0, global)) << "a global block is not a heap block";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // HeapSize reports failure as the largest SIZE_T, because zero is a possible size.
  EXPECT_EQ(HeapSize(heap, 0, global), static_cast<SIZE_T>(-1));
  EXPECT_EQ(HeapAlloc(reinterpret_cast<HANDLE>(0x4444), 0, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  GlobalFree(global);

  EXPECT_TRUE(HeapFree(heap, 0, nullptr));
  EXPECT_TRUE(HeapFree(heap, 0, q));
  EXPECT_FALSE(HeapFree(heap, 0, q));
}

TEST_F(MemoryTest, AHeapLimitRefusesWhatWouldPassItAndOnlyThat) {
  HANDLE heap = GetProcessHeap();
  // The limit is set relative to what the heap already uses, so blocks held elsewhere in the
  // process do not disturb the sums: 1000 bytes are left.
  mfp::SetHeapLimit(mfp::HeapBytesInUse() + 1000);
  void* a = HeapAlloc(heap, 0, 600);
  ASSERT_NE(a, nullptr);
  SetLastError(0);
  // 600 + 401 = 1001, one byte too many; 600 + 400 further down fits exactly.
  EXPECT_EQ(HeapAlloc(heap, 0, 401), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(HeapReAlloc(heap, 0, a, 1001), nullptr) << "growing past the limit";
  EXPECT_EQ(HeapSize(heap, 0, a), 600u) << "a refused growth leaves the block";
  HGLOBAL global = GlobalAlloc(GMEM_FIXED, 4000);
  EXPECT_NE(global, nullptr) << "global blocks are not the heap's";
  void* b = HeapAlloc(heap, 0, 400);  // exactly up to the limit
  EXPECT_NE(b, nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, b));
  a = HeapReAlloc(heap, 0, a, 100);  // shrinking gives room back
  ASSERT_NE(a, nullptr);
  // With the block shrunk to 100, 900 more bring the total to exactly 1000 again.
  b = HeapAlloc(heap, 0, 900);
  EXPECT_NE(b, nullptr);
  // Must come before the 1 MB allocation, which the limit would refuse.
  mfp::ClearHeapLimit();
  void* c = HeapAlloc(heap, 0, 1 << 20);
  EXPECT_NE(c, nullptr);
  HeapFree(heap, 0, a);
  HeapFree(heap, 0, b);
  HeapFree(heap, 0, c);
  GlobalFree(global);
}

TEST_F(MemoryTest, ADetachedBlockIsPlainMallocMemory) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  static_cast<char*>(GlobalLock(h))[99] = 7;
  // Detaching takes the block out of the table without freeing it. The handle is then unknown, the
  // live count no longer includes it, and the caller owns the memory and has to free() it.
  void* p = mfp::GlobalDetach(h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<char*>(p)[99], 7);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(mfp::GlobalDetach(h), nullptr);
  free(p);  // the sanitizer build checks that this is the allocator's block
}

TEST_F(MemoryTest, ManyThreadsShareTheTable) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) {
        // Sizes run from 16 to 79, so the growth to 200 below is a real one each time. Each thread
        // uses its own blocks and shares nothing but the table.
        HGLOBAL h = GlobalAlloc(GHND, static_cast<SIZE_T>(16 + i % 64));
        auto* p = static_cast<unsigned char*>(GlobalLock(h));
        p[0] = static_cast<unsigned char>(t);
        GlobalUnlock(h);
        h = GlobalReAlloc(h, 200, GMEM_MOVEABLE | GMEM_ZEROINIT);
        ASSERT_EQ(static_cast<unsigned char*>(GlobalLock(h))[0], t);
        GlobalUnlock(h);
        ASSERT_EQ(GlobalFree(h), nullptr);
      }
    });
  }
  for (std::thread& th : threads) th.join();
}

TEST(MemoryCopy, HmemcpyCopiesOverlappingRanges) {
  char buf[] = "abcdefgh";
  // The ranges overlap with the target ahead of the source. A plain forward byte copy would read
  // bytes it had already replaced and give "abababah".
  hmemcpy(buf + 2, buf, 5);
  EXPECT_STREQ(buf, "ababcdeh");
  // Zero and negative counts copy nothing; a negative one taken as unsigned would be a huge
  // length.
  hmemcpy(buf, "zz", 0);
  hmemcpy(buf, "zz", -4);
  EXPECT_STREQ(buf, "ababcdeh");
}

TEST(MemoryProbe, OnlyNullAndWrappingRangesAreBad) {
  char buf[4] = {};
  EXPECT_FALSE(IsBadReadPtr(buf, sizeof(buf)));
  EXPECT_FALSE(IsBadWritePtr(buf, 2019));  // no probe beyond a null test
  EXPECT_TRUE(IsBadReadPtr(nullptr, 1));
  EXPECT_TRUE(IsBadWritePtr(nullptr, 148));
  // A range of no bytes is not bad, even at null.
  EXPECT_FALSE(IsBadWritePtr(nullptr, 0));
  // Starts 4 bytes below the highest address, so 16 bytes run past the end of the address space
  // and wrap round.
  EXPECT_TRUE(IsBadReadPtr(reinterpret_cast<void*>(~static_cast<uintptr_t>(0) - 4), 16));
  EXPECT_TRUE(IsBadStringPtr(nullptr, 10));
  EXPECT_FALSE(IsBadStringPtr("x", 10));
}

}  // namespace
