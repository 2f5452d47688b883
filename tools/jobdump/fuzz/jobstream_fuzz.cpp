// libFuzzer target: the job-stream parser on any bytes, with decoding of
// images up to a small size.
#include <cstddef>
#include <cstdint>

#include "jobstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<jobstream::Problem> problems;
  constexpr uint64_t kMaxPixels = 1u << 22;
  jobstream::PrinterJob printer;
  jobstream::ParsePrinterJob(data, size, printer, problems, true, kMaxPixels);
  jobstream::FaxJob fax;
  jobstream::ParseFaxJob(data, size, fax, problems, true, kMaxPixels);
  return 0;
}
