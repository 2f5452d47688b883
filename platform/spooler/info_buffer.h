// Filling a caller's buffer the way the spooler's Get/Enum calls do: an
// array of records at its start, their texts and settings records after
// them. The same fill runs twice, first only counting the bytes, so a
// buffer that is too small is answered with the exact size and left alone.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "win/errors.h"
#include "win/types.h"

namespace mfp::spool {

template <class T>
class InfoWriter {
 public:
  // A null base only counts.
  InfoWriter(BYTE* base, size_t count) : base_(base), used_(count * sizeof(T)) {}

  T& record(size_t index) { return base_ ? reinterpret_cast<T*>(base_)[index] : scratch_; }

  LPSTR Text(const std::string& text) { return static_cast<LPSTR>(Place(text.c_str(), text.size() + 1, 1)); }

  // A block aligned for any record (settings records hold DWORDs).
  void* Block(const void* data, size_t size) { return Place(data, size, alignof(std::max_align_t)); }

  size_t used() const { return used_; }

 private:
  void* Place(const void* data, size_t size, size_t align) {
    used_ = (used_ + align - 1) / align * align;
    size_t at = used_;
    used_ += size;
    if (!base_) return nullptr;
    memcpy(base_ + at, data, size);
    return base_ + at;
  }

  BYTE* base_;
  size_t used_;
  T scratch_{};
};

// Runs `fill(InfoWriter<T>&)` for `count` records into the caller's buffer.
// FALSE with ERROR_INSUFFICIENT_BUFFER (and *pcbNeeded) when it does not fit.
template <class T, class Fill>
BOOL PackInfo(LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded, size_t count, Fill fill) {
  InfoWriter<T> counter(nullptr, count);
  fill(counter);
  const size_t needed = counter.used();
  if (needed > 0xFFFFFFFFu) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (pcbNeeded) *pcbNeeded = static_cast<DWORD>(needed);
  if (needed > cbBuf || (needed > 0 && !buffer)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (count > 0) memset(buffer, 0, count * sizeof(T));
  InfoWriter<T> writer(buffer, count);
  fill(writer);
  return TRUE;
}

}  // namespace mfp::spool
