// The TIFF file of a file transfer, written through libtiff. The library's
// messages go to the source's trace, never to the application's standard
// error, and a failed write fails the transfer.
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "application_file.h"
#include "dib_layout.h"
#include "image_writers.h"
#include "progress.h"
#include "source_strings.h"
#include "source_trace.h"

namespace {

int TraceTiffMessage(TIFF*, void* failed, const char* module, const char* format, va_list args) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  SourceTrace("libtiff %s: %s", module ? module : "", text);
  if (failed) *static_cast<bool*>(failed) = true;
  return 1;  // handled: nothing reaches the library's own handlers
}

// The options every TIFF of the source is opened with.
class TiffOptions {
 public:
  explicit TiffOptions(bool* failed) : options_(TIFFOpenOptionsAlloc()) {
    if (!options_) return;
    TIFFOpenOptionsSetErrorHandlerExtR(options_, TraceTiffMessage, failed);
    TIFFOpenOptionsSetWarningHandlerExtR(options_, TraceTiffMessage, nullptr);
  }
  ~TiffOptions() {
    if (options_) TIFFOpenOptionsFree(options_);
  }
  TIFFOpenOptions* get() const { return options_; }

 private:
  TIFFOpenOptions* options_;
};

bool SetFields(TIFF* tif, const ScanGeometry& g) {
  const int samples = g.kind == kKindColor ? 3 : 1;
  const int photometric = g.bits == 24 || g.bits == 48 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  return TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(g.width)) &&
         TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(g.lines)) &&
         TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(g.bits / samples)) &&
         TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(samples)) &&
         TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, "") &&
         TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
         TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
         TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(photometric)) &&
         TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
         TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(g.xResolution)) &&
         TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(g.yResolution)) &&
         TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
         TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
}

}  // namespace

ScanResult WriteTiffFile(const std::string& path) {
  const ScanGeometry& g = Geometry();
  ApplicationFile file;
  if (!file.Create(path)) return ScanResult::kDiskError;
  bool failed = false;
  TiffOptions options(&failed);
  const int fd = file.Release();
  TIFF* tif = options.get() ? TIFFFdOpenExt(fd, path.c_str(), "w", options.get()) : nullptr;
  if (!tif) {
    close(fd);
    file.Remove();
    return ScanResult::kDiskError;
  }
  ScanResult r = SetFields(tif, g) ? ScanResult::kDone : ScanResult::kDiskError;
  // A B/W line of the image file is padded to 4 bytes, longer than the
  // scanline libtiff takes: the buffer holds both.
  const tmsize_t scanline = TIFFScanlineSize(tif);
  const size_t size = std::max<size_t>(g.bytesPerLine, scanline > 0 ? static_cast<size_t>(scanline) : 0);
  auto* row = static_cast<BYTE*>(_TIFFmalloc(static_cast<tmsize_t>(size ? size : 1)));
  if (!row) r = ScanResult::kNoMemory;

  OpenProgress(kStrProgressText, true, std::string());
  if (r == ScanResult::kDone && UpdateProgress(100, 0)) r = ScanResult::kCancelled;
  for (DWORD line = 0; r == ScanResult::kDone && line < g.lines; ++line) {
    if (!ReadImageLine(Session().imageFile, row, g.bytesPerLine) || TIFFWriteScanline(tif, row, line, 0) < 0) {
      r = ScanResult::kDiskError;
      break;
    }
    if (UpdateProgress(g.lines, line + 1) && line + 1 < g.lines) r = ScanResult::kCancelled;
  }
  if (r == ScanResult::kDone && (TIFFFlush(tif) != 1 || failed)) r = ScanResult::kDiskError;
  CloseProgress();
  if (row) _TIFFfree(row);
  TIFFClose(tif);
  if (r != ScanResult::kDone) unlink(path.c_str());
  return r;
}
