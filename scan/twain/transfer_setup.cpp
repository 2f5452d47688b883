// The queries and set-ups around a transfer: pending transfers, memory and
// file set-up, the transfer group and the image information.
#include "transfer_setup.h"

#include <cstring>

#include "capability_state.h"
#include "error_boxes.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "transfer_state.h"

namespace {

// A message the triplet does not take: refused with the box of its row,
// without one for the queries of newer applications.
TW_UINT16 BadMessage(TW_UINT16 msg, UINT box) {
  return RefuseTriplet(TWCC_BADPROTOCOL, IsProtocolQuery(msg) ? 0 : box);
}

// Both ends are included.
bool StateIn(int low, int high) { return Source().state >= low && Source().state <= high; }

// MSG_RESET is not counted as a query, so each handler that takes it has to name it.
bool IsQuery(TW_UINT16 msg) { return msg == MSG_GET || msg == MSG_GETCURRENT || msg == MSG_GETDEFAULT; }

// Whether a document waits in the feeder after one the feeder gave.
TW_UINT16 CountPending(TW_PENDINGXFERS& pending, TW_UINT16 result) {
  // Cleared before the scanner is touched, so the failure returns below leave a count of 0.
  pending.Count = 0;
  pending.EOJ = 0;
  // A failed open returns without CloseScanner. Once the open succeeds, each way out has to close
  // the scanner again.
  if (OpenScanner() != 0) {
    ScanErrorBox(ActiveWindow(), kMsgScannerNotReady, nullptr);
    SetCondition(TWCC_OPERATIONERROR);
    return TWRC_FAILURE;
  }
  DeviceState state;
  if (!GetDeviceState(&state)) {
    ScanErrorBox(ActiveWindow(), kMsgMachineError, nullptr);
    CloseScanner();
    SetCondition(TWCC_OPERATIONERROR);
    return TWRC_FAILURE;
  }
  // Both conditions are needed: a sheet lying in the feeder does not count when the session is not
  // a feeder one. The count is only ever 0 or 1, however many sheets wait.
  if (DocumentInFeeder(state) && Session().feeder) pending.Count = 1;
  CloseScanner();
  return result;
}

}  // namespace

// The three accepted messages all end in the same count; ending or resetting a transfer changes no
// transfer state here.
TW_UINT16 OnPendingXfers(const TripletCall& call) {
  auto* pending = static_cast<TW_PENDINGXFERS*>(call.data);
  if (call.msg != MSG_GET && call.msg != MSG_ENDXFER && call.msg != MSG_RESET) return BadMessage(call.msg, 169);
  if (!pending) return RefuseTriplet(TWCC_BADVALUE);
  TW_UINT16 result = TWRC_SUCCESS;
  // This refusal does not return at once. The structure is still filled, and CountPending hands
  // the result back unless the scanner itself fails.
  if (call.msg == MSG_GET && !SourceIsOpen()) result = RefuseTriplet(TWCC_SEQERROR, 169);
  return CountPending(*pending, result);
}

// The message is checked before the state and the state before the data, so an unknown message in
// a wrong state is refused as a bad protocol. MSG_SET and MSG_RESET succeed without changing
// anything and may come with null data.
TW_UINT16 OnSetupMemXfer(const TripletCall& call) {
  auto* setup = static_cast<TW_SETUPMEMXFER*>(call.data);
  if (!IsQuery(call.msg) && call.msg != MSG_SET && call.msg != MSG_RESET) return BadMessage(call.msg, 172);
  if (!StateIn(kStateOpen, kStateReady)) return RefuseTriplet(TWCC_SEQERROR, 172);
  if (call.msg == MSG_SET || call.msg == MSG_RESET) return TWRC_SUCCESS;
  if (!setup) return RefuseTriplet(TWCC_BADVALUE);
  // With a transfer ready the image's lines are known.
  if (Source().state == kStateReady && Limits().maxXResolution != 0) EnsurePrepared();
  // Two image lines, each rounded up to 4 bytes: for 7650 bytes per line, 7653 / 4 = 1913, times 8
  // = 15304, which is 2 * 7652.
  setup->MinBufSize = (Geometry().bytesPerLine + 3) / 4 * 8;
  setup->MaxBufSize = 65535;
  setup->Preferred = 65000;
  return TWRC_SUCCESS;
}

TW_UINT16 OnSetupFileXfer(const TripletCall& call) {
  auto* setup = static_cast<TW_SETUPFILEXFER*>(call.data);
  if (!IsQuery(call.msg) && call.msg != MSG_SET && call.msg != MSG_RESET) return BadMessage(call.msg, 173);
  if (!StateIn(kStateOpen, kStateReady)) return RefuseTriplet(TWCC_SEQERROR, 173);
  if (!setup) return RefuseTriplet(TWCC_BADVALUE);
  TransferState& t = Transfers();
  CapabilityState& c = Capabilities();
  switch (call.msg) {
    case MSG_GET:
    case MSG_GETCURRENT:
      // The query also writes to the transfer state: format and file name there become the ones
      // reported, replacing a name set earlier.
      setup->Format = t.fileFormat = c.imageFileFormat;
      std::memset(setup->FileName, 0, sizeof setup->FileName);
      std::strcpy(setup->FileName, kDefaultTransferFile);
      t.fileName = kDefaultTransferFile;
      return TWRC_SUCCESS;
    // Only the format is answered and stored; both file names stay as they were.
    case MSG_GETDEFAULT: setup->Format = t.fileFormat = TWFF_BMP; return TWRC_SUCCESS;
    default:
      t.fileFormat = setup->Format;
      if (setup->Format != TWFF_TIFF && setup->Format != TWFF_BMP) return RefuseTriplet(TWCC_BUMMER);
      // The application's name need not be terminated within its field.
      t.fileName.assign(setup->FileName, strnlen(setup->FileName, sizeof setup->FileName - 1));
      // Kept only for an accepted format; a later MSG_GET reports it from here.
      c.imageFileFormat = setup->Format;
      return TWRC_SUCCESS;
  }
}

TW_UINT16 OnXferGroup(const TripletCall& call) {
  auto* group = static_cast<TW_UINT32*>(call.data);
  if (!IsQuery(call.msg) && call.msg != MSG_SET && call.msg != MSG_RESET) return BadMessage(call.msg, 174);
  if (!StateIn(kStateOpen, kStateReady)) return RefuseTriplet(TWCC_SEQERROR, 174);
  // Accepted without looking at the data, so the null check comes after it. The other messages,
  // MSG_RESET included, are answered with the image group.
  if (call.msg == MSG_SET) return TWRC_SUCCESS;
  if (!group) return RefuseTriplet(TWCC_BADVALUE);
  *group = DG_IMAGE;
  return TWRC_SUCCESS;
}

TW_UINT16 OnImageInfo(const TripletCall& call) {
  auto* info = static_cast<TW_IMAGEINFO*>(call.data);
  if (call.msg != MSG_GET) return BadMessage(call.msg, 182);
  if (Source().state != kStateReady && Source().state != kStateTransferring) return RefuseTriplet(TWCC_SEQERROR, 182);
  if (!info) return RefuseTriplet(TWCC_BADVALUE);
  TransferState& t = Transfers();
  // With no resolution limit known, the preparation is not even tried. The flag stays in the
  // transfer state after this call.
  t.defaultInfo = Limits().maxXResolution == 0 || !EnsurePrepared();
  ScanGeometry g = Geometry();
  if (t.defaultInfo) {
    g = ScanGeometry();
    g.bits = 8;
    g.xResolution = g.yResolution = 300;
    g.kind = kKindGray;
    g.width = g.lines = 100;
  }
  // Clears the BitsPerSample entries that the cases below do not set.
  std::memset(info, 0, sizeof *info);
  // The resolution is a fixed-point number with its whole part first: 300 dpi becomes {300, 0}.
  info->XResolution = {static_cast<TW_INT16>(g.xResolution), 0};
  info->YResolution = {static_cast<TW_INT16>(g.yResolution), 0};
  // A turn yet to come swaps the sides.
  const bool turns = !t.defaultInfo && Settings().rotation != 0 && !Session().scanning && Session().phase != 2;
  // With a turn pending, 2550 pixels by 3300 lines is reported as 3300 wide and 2550 long. While
  // scanning, or in phase 2, the geometry's sides are reported as they stand.
  info->ImageWidth = static_cast<TW_INT32>(turns ? g.lines : g.width);
  info->ImageLength = static_cast<TW_INT32>(turns ? g.width : g.lines);
  info->BitsPerPixel = static_cast<TW_INT16>(g.bits);
  info->Planar = FALSE;
  info->Compression = TWCP_NONE;
  switch (g.kind) {
    case kKindBlackWhite:
      info->SamplesPerPixel = 1;
      info->BitsPerSample[0] = 1;
      info->PixelType = TWPT_BW;
      break;
    case kKindGray:
      info->SamplesPerPixel = 1;
      info->BitsPerSample[0] = 8;
      info->PixelType = TWPT_GRAY;
      break;
    // Any kind other than black and white or gray is reported as RGB.
    default:
      info->SamplesPerPixel = 3;
      info->BitsPerSample[0] = info->BitsPerSample[1] = info->BitsPerSample[2] = 8;
      info->PixelType = TWPT_RGB;
      break;
  }
  return TWRC_SUCCESS;
}
