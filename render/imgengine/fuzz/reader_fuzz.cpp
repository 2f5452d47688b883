// Fuzz target: the engine's reader of a job's record stream. Whatever the
// bytes, the reader ends in a bounded number of parts (the job end or a
// failure with its offset inside the stream), and every record of a page or
// recording it answers lies in the bytes it kept for it.
#include <cstdint>

#include "job_reader.h"

namespace {

void CheckRun(const ime::RecordRun& run) {
  const uint8_t* begin = run.bytes.data();
  const uint8_t* end = begin + run.bytes.size();
  for (const metstream::Record& r : run.records)
    if (r.bytes < begin || r.length < metstream::kHeaderSize || r.length > size_t(end - r.bytes)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ime::MemorySource source(data, size);
  ime::JobReader reader(source);
  // Every part but the last takes at least one record of 8 bytes or more.
  for (size_t parts = 0; parts <= size / metstream::kHeaderSize + 1; ++parts) {
    switch (reader.Next()) {
      case ime::JobReader::Part::kJobEnd: return 0;
      case ime::JobReader::Part::kFailed:
        if (reader.error().empty() || reader.errorOffset() > size) __builtin_trap();
        return 0;
      case ime::JobReader::Part::kStopped: __builtin_trap();  // memory never makes it wait
      case ime::JobReader::Part::kPage: CheckRun(reader.page().run); break;
      case ime::JobReader::Part::kRecording: CheckRun(reader.recording().run); break;
      default: break;
    }
  }
  __builtin_trap();  // the reader did not come to an end
}
