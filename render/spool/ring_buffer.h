// The 128 KB ring through which the engine's output reaches the driver:
// the engine thread writes (and waits while the ring is full), the main
// thread reads what the driver pulls. Once aborted, every write answers 0
// at once and a waiting writer is released. The data event is set while the
// ring holds bytes, so a reader can wait for them instead of looking again.
#pragma once

#include "win/thread.h"
#include "win/types.h"

namespace spoolrender {

class RingBuffer {
 public:
  static constexpr DWORD kSize = 131072;

  RingBuffer();
  ~RingBuffer();
  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;
  // Whether the buffer and its event could be made.
  bool ready() const { return buffer_ && event_ && dataEvent_; }
  // Manual reset; set while the ring holds bytes, reset once it is empty.
  HANDLE dataEvent() const { return dataEvent_; }

  // All `count` bytes, waiting for room as long as it takes; false when the
  // ring was aborted (before or while waiting) or a wait failed.
  bool Write(const BYTE* data, DWORD count);
  // Up to `max` bytes; the number taken.
  DWORD Read(BYTE* out, DWORD max);
  void Abort();
  DWORD count();

 private:
  DWORD aborted_ = 0;
  DWORD writerWaiting_ = 0;
  DWORD readPos_ = 0;
  DWORD writePos_ = 0;
  DWORD count_ = 0;
  BYTE* buffer_ = nullptr;
  HANDLE event_ = nullptr;
  HANDLE dataEvent_ = nullptr;
  CRITICAL_SECTION lock_;
};

}  // namespace spoolrender
