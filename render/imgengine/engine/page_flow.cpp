// The module's calls and the sides' strips in page order.
#include "page_flow.h"

namespace ime {

PageFlow::PageFlow(StripPool& pool, size_t sides, size_t bytes, std::function<bool()> stopped)
    : pool_(pool), bound_(sides), maxBytes_(bytes), stopped_(std::move(stopped)) {}

PageFlow::~PageFlow() { Abandon(); }

void PageFlow::Queue(Call call) {
  Step step;
  step.call = std::move(call);
  steps_.push_back(std::move(step));
}

void PageFlow::QueueStrips(size_t count, StripPool::Work work, StripPool::Take take, Failure failure,
                           size_t bytes) {
  Step step;
  step.count = count;
  step.bytes = bytes;
  step.take = std::move(take);
  step.failure = std::move(failure);
  steps_.push_back(std::move(step));
  ++sides_;
  bytes_ += bytes;
  pool_.Queue(count, std::move(work));
}

bool PageFlow::Fail() {
  failed_ = true;
  Abandon();
  return false;
}

void PageFlow::Abandon() {
  pool_.Halt();
  steps_.clear();
  sides_ = bytes_ = 0;
}

bool PageFlow::Pump(bool all) {
  if (failed_) return false;
  while (!steps_.empty()) {
    Step& step = steps_.front();
    if (step.call) {
      const Call call = std::move(step.call);
      steps_.pop_front();
      if (!call()) return Fail();
      continue;
    }
    const bool wait = all || sides_ > bound_ || bytes_ > maxBytes_;
    // A job stopped while its pages are drawn ends at the next side.
    if (wait && step.taken == 0 && stopped_ && stopped_()) return Fail();
    while (step.taken < step.count) {
      size_t index = 0, slot = 0;
      switch (pool_.Next(wait, &index, &slot)) {
        case StripPool::Oldest::kNotYet: return true;
        case StripPool::Oldest::kFailed: step.failure(index, slot); return Fail();
        case StripPool::Oldest::kNone: return Fail();  // the pool lost the side's strips
        case StripPool::Oldest::kWorked:
          if (!step.take(index, slot)) return Fail();
          pool_.Taken();
          ++step.taken;
          break;
      }
    }
    bytes_ -= step.bytes;
    steps_.pop_front();
    --sides_;
  }
  return true;
}

}  // namespace ime
