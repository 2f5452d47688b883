// The pool that works a side's strips, and the order they are taken in.
#include "strip_pool.h"

namespace ime {

StripPool::StripPool(int threads) : threads_(threads < 1 ? 1 : static_cast<size_t>(threads)) {
  if (threads_ == 1) return;
  for (size_t w = 0; w < threads_; ++w) workers_.emplace_back([this, w] { Worker(w); });
}

StripPool::~StripPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void StripPool::Worker(size_t worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A strip may start while the window has room behind the oldest not
    // yet taken.
    wake_.wait(lock, [this] { return stopping_ || (work_ && !halted_ && next_ < count_ && next_ < taken_ + window()); });
    if (stopping_) return;
    const size_t index = next_++;
    ++busy_;
    const Work& work = *work_;
    lock.unlock();
    const bool ok = work(index, index % window(), worker);
    lock.lock();
    state_[index] = ok ? 1 : 2;
    if (!ok) halted_ = true;
    --busy_;
    done_.notify_all();
  }
}

size_t StripPool::Run(size_t count, const Work& work, const Take& take) {
  if (threads_ == 1) {
    for (size_t i = 0; i < count; ++i)
      if (!work(i, 0, 0) || !take(i, 0)) return i;
    return count;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = taken_ = busy_ = 0;
    halted_ = false;
    state_.assign(count, 0);
  }
  wake_.notify_all();
  size_t stopped = count;
  for (size_t i = 0; i < count; ++i) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return state_[i] != 0; });
    if (state_[i] == 2) {
      stopped = i;
      break;
    }
    lock.unlock();
    const bool ok = take(i, i % window());
    lock.lock();
    if (!ok) {
      halted_ = true;
      stopped = i;
      break;
    }
    ++taken_;
    wake_.notify_all();
  }
  // No strip is worked past the run's end.
  std::unique_lock lock(mutex_);
  halted_ = true;
  done_.wait(lock, [this] { return busy_ == 0; });
  work_ = nullptr;
  return stopped;
}

}  // namespace ime
