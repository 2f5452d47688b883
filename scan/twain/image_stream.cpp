// The processed image of a final scan, read band by band.
#include "image_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "processed_lines.h"
#include "progress.h"
#include "raw_scan.h"
#include "scan_processing.h"
#include "parallel_parts.h"
#include "source_strings.h"

namespace {

// Lines are processed in bands of about this many bytes, which stay in the
// processor's cache from the turn to the packing. A turned band takes a
// whole multiple of kTurnBand pixels of every raw line, so that each of
// the raw file's cache lines is read once.
constexpr DWORD kBandBytes = 1 << 19;
constexpr DWORD kTurnBand = 64;

struct Stream {
  std::unique_ptr<ImageRotation> rotation;
  std::unique_ptr<ProcessedLines> lines;
  std::unique_ptr<PartThreads> threads;  // the processing's, while it runs
  DWORD delivered = 0;  // image lines read so far
  bool progressShown = false;
};

Stream& Current() {
  static Stream stream;
  return stream;
}

// Whether the processed lines are image lines as they stand (no packing).
bool LinesAsTheyStand() {
  const ScanGeometry& g = Geometry();
  return g.bits != 1 && g.lineOffset == 0 && g.rawLineBytes == g.bytesPerLine;
}

}  // namespace

ScanResult OpenImageStream() {
  CloseImageStream();
  Stream& s = Current();
  const DWORD imagePixels = Geometry().width;
  ScanResult r = ReadRawImage(kScanFinal, s.rotation);
  if (r == ScanResult::kDone) {
    s.threads = std::make_unique<PartThreads>();
    s.lines = std::make_unique<ProcessedLines>();
    // Lines as they stand are filtered on their way out.
    r = s.lines->Start(kScanFinal, s.rotation.get(), imagePixels, LinesAsTheyStand());
  }
  if (r != ScanResult::kDone) CloseImageStream();
  return r;
}

ScanResult ReadImageLines(BYTE* out, DWORD count) {
  Stream& s = Current();
  const ScanGeometry& g = Geometry();
  if (!s.lines || count > g.lines - s.delivered) return ScanResult::kDeviceError;
  if (!s.progressShown) {
    s.progressShown = true;
    OpenProgress(kStrProgressText, true, ProcessingCaption());
    if (UpdateProgress(100, 0)) return ScanResult::kCancelled;
  }
  const bool asTheyStand = LinesAsTheyStand();
  DWORD band = std::max<DWORD>(2, kBandBytes / std::max<DWORD>(g.rawLineBytes, 1));
  if (s.rotation) band = (band + kTurnBand - 1) / kTurnBand * kTurnBand;
  // A round of a band for each part the processing is split into.
  band *= MaxParts();
  for (DWORD done = 0; done < count;) {
    if (s.lines->Ready() == 0) {
      const ScanResult r = s.lines->Fill(band);
      if (r != ScanResult::kDone) return r;
      // Fewer lines than the image has.
      if (s.lines->Ready() == 0) return ScanResult::kDeviceError;
    }
    const DWORD n = std::min(s.lines->Ready(), count - done);
    BYTE* to = out + static_cast<size_t>(done) * g.bytesPerLine;
    const unsigned parts = PartsFor(static_cast<size_t>(n) * g.bytesPerLine);
    if (asTheyStand) {
      s.lines->ProcessInto(to, n, parts);
    } else {
      RunParts(parts, [&](unsigned k) {
        const DWORD first = PartStart(n, parts, k), end = PartStart(n, parts, k + 1);
        for (DWORD i = first; i < end; ++i)
          PackLine(s.lines->Line(i), g.rawLineBytes, g.bits, g.lineOffset,
                   to + static_cast<size_t>(i) * g.bytesPerLine, g.bytesPerLine);
      });
      s.lines->Consume(n);
    }
    done += n;
    s.delivered += n;
    if (UpdateProgress(g.lines, s.delivered)) return ScanResult::kCancelled;
  }
  if (s.delivered == g.lines) {
    // The last line: the processing is over, and the raw file with it.
    CloseProgress();
    s.progressShown = false;
    s.lines.reset();
    s.rotation.reset();
    s.threads.reset();
    DeleteRawScan();
  }
  return ScanResult::kDone;
}

ScanResult FinishTransferProgress() {
  OpenProgress(kStrProgressText, true, std::string());
  const bool cancelled = UpdateProgress(100, 0);
  if (!cancelled) UpdateProgress(100, 100);
  CloseProgress();
  return cancelled ? ScanResult::kCancelled : ScanResult::kDone;
}

void CloseImageStream() {
  Stream& s = Current();
  if (s.progressShown) CloseProgress();
  s = Stream();
  DeleteRawScan();
}
