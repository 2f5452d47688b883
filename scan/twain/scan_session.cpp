// Preparing a scan, the disk check and the final scan.
#include "scan_session.h"

#include "error_boxes.h"
#include "image_stream.h"
#include "raw_scan.h"
#include "scan_settings.h"
#include "scan_window.h"
#include "scanner_device.h"
#include "source_strings.h"
#include "source_trace.h"
#include "temp_path.h"
#include "win/files.h"
#include "win/system.h"

namespace {

// Shows the message of a device that does not answer or reports a status
// other than ready; false when it is ready.
bool DeviceRefuses() {
  BYTE status;
  if (!GetScanStatus(&status)) {
    ScanErrorBox(ActiveWindow(), kMsgScannerNotReady, nullptr);
    return true;
  }
  // Any other status is a refusal, and the scanner is closed before the box waits for the user.
  if (status == kStatusReady) return false;
  CloseScanner();
  ScanErrorBox(ActiveWindow(), StatusMessage(status), nullptr);
  return true;
}

// The device state; false, with the message shown, when it cannot be read
// or the paper is jammed.
bool ReadDeviceState(DeviceState& state) {
  if (!GetDeviceState(&state)) {
    ScanErrorBox(ActiveWindow(), kMsgMachineError, nullptr);
    return false;
  }
  if (PaperJammed(state)) {
    ScanErrorBox(ActiveWindow(), kMsgDocumentJam, nullptr);
    return false;
  }
  return true;
}

// Kilobytes a scan needs on the disk: the raw file and the processed image
// beside it (the prescan's image file, or the file a transfer writes).
double TemporaryKilobytes(const ScanGeometry& g) {
  // Counted in floating point: 8400 lines of 15300 bytes, raw and image alike, make 257,040,000
  // bytes or about 251,016 KB.
  const double raw = static_cast<double>(g.rawLines) * g.rawLineBytes;
  const double image = static_cast<double>(g.lines) * g.bytesPerLine;
  return (raw + image) / 1024.0;
}

// SetFinalWindow uses this to refuse a scan whose raw or image size differs from the one prepared.
bool SameParameters(const ScanParameters& a, const ScanParameters& b) {
  return a.rawPixels == b.rawPixels && a.rawLines == b.rawLines && a.pixels == b.pixels && a.lines == b.lines;
}

// Can be called repeatedly: the handle is reset, so a second call closes nothing.
void CloseImageFile() {
  ScanSession& s = Session();
  if (s.imageFile != INVALID_HANDLE_VALUE) CloseHandle(s.imageFile);
  s.imageFile = INVALID_HANDLE_VALUE;
  s.imageOpen = false;
}

}  // namespace

ScanGeometry& Geometry() {
  static ScanGeometry geometry;
  return geometry;
}

ScanSession& Session() {
  static ScanSession session;
  return session;
}

ScanGeometry GeometryOf(const ScanParameters& p, int mode, int resolution) {
  ScanGeometry g;
  g.rawPixels = p.rawPixels;
  g.rawLines = p.rawLines;
  g.linesToProcess = p.rawLines;
  g.width = p.pixels;
  g.lines = p.lines;
  g.xResolution = g.yResolution = static_cast<DWORD>(resolution);
  // Modes 2 and 5 both leave remainder 2 and take the 1-bit branch.
  switch (mode % 3) {
    case 0:
      g.bits = 24;
      g.kind = kKindColor;
      g.bytesPerLine = g.width * 3;
      g.rawLineBytes = g.rawPixels * 3u;
      break;
    case 1:
      g.bits = 8;
      g.kind = kKindGray;
      g.bytesPerLine = g.width;
      g.rawLineBytes = g.rawPixels;
      break;
    default:
      g.bits = 1;
      g.kind = kKindBlackWhite;
      // From here rawPixels counts bytes, as 1-bit lines arrive packed: 2550 pixels give 319.
      g.rawPixels = static_cast<WORD>((p.rawPixels + 7) / 8);
      // Image lines are padded to a multiple of four bytes, so 2550 pixels take 320 where the raw
      // line has 319.
      g.bytesPerLine = ((g.width + 7) / 8 + 3) / 4 * 4;
      g.rawLineBytes = g.rawPixels;
      break;
  }
  return g;
}

bool PrepareScan() {
  ScanSession& s = Session();
  s.prepared = false;
  // Set ahead of the checks so that each early return leaves the right reason; it changes to
  // kDiskError just before the disk check and to kDone on success.
  s.prepareFailure = ScanResult::kDeviceError;
  if (OpenScanner() != 0) {
    ScanErrorBox(ActiveWindow(), kMsgScannerNotReady, nullptr);
    return false;
  }
  DeviceState state;
  if (DeviceRefuses() || !ReadDeviceState(state)) return false;
  BuildScanWindow();
  ScanParameters p;
  if (!SetScanWindow(&p, CurrentScanWindow())) {
    ScanErrorBox(nullptr, kMsgMachineError, nullptr);
    return false;
  }
  // Kept for SetFinalWindow, which compares the device's later answer with it.
  s.parameters = p;
  // Must precede CheckDiskSpace, which may work out the needed room from this geometry.
  Geometry() = GeometryOf(p, Settings().mode, Settings().resolution);
  s.prepareFailure = ScanResult::kDiskError;
  if (CheckDiskSpace()) return false;
  s.prepareFailure = ScanResult::kDone;
  s.prepared = true;
  s.phase = 1;
  s.startTime = GetTickCount();
  return true;
}

bool CheckDiskSpace() {
  // The last scan's raw file no longer takes room once freed.
  FinishRawScanRelease();
  // Stays negative unless MakeTempPath reports a figure; an unknown amount of room does not refuse
  // the scan.
  double freeKilobytes = -1;
  const std::string dir = MakeTempPath(&freeKilobytes);
  const ScanSession& s = Session();
  const double needed = s.requiredKilobytes > 0 ? s.requiredKilobytes : TemporaryKilobytes(Geometry());
  if (freeKilobytes < 0 || freeKilobytes >= needed) return false;
  SourceTrace("scan refused: %.0f KB free in %s, %.0f KB needed", freeKilobytes, dir.c_str(), needed);
  std::string text = SourceString(kStrDiskSpace, 64);
  // The message's first character is replaced by that of the directory, its drive letter.
  if (!text.empty()) text[0] = dir[0];
  SourceMessageBox(ActiveWindow(), text, BoxCaption(), kBoxOk);
  return true;
}

void DeleteImageFile() {
  ScanSession& s = Session();
  // Closed before deletion, since an open handle can make Windows refuse to delete the file.
  CloseImageFile();
  if (!s.imageName.empty()) DeleteFileA(s.imageName.c_str());
  s.imageName.clear();
}

ScanResult CheckDeviceForScan() {
  ScanSession& s = Session();
  if (OpenScanner() != 0) {
    CloseScanner();
    ScanErrorBox(ActiveWindow(), kMsgScannerNotReady, nullptr);
    return ScanResult::kDeviceError;
  }
  DeviceState state;
  if (DeviceRefuses() || !ReadDeviceState(state)) return ScanResult::kDeviceError;
  // Cleared first so that a flag from an earlier scan does not survive a document lying outside
  // the feeder.
  s.feeder = false;
  if (DocumentInFeeder(state)) {
    // 255 is the code SizeCodeOf gives for Custom.
    if (Settings().sizeCode == 255) {
      ScanErrorBox(ActiveWindow(), kMsgFeederNoCustom, nullptr);
      return ScanResult::kDeviceError;
    }
    s.feeder = true;
  }
  return ScanResult::kDone;
}

ScanResult SetFinalWindow() {
  BuildScanWindow();
  ScanParameters p;
  // The parameters are compared only if the call succeeded; either failure ends the scan on the
  // device.
  if (!SetScanWindowAndSize(&p, CurrentScanWindow()) || !SameParameters(p, Session().parameters)) {
    EndScan();
    ScanErrorBox(nullptr, kMsgMachineError, nullptr);
    return ScanResult::kDeviceError;
  }
  return ScanResult::kDone;
}

ScanResult StartFinalScan() {
  ScanSession& s = Session();
  // The order matters: a full disk is found before the device is touched, and the previous image
  // is deleted only once both checks have passed.
  if (CheckDiskSpace()) return ScanResult::kDiskError;
  ScanResult r = CheckDeviceForScan();
  if (r != ScanResult::kDone) return r;
  DeleteImageFile();
  r = SetFinalWindow();
  if (r != ScanResult::kDone) return r;
  s.scanning = true;
  r = OpenImageStream();
  // Cleared before the result is looked at, so a failed scan does not leave the flag set.
  s.scanning = false;
  if (r != ScanResult::kDone) return r;
  // Marks the stream as readable, although no image file handle is open; CloseImageFile clears it
  // again.
  s.imageOpen = true;
  return ScanResult::kDone;
}
