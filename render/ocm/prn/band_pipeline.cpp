// The pool that codes bands, and the order their bytes go out in.
#include "band_pipeline.h"

#include "output_stream.h"

namespace ocm {

// Handles are zeroed as they are freed, so a second call frees nothing twice. With count back at
// 0, Spare no longer hands the set out for a band that has planes.
void EncoderSet::Release(const std::function<void(DWORD)>& free) {
  for (DWORD& encoder : encoders) {
    if (encoder) free(encoder);
    encoder = 0;
  }
  for (BlockList& list : lists) list.Free();
  count = 0;
  width = 0;
}

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i)
    threads_.emplace_back([this] {
      for (;;) {
        std::function<void()> task;
        {
          std::unique_lock lock(mutex_);
          wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
          // The wait ends on a task or on stopping, so an empty queue here means stopping. Tasks
          // queued before the destructor ran are therefore still done before the worker ends.
          if (tasks_.empty()) return;
          task = std::move(tasks_.front());
          tasks_.pop_front();
        }
        task();
      }
    });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Run(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

// Members are destroyed in reverse order of declaration, so without this reset the bands, the
// condition and the mutex would go before the pool whose tasks still use them.
BandPipeline::~BandPipeline() {
  // The pool's threads end once the tasks they hold are done.
  pool_.reset();
}

void BandPipeline::Configure(int threads) {
  threads_ = threads < 1 ? 1 : threads;
  if (parallel() && !pool_) pool_ = std::make_unique<WorkerPool>(threads_);
}

bool BandPipeline::Done(const Band& band) {
  std::lock_guard lock(mutex_);
  return band.pending == 0;
}

// Needs the pool, so Configure must have settled on more than one thread. The queue of bands is
// touched by the calling thread alone; the mutex guards what the workers change, a band's pending
// and failed.
void BandPipeline::Submit(std::unique_ptr<EncoderSet> set, const BandHeader& header, OutputStream& out,
                          const EncodeFn& encode, const WriteFn& write) {
  auto band = std::make_unique<Band>();
  band->set = std::move(set);
  band->header = header;
  band->pending = header.planeCount;
  // One bit per pixel, with rows rounded up to whole bytes: 4961 pixels take 621 bytes, so 7016
  // rows of 4 planes count as 17427744. The cast keeps the product in 64 bits.
  band->bytes = static_cast<uint64_t>((header.width + 7) / 8) * header.height * header.planeCount;
  bytesInFlight_ += band->bytes;
  // The tasks keep this pointer. The Band is on the heap, so it stays put while the deque grows
  // and shrinks.
  Band* b = band.get();
  bands_.push_back(std::move(band));
  for (int p = 0; p < header.planeCount; ++p) {
    const DWORD encoder = b->set->encoders[p];
    pool_->Run([this, b, encoder, encode] {
      const bool ok = encode(encoder) == 0;
      std::lock_guard lock(mutex_);
      if (!ok) b->failed = true;
      if (--b->pending == 0) done_.notify_all();
    });
  }
  out.Hold(&b->after);
  // The bands already coded go out; the oldest is waited for while the
  // pool has as many as it has threads, or holds too much of the page.
  while (!bands_.empty() && (bands_.size() > static_cast<size_t>(threads_) ||
                             (bands_.size() > 1 && bytesInFlight_ > kMaxBytesInFlight) || Done(*bands_.front())))
    WriteFront(out, write, true);
}

// Removes at least the front band on every call, written or, after a failure, dropped together
// with all bands behind it; the loops in Submit and Finish rely on that to end.
void BandPipeline::WriteFront(OutputStream& out, const WriteFn& write, bool wait) {
  Band& band = *bands_.front();
  if (wait) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return band.pending == 0; });
  }
  if (band.failed) {
    // A band cut short is not sent, nor anything after it: the output
    // ends where the serial run's would.
    while (!bands_.empty()) {
      Band& dropped = *bands_.back();
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return dropped.pending == 0; });
      lock.unlock();
      for (BlockList& list : dropped.set->lists) list.Free();
      spare_.push_back(std::move(dropped.set));
      bytesInFlight_ -= dropped.bytes;
      bands_.pop_back();
    }
    out.EndHold();
    out.Stop();
    return;
  }
  // The band's bytes are formatted apart, then go out past the hold.
  std::string bytes;
  OutputStream scratch;
  scratch.Hold(&bytes);
  write(scratch, band.header, band.set->lists);
  out.Release(bytes.data(), bytes.size());
  out.Release(band.after.data(), band.after.size());
  for (BlockList& list : band.set->lists) list.Free();
  spare_.push_back(std::move(band.set));
  bytesInFlight_ -= band.bytes;
  bands_.pop_front();
  // What the module writes next belongs behind the newest band, hence the hold on the back of the
  // queue and not on the new front.
  if (bands_.empty()) out.EndHold();
  else out.Hold(&bands_.back()->after);
}

void BandPipeline::Finish(OutputStream& out, const WriteFn& write) {
  while (!bands_.empty()) WriteFront(out, write, true);
  if (out.holding()) out.EndHold();
}

std::unique_ptr<EncoderSet> BandPipeline::Spare(int count, DWORD width) {
  for (size_t i = 0; i < spare_.size(); ++i)
    if (spare_[i]->count >= count && spare_[i]->width >= width) {
      std::unique_ptr<EncoderSet> set = std::move(spare_[i]);
      spare_.erase(spare_.begin() + static_cast<long>(i));
      return set;
    }
  return nullptr;
}

void BandPipeline::Discard(const std::function<void(DWORD)>& free) {
  for (auto& band : bands_) {
    // A worker may still be coding with these encoders, so each band is waited for before its
    // handles are freed.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return band->pending == 0; });
    lock.unlock();
    band->set->Release(free);
  }
  bands_.clear();
  bytesInFlight_ = 0;
  for (auto& set : spare_) set->Release(free);
  spare_.clear();
}

}  // namespace ocm
