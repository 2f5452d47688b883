/*
 * Collects small writes into blocks for the engine and keeps their order. Printf and Write fill
 * the buffer, and Flush and Send pass it on. During a hold, Write appends to the caller's string
 * instead, and Release gets past that.
 */
#include "output_stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ocm {

void OutputStream::Send(const void* data, size_t count) {
  if (failed_ || count == 0) return;
  const EngWriteFn write = TheEngine().Write;
  // A count beyond a DWORD is refused here, as the cast would cut it.
  if (!write || count > 0xFFFFFFFFu || write(output_, data, static_cast<DWORD>(count)) != 0) failed_ = true;
}

void OutputStream::Printf(const char* format, ...) {
  char line[kLineSize];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n > 0) Write(line, n < static_cast<int>(sizeof line) ? static_cast<size_t>(n) : sizeof line - 1);
}

void OutputStream::Write(const void* data, size_t count) {
  if (failed_) return;
  if (hold_) {
    if (!stopPending_) hold_->append(static_cast<const char*>(data), count);
    return;
  }
  const BYTE* p = static_cast<const BYTE*>(data);
  const size_t room = kBufferSize - fill_;
  if (count <= room) {
    std::memcpy(buffer_ + fill_, p, count);
    fill_ += count;
    return;
  }
  if (fill_ == 0) {  // a big piece that finds the buffer empty goes out as it is
    Send(p, count);
    return;
  }
  // With 2000 bytes buffered, a write of 100 puts 48 here, sends the full 2048 and keeps the other
  // 52 for later.
  std::memcpy(buffer_ + fill_, p, room);
  fill_ = kBufferSize;
  Flush();
  p += room;
  count -= room;
  if (count > kBufferSize) {
    Send(p, count);
  } else if (!failed_) {
    std::memcpy(buffer_, p, count);
    fill_ = count;
  }
}

void OutputStream::Flush() {
  if (hold_) return;  // what is buffered goes out before the held bands
  const size_t count = fill_;
  // Emptied before sending, so a refused block is dropped and not tried again.
  fill_ = 0;
  Send(buffer_, count);
}

void OutputStream::Stop() {
  if (hold_) {
    stopPending_ = true;
    return;
  }
  Flush();
  failed_ = true;
}

void OutputStream::WriteDirect(const void* data, size_t count) {
  if (hold_) {
    Write(data, count);
    return;
  }
  Flush();
  Send(data, count);
}

void OutputStream::Release(const void* data, size_t count) {
  std::string* held = hold_;
  hold_ = nullptr;
  // A pending Stop does not block this write, so bands coded before the Stop still go out.
  Write(data, count);
  hold_ = held;
}

// The held string is not written here; the caller has to pass it to Release first.
void OutputStream::EndHold() {
  hold_ = nullptr;
  if (stopPending_) {
    stopPending_ = false;
    Stop();
  }
}

}  // namespace ocm
