// Processing the raw image into the image file.
#include "scan_processing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "error_boxes.h"
#include "parallel_parts.h"
#include "processed_lines.h"
#include "progress.h"
#include "scan_settings.h"
#include "source_strings.h"
#include "source_trace.h"
#include "win/errors.h"
#include "win/files.h"

namespace {

// Turns the raw device image into the lines of the session's image file. ScanToFile has the raw
// image read, then repeatedly fills a block of processed lines, packs them with PackLine where
// their layout differs from the file's, writes and consumes them. A single result runs through all
// stages: once it is no longer kDone the remaining work is skipped, but the raw file is still
// deleted and the progress closed.
bool WriteAll(HANDLE file, const BYTE* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, data, size, &written, nullptr) && written == size;
}

}  // namespace

std::string ProcessingCaption() {
  const int mode = Settings().mode;
  // Mode 5 needs its own test because 5 % 3 is 2, the same string as mode 2.
  return SourceString(kStrTransferring, 64) + " " +
         SourceString(mode == 5 ? kStrScanTypeBlackWhite : kStrScanTypeBase + mode % 3, 64);
}

void PackLine(const BYTE* line, DWORD lineBytes, DWORD bits, DWORD offset, BYTE* out, DWORD bytes) {
  std::memset(out, 0, bytes);
  if (bits != 1) {
    const DWORD from = offset * (bits / 8);
    // An offset past the line leaves the output all zero; the test also keeps the unsigned
    // subtraction from wrapping.
    if (from < lineBytes) std::memcpy(out, line + from, std::min(bytes, lineBytes - from));
    return;
  }
  const DWORD from = offset / 8, shift = offset % 8;
  for (DWORD k = 0; k < bytes && from + k < lineBytes; ++k) {
    // With offset 11, from is 1 and shift 3: the first output byte takes the low five bits of
    // line[1] and the top three of line[2].
    const BYTE next = from + k + 1 < lineBytes ? line[from + k + 1] : 0;
    out[k] = shift ? static_cast<BYTE>(line[from + k] << shift | next >> (8 - shift)) : line[from + k];
  }
}

ScanResult ScanToFile(int kind, DWORD dataOffset) {
  ScanGeometry& g = Geometry();
  ScanSession& s = Session();
  const DWORD imagePixels = g.width;
  std::unique_ptr<ImageRotation> rotation;
  ScanResult r = ReadRawImage(kind, rotation);
  PartThreads threads;
  ProcessedLines lines;
  if (r == ScanResult::kDone) r = lines.Start(kind, rotation.get(), imagePixels);
  // Lines that are already image lines as they stand are written from the
  // work block itself.
  const bool asTheyStand = g.bits != 1 && g.lineOffset == 0 && g.rawLineBytes == g.bytesPerLine;
  // Room for one full block, left empty when nothing has to be packed.
  std::vector<BYTE> packed(
      r == ScanResult::kDone && !asTheyStand ? static_cast<size_t>(lines.Capacity()) * g.bytesPerLine : 0);

  OpenProgress(kStrProgressText, true, ProcessingCaption());
  if (r == ScanResult::kDone && UpdateProgress(100, 0)) r = ScanResult::kCancelled;
  SetFilePointer(s.imageFile, static_cast<LONG>(dataOffset), nullptr, FILE_BEGIN);
  DWORD written = 0;
  while (r == ScanResult::kDone && written < g.lines) {
    r = lines.Fill(lines.Capacity());
    if (r != ScanResult::kDone) break;
    // Lines the device sent beyond the image are not part of it.
    const DWORD n = std::min(lines.Ready(), g.lines - written);
    // Without this exit an empty fill would repeat forever.
    if (n == 0) {
      r = ScanResult::kDeviceError;  // fewer lines than the image has
      break;
    }
    const BYTE* data = asTheyStand ? lines.Line(0) : packed.data();
    if (!asTheyStand) {
      for (DWORD i = 0; i < n; ++i)
        PackLine(lines.Line(i), g.rawLineBytes, g.bits, g.lineOffset,
                 packed.data() + static_cast<size_t>(i) * g.bytesPerLine, g.bytesPerLine);
    }
    const bool stored = WriteAll(s.imageFile, data, n * g.bytesPerLine);
    // Only after the write, as the data may still lie in the work block; surplus lines are dropped
    // here too.
    lines.Consume(lines.Ready());
    if (!stored) {
      SourceTrace("image file write failed (error %u)", GetLastError());
      CloseProgress();
      ScanErrorBox(ActiveWindow(), kMsgDiskWriteError, nullptr);
      r = ScanResult::kDiskError;
      break;
    }
    written += n;
    if (UpdateProgress(g.lines, written)) r = ScanResult::kCancelled;
  }
  DeleteRawScan();
  UpdateProgress(g.lines, g.lines);
  CloseProgress();
  return r;
}
