// Splitting the work of one processing round over a few threads: the
// parts are run at once and all of them have ended when the call returns.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// The most parts a round is split into: four, or fewer cores.
unsigned MaxParts();

// How many parts a round of `bytes` bytes is worth splitting into: one for
// small rounds (a thread costs more than it saves), at most MaxParts().
unsigned PartsFor(size_t bytes);

// Runs `part(0)` … `part(parts - 1)`, the first on the calling thread and
// the others on threads of their own, and waits for them all: the threads
// kept by a PartThreads of the calling thread, or threads started for the
// call and joined. A thread that cannot be started leaves its part to the
// calling thread; so does a call from inside a part.
void RunParts(unsigned parts, const std::function<void(unsigned)>& part);

// Threads kept for the rounds of one scan (a thread costs far more to start
// than a round takes to hand over on a busy machine). While one exists,
// RunParts on the thread that made it uses its threads; they are joined
// when it ends. One at a time per thread.
class PartThreads {
 public:
  PartThreads();
  ~PartThreads();
  PartThreads(const PartThreads&) = delete;
  PartThreads& operator=(const PartThreads&) = delete;

  struct Shared;

 private:
  std::unique_ptr<Shared> shared_;
};

// The first of `count` items that part `k` of `parts` takes.
inline unsigned PartStart(unsigned count, unsigned parts, unsigned k) {
  return static_cast<unsigned>(static_cast<unsigned long long>(count) * k / parts);
}
