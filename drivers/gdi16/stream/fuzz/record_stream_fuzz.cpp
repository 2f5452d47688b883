// Fuzz target: the record-stream reader the dump tool uses on spool jobs
// and metafiles. Whatever the bytes, splitting, checking and describing
// every record reads only the stream, and the records found tile the
// framed bytes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "metstream/reader.h"

namespace {
volatile size_t g_sink;  // keeps the descriptions from being optimised away
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const metstream::Stream stream = metstream::ParseStream(data, size);
  size_t at = 0, described = 0;
  for (const metstream::Record& r : stream.records) {
    if (r.offset != at || r.length < metstream::kHeaderSize || r.offset + r.length > size) __builtin_trap();
    at += r.length;
    described += metstream::DescribeRecord(r).size();
  }
  if (at != stream.framedBytes) __builtin_trap();
  // Page ranges as a spool job might mark them: the record boundaries and a
  // few taken from the input itself.
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  for (size_t i = 0; i + 1 < stream.records.size() && ranges.size() < 8; i += 2)
    ranges.emplace_back(stream.records[i].offset, stream.records[i + 1].offset + stream.records[i + 1].length);
  for (size_t i = 0; i + 16 <= size && ranges.size() < 16; i += 64) {
    uint64_t begin, end;
    __builtin_memcpy(&begin, data + i, 8);
    __builtin_memcpy(&end, data + i + 8, 8);
    ranges.emplace_back(begin, end);
  }
  std::vector<metstream::Problem> problems;
  metstream::CheckPageRanges(stream, ranges, problems);
  g_sink = described + problems.size();
  return 0;
}
