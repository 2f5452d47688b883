// Fuzz target: jobdump's pictures with the tool's own limits. The stream
// is parsed as the tool parses it, each page handed over as it completes,
// and its pictures made row by row: whatever the stream, no row reads
// outside the decoded planes and bands, and the decoded bitmaps the job
// holds stay within its budget.
#include <cstdint>
#include <vector>

#include "jobstream.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Pictures of pages larger than this are made for a part of their rows,
// to keep runs short; the parts read are those a whole picture reads.
constexpr int kRowsChecked = 64;

void Band(const jobstream::Band& band) {
  int width = 0, height = 0;
  jobstream::BandPictureSize(band, width, height);
  Check(static_cast<uint32_t>(width) <= jobstream::kMaxImageLongSide &&
        static_cast<uint32_t>(height) <= jobstream::kMaxImageLongSide);
  uint64_t held = 0;
  for (const jobstream::Plane& plane : band.planes) held += plane.image.bits.size();
  Check(held <= jobstream::kJobBudgetBytes);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height && y < kRowsChecked; ++y) jobstream::BandPictureRow(band, width, y, row.data());
  if (height > kRowsChecked) jobstream::BandPictureRow(band, width, height - 1, row.data());
  if (static_cast<uint64_t>(width) * height <= (1u << 16)) jobstream::WriteBandPng("/dev/null", band);
}

void Page(const jobstream::FaxPage& page) {
  uint64_t pixels = 0;
  for (const imo::Raster& band : page.bands) pixels += static_cast<uint64_t>(band.width) * band.height;
  Check(pixels <= static_cast<uint64_t>(jobstream::kMaxImageShortSide) * jobstream::kMaxImageLongSide);
  if (pixels <= (1u << 18)) {
    jobstream::WriteFaxPagePng("/dev/null", page);
    jobstream::WriteFaxPagePbm("/dev/null", page);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<jobstream::Problem> problems;
  jobstream::ParseOptions options;
  options.onBand = [](size_t, const jobstream::Band& band) { Band(band); };
  options.onPage = [](size_t, const jobstream::FaxPage& page) { Page(page); };
  switch (jobstream::DetectKind(data, size)) {
    case jobstream::Kind::kPrinter: {
      jobstream::PrinterJob job;
      jobstream::ParsePrinterJob(data, size, job, problems, options);
      break;
    }
    case jobstream::Kind::kFax: {
      jobstream::FaxJob job;
      jobstream::ParseFaxJob(data, size, job, problems, options);
      break;
    }
    default:
      break;
  }
  return 0;
}
