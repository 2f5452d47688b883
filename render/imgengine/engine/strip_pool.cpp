// The pool that works the strips of a job's sides, and the order they are
// taken in.
#include "strip_pool.h"

#include <algorithm>

namespace ime {

// One thread starts no workers and has a window of 1, so every strip uses slot 0. Otherwise 4
// threads with perThread 8 give a window of 32.
StripPool::StripPool(int threads, size_t perThread)
    : threads_(threads < 1 ? 1 : static_cast<size_t>(threads)),
      window_(threads_ == 1 ? 1 : threads_ * std::max<size_t>(perThread, 2)) {
  if (threads_ == 1) return;
  for (size_t w = 0; w < threads_; ++w) workers_.emplace_back([this, w] { Worker(w); });
}

StripPool::~StripPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a worker about to wait cannot miss it. Strips being worked are
    // finished, those not started are dropped.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

// A strip may start while the window has room behind the oldest not yet
// taken.
bool StripPool::Startable() const { return !halted_ && next_ < queued_ && next_ < taken_ + window_; }

void StripPool::Worker(size_t worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || Startable(); });
    if (stopping_) return;
    const size_t strip = next_++;
    const auto run = std::find_if(runs_.begin(), runs_.end(),
                                  [&](const Strips& r) { return strip >= r.first && strip < r.first + r.count; });
    // A run stays queued while it has a strip not taken.
    const Work& work = run->work;
    const size_t index = strip - run->first;
    ++busy_;
    lock.unlock();
    // Worked without the lock. The reference to the run's work stays good because a deque keeps
    // its other elements in place when runs are added or removed at its ends.
    const bool ok = work(index, strip % window_, worker);
    lock.lock();
    // taken_ may have moved on while the strip was worked, so its place in state_ is found only
    // now.
    state_[strip - taken_] = ok ? 1 : 2;
    --busy_;
    done_.notify_all();
  }
}

void StripPool::Queue(size_t count, Work work) {
  if (count == 0) return;
  {
    std::lock_guard lock(mutex_);
    runs_.push_back(Strips{queued_, count, std::move(work)});
    queued_ += count;
    state_.insert(state_.end(), count, 0);
  }
  wake_.notify_all();
}

StripPool::Oldest StripPool::Next(bool wait, size_t* index, size_t* slot) {
  std::unique_lock lock(mutex_);
  if (taken_ == queued_) return Oldest::kNone;
  const Strips& run = runs_.front();
  *index = taken_ - run.first;
  *slot = taken_ % window_;
  if (threads_ == 1) {
    if (state_.front() == 0) {
      // The result is kept in state_, so asking again before Taken does not work the strip twice.
      lock.unlock();
      const bool ok = run.work(*index, 0, 0);
      lock.lock();
      state_.front() = ok ? 1 : 2;
    }
  } else if (wait) {
    done_.wait(lock, [this] { return state_.front() != 0; });
  } else if (state_.front() == 0) {
    return Oldest::kNotYet;
  }
  return state_.front() == 1 ? Oldest::kWorked : Oldest::kFailed;
}

void StripPool::Taken() {
  {
    std::lock_guard lock(mutex_);
    if (taken_ == queued_) return;
    ++taken_;
    state_.pop_front();
    // A run with first 10 and count 3 goes once taken_ reaches 13.
    if (taken_ == runs_.front().first + runs_.front().count) runs_.pop_front();
  }
  wake_.notify_all();
}

void StripPool::Halt() {
  std::unique_lock lock(mutex_);
  halted_ = true;
  // Waiting releases the mutex; halted_ keeps workers from starting strips meanwhile. The counters
  // and state_ may change only once no worker still has a result to store.
  done_.wait(lock, [this] { return busy_ == 0; });
  // Counting goes on from here, so slots stay where they were.
  next_ = taken_ = queued_;
  runs_.clear();
  state_.clear();
  halted_ = false;
}

size_t StripPool::Run(size_t count, const Work& work, const Take& take) {
  Queue(count, work);
  for (size_t i = 0; i < count; ++i) {
    size_t index = 0, slot = 0;
    if (Next(true, &index, &slot) != Oldest::kWorked || !take(index, slot)) {
      Halt();
      return i;
    }
    Taken();
  }
  return count;
}

}  // namespace ime
