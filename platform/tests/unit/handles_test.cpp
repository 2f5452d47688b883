/*
 * Checks the table that stands a 32-bit slot number in for a pointer, so that a pointer can be
 * kept in a record field too narrow for it. A number comes from registering, resolves to the
 * pointer until it is released, and can be rebound to another object meanwhile. The fixture
 * compares the count of live slots before and after each test, so a test must release all it
 * registers.
 */
#include "win/handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Two unrelated types, so that a typed slot can be resolved as the wrong one.
struct PrintJob {
  int pages = 0;
};
struct Prompt {
  int id = 0;
};

#pragma pack(push, 1)
// A stored record with a 32-bit pointer field, as the settings records have.
struct StoredState {
  WORD version;
  DWORD lpPrint;
  BYTE flags;
};
#pragma pack(pop)
// 2 + 4 + 1 bytes. Without the packing the DWORD would be aligned to offset 4 and the record would
// grow to 12.
static_assert(sizeof(StoredState) == 7);

class SlotTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = mfp::LiveSlotCount(); }
  void TearDown() override { EXPECT_EQ(mfp::LiveSlotCount(), baseline_) << "slots leaked"; }
  size_t baseline_ = 0;
};

TEST_F(SlotTest, PointersRoundTripThroughARecord) {
  PrintJob job;
  DWORD slot = mfp::RegisterSlot(&job);
  ASSERT_NE(slot, 0u);
  StoredState state{1, slot, 0};
  unsigned char bytes[sizeof(StoredState)];
  memcpy(bytes, &state, sizeof(bytes));  // the record travels as bytes
  StoredState copy;
  memcpy(&copy, bytes, sizeof(copy));
  EXPECT_EQ(mfp::ResolveSlot(copy.lpPrint), &job);
  EXPECT_TRUE(mfp::ReleaseSlot(copy.lpPrint));
}

TEST_F(SlotTest, NullIsSlotZero) {
  EXPECT_EQ(mfp::RegisterSlot(nullptr), 0u);
  EXPECT_EQ(mfp::ResolveSlot(0), nullptr);
  // Releasing zero counts as success, so a record whose pointer was null needs no special case.
  EXPECT_TRUE(mfp::ReleaseSlot(0));
  EXPECT_EQ(mfp::LiveSlotCount(), baseline_);
}

TEST_F(SlotTest, EachRegistrationGetsItsOwnNumber) {
  int a = 0, b = 0;
  DWORD s1 = mfp::RegisterSlot(&a);
  // The same pointer again on purpose: a slot belongs to the registration, not to the address, so
  // each one needs its own release.
  DWORD s2 = mfp::RegisterSlot(&a);
  DWORD s3 = mfp::RegisterSlot(&b);
  EXPECT_NE(s1, s2);
  EXPECT_NE(s2, s3);
  EXPECT_EQ(mfp::ResolveSlot(s1), &a);
  EXPECT_EQ(mfp::ResolveSlot(s2), &a);
  EXPECT_EQ(mfp::ResolveSlot(s3), &b);
  mfp::ReleaseSlot(s1);
  EXPECT_EQ(mfp::ResolveSlot(s2), &a) << "releasing one slot leaves the other";
  mfp::ReleaseSlot(s2);
  mfp::ReleaseSlot(s3);
}

TEST_F(SlotTest, ReleasedAndUnknownNumbersResolveToNull) {
  int x = 0;
  DWORD stale = mfp::RegisterSlot(&x);
  ASSERT_TRUE(mfp::ReleaseSlot(stale));
  EXPECT_EQ(mfp::ResolveSlot(stale), nullptr);
  EXPECT_FALSE(mfp::ReleaseSlot(stale));
  EXPECT_FALSE(mfp::RebindSlot(stale, &x));

  // Busy churn afterwards never hands the stale number out again.
  std::vector<DWORD> live;
  // Odd rounds keep their slot and even rounds release it at once, so the table both grows to
  // 10,000 live slots and gets freed places it might reuse.
  for (int i = 0; i < 20000; ++i) {
    DWORD s = mfp::RegisterSlot(&x);
    ASSERT_NE(s, stale);
    if (i % 2)
      live.push_back(s);
    else
      mfp::ReleaseSlot(s);
  }
  EXPECT_EQ(mfp::ResolveSlot(stale), nullptr);
  for (DWORD s : live) mfp::ReleaseSlot(s);
}

TEST_F(SlotTest, RebindFollowsAMovedObject) {
  int first = 1, second = 2;
  DWORD s = mfp::RegisterSlot(&first);
  EXPECT_TRUE(mfp::RebindSlot(s, &second));
  EXPECT_EQ(mfp::ResolveSlot(s), &second);
  mfp::ReleaseSlot(s);
}

TEST_F(SlotTest, TypedSlotsResolveOnlyAsTheirType) {
  PrintJob job;
  Prompt prompt;
  DWORD js = mfp::RegisterTypedSlot(&job);
  DWORD untyped = mfp::RegisterSlot(&prompt);
  EXPECT_EQ(mfp::ResolveSlotAs<PrintJob>(js), &job);
  // Adding const does not make it another type.
  EXPECT_EQ(mfp::ResolveSlotAs<const PrintJob>(js), &job);
  EXPECT_EQ(mfp::ResolveSlotAs<Prompt>(js), nullptr);
  EXPECT_EQ(mfp::ResolveSlot(js), &job);
  EXPECT_EQ(mfp::ResolveSlotAs<Prompt>(untyped), nullptr) << "an untyped slot has no type to match";
  mfp::ReleaseSlot(js);
  EXPECT_EQ(mfp::ResolveSlotAs<PrintJob>(js), nullptr);
  mfp::ReleaseSlot(untyped);
}

TEST_F(SlotTest, ManyThreadsRegisterResolveAndRelease) {
  constexpr int kThreads = 8, kRounds = 5000;
  // Sized before the threads start, so each thread appends to its own inner vector and needs no
  // lock.
  std::vector<std::vector<DWORD>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      int mine[4] = {};
      for (int i = 0; i < kRounds; ++i) {
        int* p = &mine[i % 4];
        DWORD s = mfp::RegisterSlot(p);
        ASSERT_NE(s, 0u);
        ASSERT_EQ(mfp::ResolveSlot(s), p);
        seen[t].push_back(s);
        ASSERT_TRUE(mfp::ReleaseSlot(s));
      }
    });
  }
  for (std::thread& th : threads) th.join();
  std::set<DWORD> all;
  for (const auto& v : seen) all.insert(v.begin(), v.end());
  // The set drops duplicates, so it reaches 8 * 5000 = 40,000 only if no number came up twice,
  // even though each was released before the next was taken.
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kRounds)) << "no number was handed out twice";
}

}  // namespace
