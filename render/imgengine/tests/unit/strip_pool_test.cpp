// The strip pool: every strip worked once and taken in order, never more
// strips in flight than its window, and a run that stops at a failing
// strip takes none after it and leaves none being worked.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "strip_pool.h"

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

struct PoolCase {
  const char* name;
  int threads;
  size_t count;
  size_t failWork = kNone;  // the strip whose work fails
  size_t failTake = kNone;  // the strip whose take fails
};

const PoolCase kCases[] = {
    {"one_thread", 1, 40},
    {"no_strips", 4, 0},
    {"fewer_strips_than_threads", 8, 3},
    {"many_strips", 4, 200},
    {"work_fails_first", 4, 50, 0},
    {"work_fails_in_the_middle", 6, 90, 37},
    {"work_fails_last", 3, 20, 19},
    {"take_fails_in_the_middle", 5, 60, kNone, 22},
    {"one_thread_work_fails", 1, 10, 4},
    {"one_thread_take_fails", 1, 10, kNone, 6},
};

class StripPoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(StripPoolTest, TakesEveryWorkedStripInOrder) {
  const PoolCase& c = GetParam();
  ime::StripPool pool(c.threads);
  EXPECT_EQ(pool.threads(), static_cast<size_t>(c.threads));
  for (int round = 0; round < 3; ++round) {  // a pool serves run after run
    SCOPED_TRACE(round);
    std::mutex mutex;
    std::vector<int> worked(c.count, 0);
    std::vector<size_t> slotOf(c.count, kNone), taken;
    std::atomic<size_t> inFlight{0}, most{0};
    std::atomic<bool> badWorker{false}, workedAfterEnd{false}, running{true};
    const auto work = [&](size_t index, size_t slot, size_t worker) {
      if (!running) workedAfterEnd = true;
      if (worker >= pool.threads()) badWorker = true;
      const size_t now = ++inFlight;
      for (size_t seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      {
        std::lock_guard lock(mutex);
        ++worked[index];
        slotOf[index] = slot;
      }
      return index != c.failWork;
    };
    const auto take = [&](size_t index, size_t slot) {
      std::lock_guard lock(mutex);
      EXPECT_EQ(slot, slotOf[index]) << index;
      taken.push_back(index);
      --inFlight;
      return index != c.failTake;
    };
    const size_t stopped = pool.Run(c.count, work, take);
    running = false;
    const size_t failed = std::min(c.failWork, c.failTake);
    const size_t end = failed == kNone ? c.count : failed;
    EXPECT_EQ(stopped, end);
    // Taken in order up to the failing strip (whose failed take counts).
    std::vector<size_t> expected;
    for (size_t i = 0; i < end; ++i) expected.push_back(i);
    if (c.failTake != kNone && c.failTake < c.failWork) expected.push_back(c.failTake);
    EXPECT_EQ(taken, expected);
    // Each strip at most once; every one up to the failing strip.
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_LE(worked[i], 1) << i;
      if (i < end || i == failed) EXPECT_EQ(worked[i], 1) << i;
    }
    EXPECT_FALSE(badWorker);
    EXPECT_FALSE(workedAfterEnd);
    // Strips in flight: worked, not yet taken.
    EXPECT_LE(most.load(), pool.window());
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, StripPoolTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
