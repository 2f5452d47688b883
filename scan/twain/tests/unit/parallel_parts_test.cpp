// Rounds of parts on threads started for them and on the threads a scan
// keeps: every part runs once, on a thread other than the caller's when
// there are threads for it, and all have ended when the call returns; a
// call from inside a part runs its own parts in place.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "parallel_parts.h"

namespace {

struct Round {
  std::vector<std::atomic<int>> runs;
  std::mutex mutex;
  std::set<std::thread::id> threads;
  explicit Round(unsigned parts) : runs(parts) {}
  std::function<void(unsigned)> Part() {
    return [this](unsigned k) {
      ++runs[k];
      std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    };
  }
};

TEST(ParallelParts, EveryPartOnceAndAllEndedOnReturn) {
  struct Case {
    unsigned parts;
    bool kept;  // a PartThreads of the calling thread
  } cases[] = {{0, false}, {1, false}, {2, false}, {4, false}, {7, false},
               {0, true},  {1, true},  {2, true},  {4, true},  {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parts) + (c.kept ? " parts, kept threads" : " parts"));
    std::unique_ptr<PartThreads> kept = c.kept ? std::make_unique<PartThreads>() : nullptr;
    // Many rounds one after the other, as a scan hands them over.
    for (int round = 0; round < 50; ++round) {
      Round r(c.parts);
      RunParts(c.parts, r.Part());
      for (unsigned k = 0; k < c.parts; ++k) ASSERT_EQ(r.runs[k].load(), 1) << "part " << k << " round " << round;
      if (c.parts > 1 && MaxParts() > 1) EXPECT_GT(r.threads.size(), 1u);
    }
  }
}

TEST(ParallelParts, APartsOwnRoundRunsInPlace) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept threads" : "threads per call");
    std::unique_ptr<PartThreads> kept = keep ? std::make_unique<PartThreads>() : nullptr;
    std::vector<std::atomic<int>> inner(4 * 3);
    std::atomic<int> elsewhere{0};
    RunParts(4, [&](unsigned k) {
      const std::thread::id self = std::this_thread::get_id();
      RunParts(3, [&, k, self](unsigned j) {
        ++inner[k * 3 + j];
        if (std::this_thread::get_id() != self) ++elsewhere;
      });
    });
    for (auto& n : inner) EXPECT_EQ(n.load(), 1);
    EXPECT_EQ(elsewhere.load(), 0);
  }
}

TEST(ParallelParts, KeptThreadsServeOnlyTheThreadThatMadeThem) {
  PartThreads kept;
  // Another thread's rounds start threads of their own and still run every
  // part once.
  std::thread other([] {
    Round r(4);
    RunParts(4, r.Part());
    for (auto& n : r.runs) EXPECT_EQ(n.load(), 1);
  });
  other.join();
  Round r(4);
  RunParts(4, r.Part());
  for (auto& n : r.runs) EXPECT_EQ(n.load(), 1);
}

}  // namespace
