// The ring buffer between the engine thread and the driver's pulls.
#include "ring_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace spoolrender {

RingBuffer::RingBuffer()
    : buffer_(static_cast<BYTE*>(std::calloc(kSize, 1))),
      event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      dataEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  InitializeCriticalSection(&lock_);
}

RingBuffer::~RingBuffer() {
  DeleteCriticalSection(&lock_);
  if (event_) CloseHandle(event_);
  if (dataEvent_) CloseHandle(dataEvent_);
  std::free(buffer_);
}

bool RingBuffer::Write(const BYTE* data, DWORD count) {
  EnterCriticalSection(&lock_);
  for (;;) {
    if (aborted_) {
      LeaveCriticalSection(&lock_);
      return false;
    }
    // As much as fits, in two pieces where the ring wraps.
    while (count > 0 && count_ < kSize) {
      if (writePos_ == kSize) writePos_ = 0;
      const DWORD piece = std::min({count, kSize - count_, kSize - writePos_});
      std::memcpy(buffer_ + writePos_, data, piece);
      writePos_ += piece;
      count_ += piece;
      data += piece;
      count -= piece;
      SetEvent(dataEvent_);
    }
    if (count == 0) break;
    writerWaiting_ = 1;
    ResetEvent(event_);
    LeaveCriticalSection(&lock_);
    const DWORD waited = WaitForSingleObject(event_, INFINITE);
    EnterCriticalSection(&lock_);
    writerWaiting_ = 0;
    if (waited != WAIT_OBJECT_0) {
      LeaveCriticalSection(&lock_);
      return false;
    }
  }
  LeaveCriticalSection(&lock_);
  return true;
}

DWORD RingBuffer::Read(BYTE* out, DWORD max) {
  EnterCriticalSection(&lock_);
  DWORD taken = 0;
  while (taken < max && count_ > 0) {
    if (readPos_ == kSize) readPos_ = 0;
    const DWORD piece = std::min({max - taken, count_, kSize - readPos_});
    std::memcpy(out + taken, buffer_ + readPos_, piece);
    readPos_ += piece;
    count_ -= piece;
    taken += piece;
  }
  if (count_ == 0) ResetEvent(dataEvent_);
  if (taken && writerWaiting_) SetEvent(event_);
  LeaveCriticalSection(&lock_);
  return taken;
}

void RingBuffer::Abort() {
  EnterCriticalSection(&lock_);
  aborted_ = 1;
  if (writerWaiting_) SetEvent(event_);
  LeaveCriticalSection(&lock_);
}

DWORD RingBuffer::count() {
  EnterCriticalSection(&lock_);
  const DWORD n = count_;
  LeaveCriticalSection(&lock_);
  return n;
}

}  // namespace spoolrender
