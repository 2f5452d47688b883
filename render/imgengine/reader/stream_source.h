// Where the engine reads a job's record stream from: the metafile while the
// driver still writes it (render/spool), a finished spool file (the print
// processor), or bytes in memory (tests, the fuzz target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ime {

class StreamSource {
 public:
  virtual ~StreamSource() = default;

  enum class Read {
    kDone,       // all bytes read
    kNotYet,     // not written yet: ask again after WaitForMore
    kBeyondEnd,  // past the stream's end, which is known
    kFailed,     // the file cannot be read
  };
  // Reads `size` bytes at `offset`, all or nothing.
  virtual Read ReadAt(uint64_t offset, void* out, size_t size) = 0;

  // Waits until more of the stream may be there; false when the job is
  // stopped meanwhile (or more will never come).
  virtual bool WaitForMore() = 0;
};

// A whole stream in memory.
class MemorySource : public StreamSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  Read ReadAt(uint64_t offset, void* out, size_t size) override;
  bool WaitForMore() override { return false; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace ime
