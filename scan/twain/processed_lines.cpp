// Reading back, turning and processing the raw image.
#include "processed_lines.h"

#include <algorithm>
#include <cstring>

#include "adjust_lut.h"
#include "error_boxes.h"
#include "parallel_parts.h"
#include "pixel_lines.h"
#include "raw_scan.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "source_trace.h"

namespace {

constexpr SIZE_T kWorkBytes = 8388608;
constexpr SIZE_T kWorkLineBytes = kWorkBytes - 131072;
// Raw colour lines are read this many at a time before their planes are
// interleaved.
constexpr DWORD kPlaneChunkLines = 64;

// Reads `count` raw lines from the raw file into `out`, colour lines with
// their three planes (red, green, blue) interleaved into pixels.
bool ReadRawLines(BYTE* out, DWORD count, std::vector<BYTE>& planes) {
  const ScanGeometry& g = Geometry();
  if (g.kind != kKindColor) return ReadRawScan(out, count * g.rawLineBytes);
  const WORD pixels = g.rawPixels;
  for (DWORD done = 0; done < count;) {
    const DWORD n = std::min(kPlaneChunkLines, count - done);
    planes.resize(static_cast<size_t>(n) * g.rawLineBytes);
    if (!ReadRawScan(planes.data(), n * g.rawLineBytes)) return false;
    for (DWORD l = 0; l < n; ++l) {
      const BYTE* in = planes.data() + static_cast<size_t>(l) * g.rawLineBytes;
      BYTE* line = out + static_cast<size_t>(done + l) * g.rawLineBytes;
      for (int c = 0; c < 3; ++c) SpreadPlane(line + c, in + static_cast<size_t>(c) * pixels, pixels);
    }
    done += n;
  }
  return true;
}

// Sets up the quarter turn over the raw file's view, and turns the
// geometry with it; the rows are turned as they are processed.
ScanResult Turn(ImageRotation& rotation, bool right) {
  ScanGeometry& g = Geometry();
  const BYTE* raw = RawScanLines(g.rawLines * g.rawLineBytes);
  if (!raw) {
    SourceTrace("raw file read back short while turning the image");
    return ScanResult::kDiskError;
  }
  // Colour planes are interleaved by the turn itself.
  if (!rotation.Start(raw, g.rawLineBytes, g.rawLines, g.bits, right, g.kind == kKindColor)) {
    ScanErrorBox(ActiveWindow(), kMsgMemoryNotEnough, nullptr);
    return ScanResult::kNoMemory;
  }
  const DWORD oldWidth = g.width, oldLines = g.lines, rawLines = g.rawLines;
  g.width = oldLines;
  g.lines = oldWidth;
  g.rawPixels = static_cast<WORD>(g.bits == 1 ? (rawLines + 7) / 8 : rawLines);
  g.rawLines = static_cast<WORD>(oldWidth);
  g.linesToProcess = oldWidth;
  g.rawLineBytes = rotation.RowBytes();
  g.bytesPerLine = g.bits == 24 ? oldLines * 3 : g.bits == 8 ? oldLines : (oldLines + 7) / 8;
  // Lines the device sent beyond the image come first in a right turn.
  g.lineOffset = right ? rawLines - oldLines : 0;
  return ScanResult::kDone;
}

}  // namespace

ScanResult ReadRawImage(int kind, std::unique_ptr<ImageRotation>& rotation) {
  ScanResult r = ReadScanLines(kind);
  if (r != ScanResult::kDone) EndScan();
  BYTE status = kStatusReady;
  if (!GetScanStatus(&status)) {
    ScanErrorBox(ActiveWindow(), kMsgScannerNotReady, nullptr);
    if (r == ScanResult::kDone) r = ScanResult::kDeviceError;
  } else if (status == kStatusJam || status == kStatusMachineError) {
    ScanErrorBox(ActiveWindow(), StatusMessage(status), nullptr);
    if (r == ScanResult::kDone) r = ScanResult::kDeviceError;
  }
  const int turn = kind == kScanFinal ? Settings().rotation : 0;
  if (r == ScanResult::kDone && (turn == 1 || turn == 2)) {
    rotation = std::make_unique<ImageRotation>();
    r = Turn(*rotation, turn == 1);
  }
  return r;
}

ProcessedLines::~ProcessedLines() {
  if (!work_) return;
  GlobalUnlock(work_);
  GlobalFree(work_);
}

ScanResult ProcessedLines::Start(int kind, const ImageRotation* rotation, DWORD imagePixels, bool out) {
  const ScanGeometry& g = Geometry();
  kind_ = kind;
  lineBytes_ = g.rawLineBytes;
  capacity_ = lineBytes_ ? static_cast<DWORD>(kWorkLineBytes / lineBytes_) : 0;
  work_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kWorkBytes);
  block_ = work_ ? static_cast<BYTE*>(GlobalLock(work_)) : nullptr;
  if (!block_ || capacity_ < 2) {
    ScanErrorBox(ActiveWindow(), kMsgMemoryNotEnough, nullptr);
    return ScanResult::kNoMemory;
  }
  rotation_ = rotation;
  turnedRead_ = rotation ? rotation->FirstImageRow(imagePixels) : 0;
  const bool filtered = kind == kScanFinal && (g.kind == kKindColor || g.kind == kKindGray);
  sharpener_ =
      std::make_unique<LineSharpener>(filtered ? Settings().sharp : 0, g.rawPixels, g.kind == kKindColor, lineBytes_);
  filterOut_ = out && sharpener_->Active() && capacity_ >= 3;
  return ScanResult::kDone;
}

void ProcessedLines::AdjustLines(BYTE* lines, unsigned count) const {
  const ScanGeometry& g = Geometry();
  const AdjustTables& tables = AdjustmentTables();
  const AdjustSettings& adjust = Adjustments();
  for (BYTE* line = lines; line < lines + static_cast<size_t>(count) * lineBytes_; line += lineBytes_) {
    if (g.kind == kKindColor) {
      if (kind_ == kScanFinal) AdjustColorLine(line, g.rawPixels, tables, adjust);
    } else if (g.kind == kKindGray) {
      AdjustGrayLine(line, g.rawPixels, tables);
    } else {
      for (DWORD b = 0; b < lineBytes_; ++b) line[b] = static_cast<BYTE>(~line[b]);
    }
  }
}

ScanResult ProcessedLines::Fill(DWORD wanted) {
  ScanGeometry& g = Geometry();
  if (Ready() > 0 || (g.linesToProcess == 0 && held_ == 0)) return ScanResult::kDone;
  const DWORD room = std::max<DWORD>(1, std::min(wanted, capacity_ - context_ - held_));
  const DWORD c = std::min(g.linesToProcess, room);
  BYTE* into = block_ + static_cast<size_t>(context_ + held_) * lineBytes_;
  const unsigned parts = PartsFor(static_cast<size_t>(c) * lineBytes_);
  if (rotation_) {
    RunParts(parts, [&](unsigned k) { rotation_->TurnRows(turnedRead_, c, into, k, parts); });
    turnedRead_ += c;
  } else if (!ReadRawLines(into, c, planes_)) {
    SourceTrace("raw file read back short");
    return ScanResult::kDiskError;
  }
  g.linesToProcess -= c;
  const DWORD total = held_ + c;
  const bool last = g.linesToProcess == 0;
  const bool filtered = sharpener_->Active();
  ready_ = filtered && !last ? total - 1 : total;
  position_ = 0;
  held_ = total - ready_;
  if (filterOut_) return ScanResult::kDone;
  auto adjustLines = [&](BYTE* lines, unsigned count) { AdjustLines(lines, count); };
  if (filtered) {
    // The tables follow the filter through each run of lines.
    sharpener_->Filter(block_, ready_, last ? nullptr : block_ + static_cast<size_t>(ready_) * lineBytes_, parts,
                       adjustLines);
    return ScanResult::kDone;
  }
  const DWORD lines = ready_;
  const unsigned used = std::clamp<unsigned>(lines, 1, parts);
  RunParts(used, [&](unsigned k) {
    const DWORD first = PartStart(lines, used, k);
    adjustLines(block_ + static_cast<size_t>(first) * lineBytes_, PartStart(lines, used, k + 1) - first);
  });
  return ScanResult::kDone;
}

void ProcessedLines::Consume(DWORD n) {
  position_ += std::min(n, Ready());
  if (Ready() > 0) return;
  // The line held for the filter starts the next round, after the line
  // above it when the lines are filtered on the way out.
  const DWORD keep = filterOut_ && held_ ? 1 : 0;
  if (held_)
    std::memmove(block_, block_ + static_cast<size_t>(context_ + ready_ - keep) * lineBytes_,
                 (keep + held_) * lineBytes_);
  context_ = keep;
  ready_ = position_ = 0;
}

void ProcessedLines::ProcessInto(BYTE* out, DWORD n, unsigned parts) {
  n = std::min(n, Ready());
  if (n == 0) return;
  if (filterOut_) {
    // The lines around them are in the block: the one above (none before
    // the image's first line) and the one below (none after its last).
    const bool first = context_ == 0 && position_ == 0;
    const bool last = held_ == 0 && Geometry().linesToProcess == 0 && position_ + n == ready_;
    sharpener_->FilterApart(Line(0), n, out, first, last, parts,
                            [&](BYTE* lines, unsigned count) { AdjustLines(lines, count); });
  } else {
    const unsigned used = std::clamp<unsigned>(parts, 1, n);
    RunParts(used, [&](unsigned k) {
      const DWORD first = PartStart(n, used, k), end = PartStart(n, used, k + 1);
      std::memcpy(out + static_cast<size_t>(first) * lineBytes_, Line(first),
                  static_cast<size_t>(end - first) * lineBytes_);
    });
  }
  Consume(n);
}
