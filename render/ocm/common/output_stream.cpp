#include "output_stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ocm {

void OutputStream::Send(const void* data, size_t count) {
  if (failed_ || count == 0) return;
  const EngWriteFn write = TheEngine().Write;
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
  const size_t count = fill_;
  fill_ = 0;
  Send(buffer_, count);
}

void OutputStream::Stop() {
  Flush();
  failed_ = true;
}

void OutputStream::WriteDirect(const void* data, size_t count) {
  Flush();
  Send(data, count);
}

}  // namespace ocm
