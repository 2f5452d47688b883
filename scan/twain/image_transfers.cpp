// The native and the file transfer: one call scans the whole raw image,
// turns the image stream over it into what the application gets, and
// cleans up.
#include "capability_state.h"
#include "error_boxes.h"
#include "image_writers.h"
#include "scan_dialogs.h"
#include "scanner_device.h"
#include "transfer_setup.h"
#include "transfer_state.h"

namespace {

// Prepares and runs the final scan; kDone leaves the image stream to read.
ScanResult Scan() {
  HideScanWindows();
  if (!EnsurePrepared()) return Session().prepareFailure;
  Session().phase = 2;
  return StartFinalScan();
}

// The answer to a transfer's result; a failure shows the transfer's box
// when `box` is given.
TW_UINT16 Answer(ScanResult r, UINT box) {
  if (r == ScanResult::kDone) return TWRC_XFERDONE;
  const TW_UINT16 rc = ScanFailure(r);
  if (rc == TWRC_FAILURE && box) TwainErrorBox(box, Source().status.ConditionCode);
  return rc;
}

}  // namespace

TW_UINT16 OnImageNativeXfer(const TripletCall& call) {
  constexpr UINT kBox = 186;
  if (Source().state != kStateReady && Source().state != kStateTransferring) return RefuseTriplet(TWCC_SEQERROR, kBox);
  if (call.msg != MSG_GET) return RefuseTriplet(TWCC_BADPROTOCOL, kBox);
  auto* handle = static_cast<TW_HANDLE*>(call.data);
  if (!handle) return RefuseTriplet(TWCC_BADVALUE);
  *handle = nullptr;
  if (Limits().maxXResolution == 0) return RefuseTriplet(TWCC_OPERATIONERROR);
  ScanResult r = Scan();
  // A failed scan is a failure for every application; the device's own
  // program sees the box as well. A bitmap without memory shows it to all.
  bool box = r != ScanResult::kDone && Source().ownApplication;
  TW_HANDLE image = nullptr;
  if (r == ScanResult::kDone) {
    r = BuildNativeDib(image);
    box = r == ScanResult::kNoMemory;
  }
  const TW_UINT16 rc = Answer(r, box ? kBox : 0);
  *handle = image;
  EndTransfer();
  return rc;
}

TW_UINT16 OnImageFileXfer(const TripletCall& call) {
  constexpr UINT kBox = 187;
  if (call.msg != MSG_GET) return RefuseTriplet(TWCC_BADPROTOCOL, kBox);
  if (Limits().maxXResolution == 0) return RefuseTriplet(TWCC_OPERATIONERROR);
  const TransferState& t = Transfers();
  // A format the source does not write fails before anything is scanned.
  if (t.fileFormat != TWFF_BMP && t.fileFormat != TWFF_TIFF) return RefuseTriplet(TWCC_BADCAP, kBox);
  const std::string path = t.fileName.empty() ? kDefaultTransferFile : t.fileName;
  ScanResult r = Scan();
  if (r == ScanResult::kDone) r = t.fileFormat == TWFF_BMP ? WriteBmpFile(path) : WriteTiffFile(path);
  const TW_UINT16 rc = Answer(r, kBox);
  EndTransfer();
  return rc;
}
