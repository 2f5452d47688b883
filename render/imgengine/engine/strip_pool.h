// The strips of a job's page sides worked on a pool of threads. Runs of
// strips (a side's) are queued one after another; each strip is drawn and
// screened on a worker (a strip of its own; the side's objects are only
// read), strips of later runs as soon as the earlier ones are started, and
// handed over on the calling thread in the order they were queued, so what
// the output module is given does not depend on the number of threads. A
// fixed number of strips is worked or waiting to be taken at a time (the
// window), which bounds the memory the strips take whatever the pages.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ime {

class StripPool {
 public:
  // Work on strip `index` of its run in buffer `slot` (below window()) by
  // worker `worker` (below threads()); false: the strip failed.
  using Work = std::function<bool(size_t index, size_t slot, size_t worker)>;
  // Takes a worked strip on the calling thread; false stops the run.
  using Take = std::function<bool(size_t index, size_t slot)>;

  // With one thread every strip is worked on the calling thread when it
  // is asked for. `perThread` strips of window per thread (at least two).
  explicit StripPool(int threads, size_t perThread = 2);
  ~StripPool();
  StripPool(const StripPool&) = delete;
  StripPool& operator=(const StripPool&) = delete;

  size_t threads() const { return threads_; }
  // Strips worked or waiting to be taken at most: the buffers slots name.
  size_t window() const { return window_; }

  // Queues a run of `count` strips, worked after those queued before.
  void Queue(size_t count, Work work);
  enum class Oldest {
    kNone,     // every queued strip was taken
    kNotYet,   // the oldest is not worked yet (asked not to wait)
    kWorked,   // it is worked: take it, then call Taken
    kFailed,   // its work failed
  };
  // The oldest strip not yet taken, its index in its run and its slot;
  // waits until it is worked when `wait` (always with one thread).
  Oldest Next(bool wait, size_t* index, size_t* slot);
  // The oldest strip is taken: its slot may be worked again.
  void Taken();
  // Starts no more strips, waits for those being worked and forgets every
  // queued one; the pool may be used again after.
  void Halt();

  // Works strips 0 to count - 1 of a run of their own and takes each in
  // order (nothing else queued). The first strip (in order) whose work or
  // take answers false ends the run: the strips after it are not taken,
  // and none is still worked when Run returns. Answers the index of that
  // strip, or `count` when every one was taken.
  size_t Run(size_t count, const Work& work, const Take& take);

 private:
  struct Strips {
    size_t first, count;  // the run's first strip, counted over the pool's life
    Work work;
  };
  void Worker(size_t worker);
  bool Startable() const;

  size_t threads_, window_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;  // workers: a strip may be started
  std::condition_variable done_;  // the caller: a strip is worked
  bool stopping_ = false;
  // Strips counted over the pool's life: queued, started, taken.
  size_t queued_ = 0, next_ = 0, taken_ = 0, busy_ = 0;
  bool halted_ = false;     // start no more
  std::deque<Strips> runs_;  // with strips not yet taken
  std::deque<char> state_;  // per strip from the oldest not taken: 0 waiting, 1 worked, 2 failed
};

}  // namespace ime
