// libFuzzer target: the job-stream parser on any bytes, with decoding of
// images up to a small size.
#include <cstddef>
#include <cstdint>

#include "jobstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<jobstream::Problem> problems;
  jobstream::ParseOptions options;
  options.limits.shortSide = options.limits.longSide = 2048;  // images of up to 2048 x 2048 pixels
  options.limits.jobBytes = 8u << 20;
  jobstream::PrinterJob printer;
  jobstream::ParsePrinterJob(data, size, printer, problems, options);
  jobstream::FaxJob fax;
  jobstream::ParseFaxJob(data, size, fax, problems, options);
  return 0;
}
