// The page flow: the calls and the strips of several sides reach the
// module in the order they were queued whatever the threads, never more
// strips worked ahead than the pool's window, and the first failure (a
// strip, a take, a call, the job stopped) ends the flow with nothing queued
// after it made.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "page_flow.h"

namespace {

constexpr int kNone = -1;

struct FlowCase {
  const char* name;
  int threads;
  std::vector<size_t> sides;  // strips of each side
  int failSide = kNone, failStrip = kNone;  // a strip whose work fails
  int refuseSide = kNone, refuseStrip = kNone;  // a strip whose take fails
  int failCall = kNone;  // the call after that side fails
  int stopAtSide = kNone;  // the job is stopped once this side is queued
};

const FlowCase kCases[] = {
    {"one_thread", 1, {5, 3, 8}},
    {"sides_in_flight", 4, {40, 1, 25, 60, 7, 33, 12}},
    {"more_threads_than_strips", 8, {2, 1, 3}},
    {"many_small_sides", 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"strip_fails_in_a_later_side", 4, {30, 30, 30, 30}, 2, 11},
    {"first_strip_fails", 5, {10, 10}, 0, 0},
    {"take_fails", 3, {20, 20, 20}, kNone, kNone, 1, 19},
    {"call_fails_between_sides", 6, {25, 25, 25, 25}, kNone, kNone, kNone, kNone, 1},
    {"one_thread_strip_fails", 1, {6, 6, 6}, 1, 2},
    {"job_stopped", 4, {20, 20, 20, 20, 20, 20}, kNone, kNone, kNone, kNone, kNone, 3},
};

class PageFlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(PageFlowTest, HandsOverInTheOrderQueued) {
  const FlowCase& c = GetParam();
  ime::StripPool pool(c.threads, 2);
  std::atomic<bool> stopped{false};
  ime::PageFlow flow(pool, c.threads == 1 ? 0 : 2, 1 << 20, [&] { return stopped.load(); });
  std::mutex mutex;
  std::vector<std::string> events, failures;
  std::atomic<size_t> ahead{0}, most{0};
  std::atomic<bool> workedAfterEnd{false};
  bool ended = false;
  const auto note = [&](const std::string& e) {
    std::lock_guard lock(mutex);
    events.push_back(e);
  };
  bool ok = true;
  for (size_t s = 0; s < c.sides.size() && ok; ++s) {
    const int side = static_cast<int>(s);
    flow.Queue([&, side] {
      note("begin " + std::to_string(side));
      return true;
    });
    flow.QueueStrips(
        c.sides[s],
        [&, side](size_t index, size_t, size_t) {
          if (ended) workedAfterEnd = true;
          const size_t now = ++ahead;
          for (size_t seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
          }
          return !(side == c.failSide && static_cast<int>(index) == c.failStrip);
        },
        [&, side](size_t index, size_t) {
          --ahead;
          note(std::to_string(side) + "." + std::to_string(index));
          return !(side == c.refuseSide && static_cast<int>(index) == c.refuseStrip);
        },
        [&, side](size_t index, size_t) {
          --ahead;
          failures.push_back(std::to_string(side) + "." + std::to_string(index));
        },
        100);
    flow.Queue([&, side] {
      note("end " + std::to_string(side));
      return side != c.failCall;
    });
    if (side == c.stopAtSide) {
      // Stopped while the sides queued so far are in flight: the engine
      // reads no more pages and waits for them.
      stopped = true;
      break;
    }
    ok = flow.Pump(false);
  }
  if (ok) ok = flow.Pump(true);
  ended = true;
  flow.Abandon();

  // What one thread makes of the same sides, up to the first failure.
  std::vector<std::string> expected, expectedFailures;
  bool stops = false;
  for (size_t s = 0; s < c.sides.size() && !stops; ++s) {
    const int side = static_cast<int>(s);
    if (side > c.stopAtSide && c.stopAtSide != kNone) {
      stops = true;
      break;
    }
    expected.push_back("begin " + std::to_string(side));
    for (size_t i = 0; i < c.sides[s] && !stops; ++i) {
      if (side == c.failSide && static_cast<int>(i) == c.failStrip) {
        expectedFailures.push_back(std::to_string(side) + "." + std::to_string(i));
        stops = true;
        break;
      }
      expected.push_back(std::to_string(side) + "." + std::to_string(i));
      stops = side == c.refuseSide && static_cast<int>(i) == c.refuseStrip;
    }
    if (stops) break;
    expected.push_back("end " + std::to_string(side));
    stops = side == c.failCall;
  }
  const bool fails = c.failSide != kNone || c.refuseSide != kNone || c.failCall != kNone || c.stopAtSide != kNone;
  EXPECT_EQ(ok, !fails);
  EXPECT_EQ(flow.failed(), fails);
  if (c.stopAtSide == kNone) {
    EXPECT_EQ(events, expected);
  } else {
    // A stop ends the flow at the next side's start: what was made is the
    // serial beginning, short of the last side queued.
    ASSERT_LT(events.size(), expected.size());
    EXPECT_TRUE(std::equal(events.begin(), events.end(), expected.begin()));
  }
  EXPECT_EQ(failures, expectedFailures);
  EXPECT_FALSE(workedAfterEnd);
  EXPECT_LE(most.load(), pool.window());
}

INSTANTIATE_TEST_SUITE_P(Flows, PageFlowTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
