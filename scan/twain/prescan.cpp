// The prescan: the whole bed in colour at the prescan resolution into
// "~PELMAR.TMP", published as "HX3VTR.TMP" when it is whole.
#include <cstring>

#include "error_boxes.h"
#include "prescan_file.h"
#include "scan_dialog_state.h"
#include "scan_dialogs.h"
#include "scan_processing.h"
#include "scan_session.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "source_trace.h"
#include "win/images.h"
#include "win/show.h"

namespace {

constexpr UINT kMsgNoData = 113;
constexpr UINT kMsgFeederPrescan = 116;
constexpr UINT kMsgDisk = 150;

// The prescan window: resolution code 255, colour, brightness step 5,
// size code 11 and the Legal size of the device's table.
ScanWindow PrescanWindow() {
  ScanWindow w{};
  w.resolutionCode = 255;
  w.modeCode = 3;
  w.brightnessStep = 5;
  w.sizeCode = 11;
  w.left = w.top = 0;
  w.width = 5102;
  w.height = 8409;
  return w;
}

// The device checks of the Prescan button; true when it may start.
bool DeviceReadyForPrescan() {
  DeviceState state;
  // A refusal has already shown its message box, so the answer is only passed on; false keeps the
  // scanner open after it.
  if (!DeviceAnswersReady(false, state)) return false;
  if (state.bytes[1] & kStateDocumentInFeeder) {
    ScanErrorBox(ActiveWindow(), kMsgFeederPrescan, nullptr);
    return false;
  }
  return true;
}

// What the prescan changes and gives back.
struct Remembered {
  int mode, top, bottom, left, right, width, length;
  SHORT x, y;
  int slot;
  // The copy has to be made before RunPrescan writes its own values; any further setting changed
  // there needs a place here and in Restore.
  explicit Remembered(const ScanSettings& s)
      : mode(s.mode), top(s.top), bottom(s.bottom), left(s.left), right(s.right), width(s.width),
        length(s.length), x(s.xResolution), y(s.yResolution), slot(s.pixelTypeSlot) {}
  void Restore(ScanSettings& s) const {
    s.mode = mode;
    s.top = top, s.bottom = bottom, s.left = left, s.right = right, s.width = width, s.length = length;
    s.xResolution = x, s.yResolution = y;
    s.pixelTypeSlot = slot;
  }
};

}  // namespace

// Opens the scanner, then asks for its status, then its state, stopping with one message box at
// the first failure. Read `state` only after true. closeOnRefusal counts when the device answered
// but refuses, by a non-zero status or a paper jam; a call that itself fails does not close the
// scanner here.
bool DeviceAnswersReady(bool closeOnRefusal, DeviceState& state) {
  HWND owner = ActiveWindow();
  BYTE status = 0;
  if (OpenScanner() != 0 || !GetScanStatus(&status)) {
    ScanErrorBox(owner, kMsgScannerNotReady, nullptr);
    return false;
  }
  if (status != 0) {
    if (closeOnRefusal) CloseScanner();
    ScanErrorBox(owner, StatusMessage(status), nullptr);
    return false;
  }
  if (!GetDeviceState(&state)) {
    ScanErrorBox(owner, kMsgMachineError, nullptr);
    return false;
  }
  if (state.bytes[1] & kStatePaperJam) {
    if (closeOnRefusal) CloseScanner();
    ScanErrorBox(owner, kMsgDocumentJam, nullptr);
    return false;
  }
  return true;
}

// Borrows the shared settings for a whole-bed scan and gives them back on every way out; answers 1
// only when the new file is published.
int RunPrescan() {
  ScanSettings& s = Settings();
  const Remembered kept(s);
  ScanSession& session = Session();
  s.mode = 0;
  s.pixelTypeSlot = 0;
  s.xResolution = s.yResolution = 50;
  s.top = s.left = 0;
  s.right = s.width = kBedWidth;
  s.bottom = s.length = kBedHeight;
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  // A message of 0 shows no box. This does not end the scan, so the exits that need EndScan call
  // it first.
  auto fail = [&](UINT message) {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (message) ScanErrorBox(ActiveWindow(), message, nullptr);
    kept.Restore(s);
    return 0;
  };
  BYTE status = 0;
  if (!GetScanStatus(&status)) return fail(kMsgScannerNotReady);
  if (status != 0) return fail(StatusMessage(status));
  ScanParameters p;
  if (!SetScanWindowAndSize(&p, PrescanWindow())) return fail(kMsgMachineError);
  PrescanHeader header;
  header.lines = p.lines;
  header.pixels = p.pixels;
  header.kind = kPrescanKindRgb;
  header.length = kPrescanBedLength;
  // Begin would refuse zero lines, zero pixels or too many pixels as well, but that would be
  // reported as kMsgDisk.
  if (p.rawPixels < 4 || p.rawLines == 0 || p.pixels == 0 || p.lines == 0 || p.pixels > kPrescanMaxPixels ||
      p.pixels > p.rawPixels) {
    EndScan();
    return fail(kMsgNoData);
  }
  PrescanWriter writer;
  if (!writer.Begin(header)) {
    EndScan();
    return fail(kMsgDisk);
  }
  // The prescan's geometry: colour lines of the parameters' pixels.
  ScanGeometry& g = Geometry();
  g = GeometryOf(p, 0, 50);
  ScanDialogState& d = ScanUi();
  d.prescanning = true;
  // The session only borrows the handle. The writer owns it, has already written the header
  // through it and closes it in Publish, so the session lets go of it right after the scan.
  session.imageFile = writer.File();
  const ScanResult r = ScanToFile(kScanPrescan, kPrescanHeaderSize);
  session.imageFile = INVALID_HANDLE_VALUE;
  d.prescanning = false;
  // Nothing is published on this way out, so an earlier prescan file stays; the writer's
  // destructor closes the work file.
  if (r != ScanResult::kDone) return fail(0);
  if (!writer.Publish()) {
    SourceTrace("prescan file not published");
    return fail(kMsgDisk);
  }
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  kept.Restore(s);
  return 1;
}

void OnPrescan(HWND dialog) {
  ScanDialogState& d = ScanUi();
  StopAnimation();
  if (DeviceReadyForPrescan()) {
    Session().feeder = false;
    HWND settings = CurrentSettingsDialog();
    for (HWND h : {settings, d.preview})
      if (h) ShowWindow(h, SW_HIDE);
    RunDialog(kPauseTemplate, dialog, PauseDialogProc);
    // After a failed prescan the old kind stays; after a good one it is read back from the
    // published file.
    if (RunPrescan()) d.prescanKind = PrescanKind();
    for (HWND h : {settings, d.preview})
      if (h) ShowWindow(h, SW_SHOWNOACTIVATE);
  }
  StartAnimation();
  RefreshPreview();
}
