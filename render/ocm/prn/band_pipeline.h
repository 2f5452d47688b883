// Bands encoded on a pool of threads. A band's planes are handed to the
// pool when the band ends (each plane's encoder codes on a worker); what
// the module writes meanwhile waits behind the band in the output, and the
// bands go out in the order they ended, so the job stream is byte for byte
// the one a serial run writes. With one thread nothing of this runs: each
// band is coded and written when it ends.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "block_list.h"
#include "win/types.h"

namespace ocm {

class OutputStream;

// A band's encoders and the blocks they fill: one set per band in flight.
// The encoders' block callbacks hold the lists' addresses, so a set stays
// where it was made.
struct EncoderSet {
  DWORD encoders[4] = {};
  BlockList lists[4] = {};
  int count = 0;
  DWORD width = 0;

  // Frees the encoders (through `free`) and the blocks.
  void Release(const std::function<void(DWORD)>& free);
};

// What a band's header says, as of the band's end.
struct BandHeader {
  int paperCode, orientation, mediaCode;
  DWORD customWidth, customHeight;
  int planeCount;
  DWORD width, height;
  DWORD dataCount[3];  // colour planes' ink: none folds a colour band to black
};

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  void Run(std::function<void()> task);

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

class BandPipeline {
 public:
  // `encode` ends one encoder (codes its band): 0 when it did.
  using EncodeFn = std::function<int(DWORD encoder)>;
  // Writes a finished band's header and planes.
  using WriteFn = std::function<void(OutputStream&, const BandHeader&, BlockList*)>;

  BandPipeline() = default;
  BandPipeline(const BandPipeline&) = delete;
  ~BandPipeline();

  bool parallel() const { return threads_ > 1; }
  // Settles the number of threads (at the document's start).
  void Configure(int threads);

  // Hands the ended band of `set` to the pool; from now on the output
  // holds what is written until the band is out. Writes bands that are
  // done, and waits for the oldest while as many are in flight as threads.
  void Submit(std::unique_ptr<EncoderSet> set, const BandHeader& header, OutputStream& out, const EncodeFn& encode,
              const WriteFn& write);
  // Every band in flight written, in order; the output no longer holds.
  void Finish(OutputStream& out, const WriteFn& write);
  // A set for the next band: a spare one of at least `count` encoders
  // `width` pixels wide, else null (the caller makes one).
  std::unique_ptr<EncoderSet> Spare(int count, DWORD width);
  // Waits for what is in flight and frees every set, writing nothing.
  void Discard(const std::function<void(DWORD)>& free);

 private:
  struct Band {
    std::unique_ptr<EncoderSet> set;
    BandHeader header;
    std::string after;  // what the module wrote behind the band
    int pending = 0;    // planes still coding
    bool failed = false;
    uint64_t bytes = 0;  // of the planes' rows in the encoders
  };
  bool Done(const Band& band);
  void WriteFront(OutputStream& out, const WriteFn& write, bool wait);

  // The bytes of page the bands in flight hold in their encoders (a
  // colour page at 1200 dpi holds 170 MB): past this bound the oldest is
  // waited for, however many threads there are.
  static constexpr uint64_t kMaxBytesInFlight = 512ull << 20;

  int threads_ = 1;
  uint64_t bytesInFlight_ = 0;
  std::unique_ptr<WorkerPool> pool_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::unique_ptr<Band>> bands_;
  std::vector<std::unique_ptr<EncoderSet>> spare_;
};

}  // namespace ocm
