// Reads the job streams of the output modules back: the printer's PJL and
// raster escapes (ocmprn) and the PJL fax job (ocmfax). The parser checks
// the framing, gathers each plane's JBIG1 image of each band and decodes
// them; every problem is reported with its byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "imodriver/raster.h"

namespace jobstream {

struct Problem {
  size_t offset;
  std::string text;
};

struct Plane {
  int id = -1;               // as marked: 1 yellow, 2 magenta, 3 cyan, 0 black (or the only plane)
  std::vector<uint8_t> bie;  // the plane's blocks joined
  imo::Raster image;         // decoded
  bool decoded = false;
};

// One band of the printer stream: one raster image of the device.
struct Band {
  size_t offset = 0;
  int planeMode = 0;  // 1 or 4
  long width = 0, height = 0;
  long paperCode = -1, orientation = -1, media = -1, customWidth = -1, customHeight = -1;
  std::vector<Plane> planes;
};

struct PrinterJob {
  std::vector<std::string> pjl;  // PJL lines without their line ends
  long copies = -1, resolution = -1;
  std::vector<long> duplexSettings, sourceSettings;  // every value written, in order
  std::vector<Band> bands;
  bool formFeed = false, endOfJob = false;
};

struct FaxPage {
  size_t offset = 0;
  long width = -1, length = -1, resolution = -1;
  std::vector<uint8_t> data;        // the IMAGELEN payloads joined
  std::vector<size_t> blockSizes;   // each IMAGELEN value
  std::vector<imo::Raster> bands;   // decoded, top to bottom
  bool ended = false;
};

struct FaxJob {
  std::vector<std::pair<std::string, std::string>> settings;  // every SET line, in order
  std::vector<std::string> destinations;
  long faxCount = -1;
  std::vector<FaxPage> pages;
  bool endOfJob = false, cancelled = false;
};

enum class Kind { kUnknown, kPrinter, kFax };

// Which module wrote the stream, from its first line.
Kind DetectKind(const uint8_t* data, size_t size);

// Largest image a band may decode to (pixels); larger ones are refused.
constexpr uint64_t kMaxPixels = 1ull << 30;

void ParsePrinterJob(const uint8_t* data, size_t size, PrinterJob& job, std::vector<Problem>& problems,
                     bool decode = true, uint64_t maxPixels = kMaxPixels);
void ParseFaxJob(const uint8_t* data, size_t size, FaxJob& job, std::vector<Problem>& problems, bool decode = true,
                 uint64_t maxPixels = kMaxPixels);

// Decodes one JBIG1 image from the start of `data`; `used` tells how many
// bytes it took. False with the reason in `error`.
bool DecodeBie(const uint8_t* data, size_t size, imo::Raster& image, size_t& used, std::string& error,
               uint64_t maxPixels = kMaxPixels);

// Pictures for people: a band's planes as one RGB image (cyan, magenta,
// yellow and black inks over white), a fax page's bands stacked.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
RgbImage BandPicture(const Band& band);
imo::Raster FaxPagePicture(const FaxPage& page);

bool WritePng(const std::string& path, const RgbImage& image);
bool WritePng(const std::string& path, const imo::Raster& raster);
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace jobstream
