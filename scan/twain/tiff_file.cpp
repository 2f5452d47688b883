// The TIFF file of a file transfer, written through libtiff. The library's
// messages go to the source's trace, never to the application's standard
// error, and a failed write fails the transfer.
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "application_file.h"
#include "dib_layout.h"
#include "image_stream.h"
#include "image_writers.h"
#include "source_trace.h"
#include "tiff_output.h"

namespace {

// The image lines are read this much at a time, into one of a few blocks
// the file's writer thread takes from (a block is filled while the ones
// before it are written).
constexpr size_t kTiffBlockBytes = 1 << 21;
constexpr unsigned kTiffBlocks = 3;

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

// The image's bytes as the strips hold them (libtiff's scanlines).
unsigned long long StripBytes(const ScanGeometry& g) {
  const unsigned long long line = g.bits == 1 ? (g.width + 7) / 8 : static_cast<unsigned long long>(g.width) * g.bits / 8;
  return line * g.lines;
}

}  // namespace

ScanResult WriteTiffFile(const std::string& path) {
  const ScanGeometry& g = Geometry();
  ApplicationFile file;
  if (!file.Create(path)) return ScanResult::kDiskError;
  // Room for the header and the strips. Without it (a disk too full for
  // them, a file system that cannot) the writes find out themselves.
  file.Reserve(8 + StripBytes(g));
  bool failed = false;
  TiffOptions options(&failed);
  TiffOutput output(file.Release());
  TIFF* tif = options.get() ? output.Open(path.c_str(), options.get()) : nullptr;
  if (!tif) {
    output.Close();
    unlink(path.c_str());
    return ScanResult::kDiskError;
  }
  ScanResult r = SetFields(tif, g) ? ScanResult::kDone : ScanResult::kDiskError;
  // The image lines are read in blocks of whole strips, each strip handed
  // to libtiff at once (uncompressed, it goes to the file as it stands). A
  // B/W image line is padded to 4 bytes, longer than the scanline
  // libtiff takes: the lines are moved together first.
  const tmsize_t scanline = TIFFScanlineSize(tif);
  uint32_t rowsPerStrip = 0;
  if (scanline <= 0 || static_cast<size_t>(scanline) > g.bytesPerLine ||
      TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) != 1 || rowsPerStrip == 0) {
    r = ScanResult::kDiskError;
  }
  const size_t lineBytes = g.bytesPerLine;
  const size_t stripLines = std::clamp<size_t>(rowsPerStrip, 1, std::max<DWORD>(g.lines, 1));
  const size_t blockLines =
      std::max<size_t>(1, kTiffBlockBytes / std::max<size_t>(lineBytes, 1) / stripLines) * stripLines;
  if (r == ScanResult::kDone) output.MakeBlocks(blockLines * lineBytes, kTiffBlocks);

  for (DWORD line = 0; r == ScanResult::kDone && line < g.lines;) {
    const DWORD n = static_cast<DWORD>(std::min<size_t>(blockLines, g.lines - line));
    BYTE* block = output.Lend();
    r = block ? ReadImageLines(block, n) : ScanResult::kDiskError;
    if (r != ScanResult::kDone) break;
    if (static_cast<size_t>(scanline) < lineBytes)
      for (DWORD i = 1; i < n; ++i) std::memmove(block + i * scanline, block + i * lineBytes, scanline);
    for (DWORD k = 0; k < n; k += static_cast<DWORD>(stripLines)) {
      const DWORD rows = static_cast<DWORD>(std::min<size_t>(stripLines, n - k));
      if (TIFFWriteRawStrip(tif, (line + k) / rowsPerStrip, block + k * scanline, rows * scanline) < 0) {
        r = ScanResult::kDiskError;
        break;
      }
    }
    output.HandOver();
    line += n;
  }
  if (r == ScanResult::kDone && (TIFFFlush(tif) != 1 || failed)) r = ScanResult::kDiskError;
  if (r == ScanResult::kDone) r = FinishTransferProgress();
  TIFFClose(tif);
  // Closing the file waits for the writer's last writes.
  if (!output.Close() && r == ScanResult::kDone) r = ScanResult::kDiskError;
  if (r != ScanResult::kDone) unlink(path.c_str());
  return r;
}
