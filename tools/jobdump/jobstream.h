// Reads the job streams of the output modules back: the printer's PJL and
// raster escapes (ocmprn) and the PJL fax job (ocmfax). The parser checks
// the framing, gathers each plane's JBIG1 image of each band and decodes
// them; every problem is reported with its byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The largest image a plane or a fax band may decode to, either way round:
// the largest paper of the models (330 x 483 mm) at their highest
// resolution (1200 dpi), rounded up to whole 32-pixel words. A fax page's
// bands together are held to the same size.
constexpr uint32_t kMaxImageShortSide = 15616;
constexpr uint32_t kMaxImageLongSide = 22848;
// Decoded bitmaps one job may hold at once (four planes of the largest
// image take 170 MiB).
constexpr uint64_t kJobBudgetBytes = 1ull << 30;

struct Limits {
  uint32_t shortSide = kMaxImageShortSide;
  uint32_t longSide = kMaxImageLongSide;
  uint64_t jobBytes = kJobBudgetBytes;
};

// Bytes of the decoded bitmap of an image of that size (imo::Raster rows).
uint64_t DecodedBytes(uint64_t width, uint64_t height);

struct ParseOptions {
  bool decode = true;
  Limits limits;
  // When set, each band (fax page) is handed over as soon as it is
  // complete; afterwards its image data and decoded images are dropped
  // (settings and sizes stay), so the job holds one at a time.
  std::function<void(size_t index, const Band& band)> onBand;
  std::function<void(size_t index, const FaxPage& page)> onPage;
};

// Images that do not fit the limits, or the job's budget, are not decoded:
// each is a problem, as is one the memory does not suffice for.
void ParsePrinterJob(const uint8_t* data, size_t size, PrinterJob& job, std::vector<Problem>& problems,
                     const ParseOptions& options = {});
void ParseFaxJob(const uint8_t* data, size_t size, FaxJob& job, std::vector<Problem>& problems,
                 const ParseOptions& options = {});

// Decodes one JBIG1 image from the start of `data`; `used` tells how many
// bytes it took. False with the reason in `error`, also for an image
// larger than the limits' sides.
bool DecodeBie(const uint8_t* data, size_t size, imo::Raster& image, size_t& used, std::string& error,
               const Limits& limits = {});
// The same within the job's budget: `held` counts the decoded bytes the
// job holds, and an image that would take it past `limits.jobBytes` is
// refused before it is decoded.
bool DecodeBieWithin(const uint8_t* data, size_t size, imo::Raster& image, size_t& used, std::string& error,
                     const Limits& limits, uint64_t& held);

// Pictures for people: a band's planes as one RGB image (cyan, magenta,
// yellow and black inks over white), a fax page's bands stacked.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
RgbImage BandPicture(const Band& band);
imo::Raster FaxPagePicture(const FaxPage& page);

// The size of a band's picture and one of its rows (3 bytes a pixel), so
// that the files below are written row by row, never held whole.
void BandPictureSize(const Band& band, int& width, int& height);
void BandPictureRow(const Band& band, int width, int y, uint8_t* rgb);

bool WritePng(const std::string& path, const RgbImage& image);
bool WritePng(const std::string& path, const imo::Raster& raster);
bool WriteBandPng(const std::string& path, const Band& band);
bool WriteFaxPagePng(const std::string& path, const FaxPage& page);
// PBM (P4) files of a band's one plane and of a fax page.
bool WritePlanePbm(const std::string& path, const imo::Raster& plane);
bool WriteFaxPagePbm(const std::string& path, const FaxPage& page);
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace jobstream
