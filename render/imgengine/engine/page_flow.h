// The output module's calls of a job in page order while several sides are
// in flight: the calls (sheet and band begin and end) and the strips of
// each side (its band's rows) are queued as the pages are read, the
// strips drawn on the pool ahead of their turn, and each call made and
// each strip handed over on the engine's thread in the order queued, so
// the module sees what one thread gives it. A bound on the sides queued
// keeps the pages held in memory few; the first failure (in page order)
// ends the flow and nothing queued after it reaches the module.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "strip_pool.h"

namespace ime {

class PageFlow {
 public:
  // A module call; false ends the job (the call logged why).
  using Call = std::function<bool()>;
  // Says why strip `index` (in `slot`) failed.
  using Failure = std::function<void(size_t index, size_t slot)>;

  // At most `sides` sides queued (0: each side is handed over whole
  // before the next is read), holding at most
  // `bytes` of pages between them; `stopped` says whether the job was
  // stopped, asked while waiting for strips.
  PageFlow(StripPool& pool, size_t sides, size_t bytes, std::function<bool()> stopped);
  ~PageFlow();
  PageFlow(const PageFlow&) = delete;
  PageFlow& operator=(const PageFlow&) = delete;

  void Queue(Call call);
  // A side's `count` strips, worked by `work` and handed over by `take`;
  // the side holds `bytes` (its page, a side composed) until handed over.
  void QueueStrips(size_t count, StripPool::Work work, StripPool::Take take, Failure failure, size_t bytes);

  // Makes the calls and hands over the strips whose turn it is: those
  // worked already, and, while more sides than the bound are queued (or
  // every one when `all`), waits for the next. False once a call, a take
  // or a strip failed or the job was stopped: the flow then makes no more.
  bool Pump(bool all);
  // Ends the flow without another call: no strip is worked any more once
  // it returns, and what is queued is dropped.
  void Abandon();
  bool failed() const { return failed_; }

 private:
  struct Step {
    Call call;  // or a side's strips:
    size_t count = 0, taken = 0, bytes = 0;
    StripPool::Take take;
    Failure failure;
  };
  bool Fail();

  StripPool& pool_;
  size_t bound_, maxBytes_;
  std::function<bool()> stopped_;
  std::deque<Step> steps_;
  size_t sides_ = 0, bytes_ = 0;  // strip steps queued, the bytes they hold
  bool failed_ = false;
};

}  // namespace ime
