// The scan session: checking the device and the disk, the geometry of the
// image to come, and the final scan that leaves the processed image for
// the transfers to read.
#pragma once

#include <string>

#include "scanner_protocol.h"
#include "win/types.h"

// How a scan or one of its stages ended.
enum class ScanResult {
  kDone,
  kCancelled,    // the user cancelled
  kDeviceError,  // the device refused, failed or stopped answering
  kDiskError,    // a temporary or image file could not be made or written
  kNoMemory,
};

// Pixel kinds of the geometry.
constexpr DWORD kKindBlackWhite = 600;
constexpr DWORD kKindGray = 601;
constexpr DWORD kKindColor = 602;

struct ScanGeometry {
  WORD rawPixels = 0;          // pixels the device sends per line (bytes for B/W)
  WORD rawLines = 0;           // lines it sends
  DWORD linesToProcess = 0;    // raw lines not yet written to the image file
  DWORD rawLineBytes = 0;      // bytes of one raw line
  DWORD width = 0, lines = 0;  // the image, pixels and lines
  DWORD bits = 0;              // 24, 8 or 1
  DWORD kind = 0;
  DWORD xResolution = 0, yResolution = 0;
  DWORD bytesPerLine = 0;  // of one image line in the image file
  // Pixels (bits for B/W) of each raw line before the image starts: a
  // right turn puts lines the device sent beyond the image first.
  DWORD lineOffset = 0;
};

struct ScanSession {
  bool prepared = false;
  int phase = 0;  // 1 prepared, 2 while a transfer scans, 0 after
  bool scanning = false;
  bool feeder = false;  // the document was in the feeder when the scan began
  bool imageOpen = false;
  bool rawReadFailed = false;
  DWORD startTime = 0;
  ScanParameters parameters = {};
  // Why the last PrepareScan failed.
  ScanResult prepareFailure = ScanResult::kDone;
  // Kilobytes the main dialog found the frame to need; 0 when none did
  // (the scan's own temporary files are counted then).
  double requiredKilobytes = 0;
  HANDLE imageFile = INVALID_HANDLE_VALUE;
  std::string imageName;  // Windows path of the image file
};

ScanGeometry& Geometry();
ScanSession& Session();

// The geometry of parameters for the settings' mode.
ScanGeometry GeometryOf(const ScanParameters& p, int mode, int resolution);

// Checks the device, sends the window and sets the geometry; false, with
// the message shown and the session's prepareFailure set, when the device
// or the disk refuses.
bool PrepareScan();

// True, with the message shown, when the temporary directory's drive has
// not the room the scan needs.
bool CheckDiskSpace();

// The checks before a final scan: the device ready, not jammed, and not
// asked for a custom size through the feeder (the session's feeder flag is
// set from it). Messages are shown.
ScanResult CheckDeviceForScan();

// Sends the window and the transfer size; the device must answer the
// parameters it answered while the scan was prepared, which the
// application may have been told. On failure the scan is ended on the
// device and "Machine Error" shown.
ScanResult SetFinalWindow();

// Scans the raw image and opens the image stream (image_stream.h) over it;
// on kDone the transfer reads the processed lines from there. On anything
// else nothing of the scan is left.
ScanResult StartFinalScan();

// Closes and deletes the image file when there is one.
void DeleteImageFile();
