// The module's buffered output: lines and data collect in a 2048-byte
// buffer that goes to the engine's write call (ordinal 10) when it fills.
// The first failed write sets a sticky error; nothing is written after it.
#pragma once

#include <cstddef>
#include <string>

#include "engine_import.h"

namespace ocm {

class OutputStream {
 public:
  static constexpr size_t kBufferSize = 2048;
  static constexpr size_t kLineSize = 512;

  void Attach(DWORD output) { output_ = output; }
  DWORD output() const { return output_; }

  // A formatted text of at most 512 bytes (longer ones are cut).
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Write(const void* data, size_t count);
  void Flush();
  // Unbuffered: whatever is buffered goes first, then the data.
  void WriteDirect(const void* data, size_t count);

  bool failed() const { return failed_ || stopPending_; }
  // Ends the output where the module cannot go on (an encoder or a block
  // could not be had): what is buffered is whole and still goes out, then
  // the sticky error refuses everything after it.
  void Stop();
  size_t buffered() const { return fill_; }

  // While bands are coded elsewhere, what is written is held in `*to`
  // (behind the last band in flight) instead; Stop then refuses what
  // follows and takes effect when the hold ends.
  void Hold(std::string* to) { hold_ = to; }
  bool holding() const { return hold_ != nullptr; }
  // Writes past the hold: a band in flight and what was held behind it.
  void Release(const void* data, size_t count);
  // Writes as before; a Stop made while holding takes effect now.
  void EndHold();

 private:
  void Send(const void* data, size_t count);

  DWORD output_ = 0;
  BYTE buffer_[kBufferSize];
  size_t fill_ = 0;
  bool failed_ = false;
  std::string* hold_ = nullptr;
  bool stopPending_ = false;
};

}  // namespace ocm
