// The strips of a page side worked on a pool of threads. Each strip is
// drawn and screened on a worker (a strip of its own; the side's objects
// are only read), and handed over on the calling thread in the order of
// the side's rows, so what the output module is given does not depend on
// the number of threads. A fixed number of strips is in flight at a time,
// which bounds the memory a side takes whatever its length.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ime {

class StripPool {
 public:
  // Work on strip `index` in buffer `slot` (below window()) by worker
  // `worker` (below threads()); false stops the run.
  using Work = std::function<bool(size_t index, size_t slot, size_t worker)>;
  // Takes a worked strip on the calling thread; false stops the run.
  using Take = std::function<bool(size_t index, size_t slot)>;

  // With one thread every strip is worked and taken on the calling thread.
  explicit StripPool(int threads);
  ~StripPool();
  StripPool(const StripPool&) = delete;
  StripPool& operator=(const StripPool&) = delete;

  size_t threads() const { return threads_; }
  // Strips in flight at most: the buffers a run's slots name.
  size_t window() const { return threads_ == 1 ? 1 : 2 * threads_; }

  // Works strips 0 to count - 1 and takes each in order. The first strip
  // (in order) whose work or take answers false ends the run: the strips
  // after it are not taken, and none is still worked when Run returns.
  // Answers the index of that strip, or `count` when every one was taken.
  size_t Run(size_t count, const Work& work, const Take& take);

 private:
  void Worker(size_t worker);

  size_t threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;  // workers: a strip may be started
  std::condition_variable done_;  // the caller: a strip is worked
  bool stopping_ = false;
  // The run in progress.
  const Work* work_ = nullptr;
  size_t count_ = 0, next_ = 0, taken_ = 0, busy_ = 0;
  bool halted_ = false;        // a strip failed: start no more
  std::vector<char> state_;    // per strip: 0 waiting, 1 worked, 2 failed
};

}  // namespace ime
