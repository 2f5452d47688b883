// The memory transfer: the first call scans the raw image; each call then
// processes and copies one strip into the buffer the flags name, and the
// call that delivers the last line answers TWRC_XFERDONE and cleans up.
#include <algorithm>
#include <memory>

#include "error_boxes.h"
#include "pixel_lines.h"
#include "processed_lines.h"
#include "progress.h"
#include "scan_dialogs.h"
#include "scan_processing.h"
#include "scanner_device.h"
#include "source_strings.h"
#include "transfer_setup.h"
#include "transfer_state.h"
#include "twain_memory.h"

namespace {

constexpr UINT kBox = 185;

// What lives from the first strip to the last.
struct Strips {
  std::unique_ptr<ImageRotation> rotation;
  std::unique_ptr<ProcessedLines> lines;
  DWORD count = 0;
};

Strips& Current() {
  static Strips strips;
  return strips;
}

DWORD PaddedRow() { return (Geometry().bytesPerLine + 3) / 4 * 4; }

// The end of the transfer, however it ends.
void Finish() {
  Current() = Strips();
  CloseProgress();
  Transfers().linesDelivered = 0;
  Transfers().defaultInfo = false;
  EndTransfer();
}

// The record of a strip that delivers nothing.
void EmptyStrip(TW_IMAGEMEMXFER& x) {
  x.Compression = TWCP_NONE;
  x.BytesPerRow = PaddedRow();
  x.Columns = Geometry().width;
  x.Rows = 0;
  x.BytesWritten = 0;
}

TW_UINT16 Cancelled(TW_IMAGEMEMXFER& x) {
  EmptyStrip(x);
  Finish();
  return TWRC_CANCEL;
}

TW_UINT16 Failed(TW_IMAGEMEMXFER& x, ScanResult r) {
  EmptyStrip(x);
  Finish();
  return ScanFailure(r);
}

TW_UINT16 Refused(TW_IMAGEMEMXFER& x, TW_UINT16 code) {
  EmptyStrip(x);
  Finish();
  SetCondition(code);
  return TWRC_FAILURE;
}

// The first strip: the device scans the whole raw image.
ScanResult BeginScan() {
  HideScanWindows();
  ScanResult r = CheckDeviceForScan();
  if (r == ScanResult::kDone) r = SetFinalWindow();
  if (r != ScanResult::kDone) return r;
  Strips& strips = Current();
  const DWORD imagePixels = Geometry().width;
  r = ReadRawImage(kScanFinal, strips.rotation);
  if (r != ScanResult::kDone) return r;
  Session().scanning = true;
  strips.lines = std::make_unique<ProcessedLines>();
  r = strips.lines->Start(kScanFinal, strips.rotation.get(), imagePixels);
  if (r != ScanResult::kDone) return r;
  OpenProgress(kStrProgressText, true, ProcessingCaption());
  return UpdateProgress(100, 0) ? ScanResult::kCancelled : ScanResult::kDone;
}

// Where the strip goes, by the memory flags; null when they name nothing
// usable (`code` says why).
BYTE* Destination(TW_MEMORY& memory, DWORD length, bool first, TW_UINT16& code) {
  TransferState& t = Transfers();
  code = TWCC_BADVALUE;
  const TW_UINT32 flags = memory.Flags;
  const bool pointer = flags & TWMF_POINTER, handle = flags & TWMF_HANDLE;
  if (!(flags & (TWMF_APPOWNS | TWMF_DSMOWNS)) && (flags & TWMF_DSOWNS)) {
    if (!pointer && !handle) return nullptr;
    if (first) {
      FreeOwnTransferBlock();
      t.ownBlock = TwainAllocate(static_cast<size_t>(length) + 10);
      t.ownBlockPointer = pointer;
    }
    if (!t.ownBlock) {
      code = TWCC_LOWMEMORY;
      return nullptr;
    }
    // A handle is the block's address on Linux, locked or not.
    memory.TheMem = t.ownBlock;
    return static_cast<BYTE*>(TwainLock(t.ownBlock));
  }
  if (!pointer && !handle) return nullptr;
  return static_cast<BYTE*>(pointer ? memory.TheMem : TwainLock(memory.TheMem));
}

}  // namespace

void AbortMemoryTransfer() {
  if (Current().lines || Current().rotation) Finish();
}

TW_UINT16 OnImageMemXfer(const TripletCall& call) {
  auto* x = static_cast<TW_IMAGEMEMXFER*>(call.data);
  if (call.msg != MSG_GET) {
    Session().prepared = false;
    SetCondition(TWCC_BADPROTOCOL);
    if (!IsProtocolQuery(call.msg)) TwainErrorBox(kBox, TWCC_BADPROTOCOL);
    return TWRC_FAILURE;
  }
  if (!x) {
    SetCondition(TWCC_BADVALUE);
    return TWRC_FAILURE;
  }
  TransferState& t = Transfers();
  const ScanGeometry& g = Geometry();
  const TW_UINT32 given = x->Memory.Length;  // a packed field: no reference to it
  const DWORD length = std::min<TW_UINT32>(given, 65535);
  x->XOffset = 0;
  x->YOffset = t.linesDelivered;
  // Without a device there is nothing to scan; a scan the image
  // information could not prepare fails as it failed then.
  if (Limits().maxXResolution == 0) return Cancelled(*x);
  if (t.defaultInfo || !EnsurePrepared()) return Failed(*x, Session().prepareFailure);
  Session().phase = 2;
  // A buffer must hold more than one padded row, before the scan and after
  // it turned the image.
  Strips& strips = Current();
  const bool first = !strips.lines;
  if (length <= PaddedRow()) {
    ScanErrorBox(ActiveWindow(), kMsgAreaTooBig, nullptr);
    return Cancelled(*x);
  }
  if (first) {
    const ScanResult r = BeginScan();
    if (r != ScanResult::kDone) return Failed(*x, r);
  }
  const DWORD padded = PaddedRow();
  if (length <= padded) {
    ScanErrorBox(ActiveWindow(), kMsgAreaTooBig, nullptr);
    return Cancelled(*x);
  }
  TW_UINT16 code;
  BYTE* to = Destination(x->Memory, length, first, code);
  if (!to) return Refused(*x, code);

  const DWORD rows = std::min(length / padded, g.lines - t.linesDelivered);
  ScanResult r = strips.lines->Fill(length / padded);
  if (r != ScanResult::kDone) return Failed(*x, r);
  const DWORD n = std::min(rows, strips.lines->Ready());
  if (n == 0) return Refused(*x, TWCC_OPERATIONERROR);
  for (DWORD i = 0; i < n; ++i)
    PackLine(strips.lines->Line(i), g.rawLineBytes, g.bits, g.lineOffset, to + static_cast<size_t>(i) * g.bytesPerLine,
             g.bytesPerLine);
  strips.lines->Consume(n);
  if (g.bytesPerLine % 4 != 0)
    PadRows(to, static_cast<WORD>(g.bytesPerLine), static_cast<WORD>(4 - g.bytesPerLine % 4), static_cast<WORD>(n));
  x->Compression = TWCP_NONE;
  x->BytesPerRow = padded;
  x->BytesWritten = padded * n;
  x->Rows = n;
  x->Columns = g.width;
  t.linesDelivered += n;
  if (++strips.count % 10 == 0 && UpdateProgress(g.lines, t.linesDelivered)) {
    Finish();
    return TWRC_CANCEL;
  }
  if (t.linesDelivered < g.lines) return TWRC_SUCCESS;
  UpdateProgress(g.lines, g.lines);
  Finish();
  return TWRC_XFERDONE;
}
