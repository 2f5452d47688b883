// Running the parts of a processing round on threads of their own.
#include "parallel_parts.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxParts = 4;
// Each part of a round has at least this many bytes.
constexpr size_t kMinPartBytes = 1 << 19;

// Set on a thread while it runs a part.
thread_local bool t_inPart = false;

}  // namespace

struct PartThreads::Shared {
  std::mutex mutex;
  std::condition_variable start, finished;
  std::vector<std::thread> threads;
  // Under the mutex: the round (its number, its parts, what is left).
  unsigned round = 0, parts = 0, running = 0;
  const std::function<void(unsigned)>* part = nullptr;
  bool stop = false;

  // Thread k of the kept ones runs part k + 1 of every round that has it.
  void Serve(unsigned k) {
    t_inPart = true;
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      start.wait(lock, [&] { return stop || round != seen; });
      if (stop) return;
      seen = round;
      if (k + 1 >= parts) continue;
      const std::function<void(unsigned)>* work = part;
      lock.unlock();
      (*work)(k + 1);
      lock.lock();
      if (--running == 0) finished.notify_all();
    }
  }

  // Parts 1 .. parts - 1 of the round on the kept threads, those past them
  // and part 0 on the calling thread.
  void Run(unsigned count, const std::function<void(unsigned)>& work) {
    const unsigned kept = std::min<unsigned>(count - 1, static_cast<unsigned>(threads.size()));
    {
      std::lock_guard<std::mutex> lock(mutex);
      parts = kept + 1;
      running = kept;
      part = &work;
      ++round;
    }
    start.notify_all();
    t_inPart = true;
    work(0);
    for (unsigned k = kept + 1; k < count; ++k) work(k);
    t_inPart = false;
    // The parts are finite work on memory the caller holds: the round ends
    // when they have.
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return running == 0; });
    part = nullptr;
  }
};

namespace {

thread_local PartThreads::Shared* t_kept = nullptr;

}  // namespace

PartThreads::PartThreads() : shared_(std::make_unique<Shared>()) {
  Shared& s = *shared_;
  for (unsigned k = 0; k + 1 < MaxParts(); ++k) {
    try {
      s.threads.emplace_back([&s, k] { s.Serve(k); });
    } catch (const std::system_error&) {
      break;
    }
  }
  if (!t_kept) t_kept = &s;
}

PartThreads::~PartThreads() {
  Shared& s = *shared_;
  if (t_kept == &s) t_kept = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stop = true;
  }
  s.start.notify_all();
  for (std::thread& t : s.threads) t.join();
}

unsigned MaxParts() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxParts); }

unsigned PartsFor(size_t bytes) { return static_cast<unsigned>(std::clamp<size_t>(bytes / kMinPartBytes, 1, MaxParts())); }

void RunParts(unsigned parts, const std::function<void(unsigned)>& part) {
  if (parts == 0) return;
  if (t_inPart || parts == 1) {
    for (unsigned k = 0; k < parts; ++k) part(k);
    return;
  }
  if (t_kept) {
    t_kept->Run(parts, part);
    return;
  }
  std::vector<std::thread> threads;
  std::vector<unsigned> leftOver;
  for (unsigned k = 1; k < parts; ++k) {
    try {
      threads.emplace_back([&part, k] {
        t_inPart = true;
        part(k);
      });
    } catch (const std::system_error&) {
      leftOver.push_back(k);
    }
  }
  t_inPart = true;
  part(0);
  for (unsigned k : leftOver) part(k);
  t_inPart = false;
  for (std::thread& t : threads) t.join();
}
