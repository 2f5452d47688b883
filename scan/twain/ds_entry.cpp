// DS_Entry: the one entry the source manager calls. It checks the origin,
// offers events to the dialogs, keeps the condition code and dispatches
// each DG/DAT/MSG triplet to its handler.
#include <cstring>

#include "capabilities.h"
#include "error_boxes.h"
#include "image_layout.h"
#include "identity.h"
#include "raw_scan.h"
#include "scan_dialogs.h"
#include "scanner_device.h"
#include "session_lock.h"
#include "transfer_setup.h"
#include "source_state.h"
#include "user_interface.h"

namespace {

using Handler = TW_UINT16 (*)(const TripletCall&);

struct DispatchEntry {
  TW_UINT16 dat;
  Handler handler;
};

TW_UINT16 OnStatus(const TripletCall& call) {
  if (call.msg != MSG_GET) {
    SetCondition(TWCC_BADPROTOCOL);
    if (!IsProtocolQuery(call.msg)) TwainErrorBox(168, TWCC_BADPROTOCOL);
    return TWRC_FAILURE;
  }
  if (!call.data) return TWRC_FAILURE;  // the code stays for a proper query
  std::memcpy(call.data, &Source().status, sizeof(TW_STATUS));
  return TWRC_SUCCESS;
}

// The handlers by data argument type, first match wins.
const DispatchEntry kControlTable[] = {
    {DAT_IDENTITY, OnIdentity},
    {DAT_USERINTERFACE, OnUserInterface},
    {DAT_CAPABILITY, OnCapability},
    {DAT_STATUS, OnStatus},
    {DAT_PENDINGXFERS, OnPendingXfers},
    {DAT_SETUPMEMXFER, OnSetupMemXfer},
    {DAT_SETUPFILEXFER, OnSetupFileXfer},
    {DAT_XFERGROUP, OnXferGroup},
    {0, nullptr},
};

const DispatchEntry kImageTable[] = {
    {DAT_IMAGEINFO, OnImageInfo},
    {DAT_IMAGELAYOUT, OnImageLayout},
    {DAT_IMAGEMEMXFER, OnImageMemXfer},
    {DAT_IMAGENATIVEXFER, OnImageNativeXfer},
    {DAT_IMAGEFILEXFER, OnImageFileXfer},
    {0, nullptr},
};

TW_UINT16 DispatchTriplet(const DispatchEntry* table, const TripletCall& call) {
  for (const DispatchEntry* e = table; e->handler; ++e)
    if (e->dat == call.dat) return e->handler(call);
  SetCondition(TWCC_BADPROTOCOL);
  return TWRC_FAILURE;
}

// Start-up runs at the first call: a library cannot refuse to load, so a
// failed start-up refuses every call instead.
bool Started() {
  static const bool started = StartSource();
  return started;
}

TW_UINT16 ProcessEvent(TW_MEMREF data) {
  auto* event = static_cast<TW_EVENT*>(data);
  if (!event || !ScanDialogsTakeEvent(event->pEvent)) return TWRC_NOTDSEVENT;
  event->TWMessage = MSG_NULL;
  return TWRC_DSEVENT;
}

// When the library leaves the process, the session and the device go too.
__attribute__((destructor)) void LeaveProcess() {
  DestroyScanDialogs(true);
  FinishRawScanRelease();
  ReleaseScanner();
  ReleaseSessionLock();
}

// The condition code of the last call of an application other than the
// one recorded.
TW_STATUS g_foreignStatus = {TWCC_SUCCESS, 0};

// A call of an application other than the one the open session belongs
// to. It sees the source as any application does while listing sources,
// and its open is refused as one more than the source takes; everything
// else is not the source's.
TW_UINT16 ForeignCall(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  if (dg != DG_CONTROL || !data) return TWRC_NOTDSEVENT;
  if (dat == DAT_IDENTITY && msg == MSG_GET) {
    auto* id = static_cast<TW_IDENTITY*>(data);
    const TW_UINT32 assigned = id->Id;
    std::memcpy(id, &Source().identity, sizeof *id);
    id->Id = assigned;
    return TWRC_SUCCESS;
  }
  if (dat == DAT_IDENTITY && msg == MSG_OPENDS) {
    g_foreignStatus.ConditionCode = TWCC_MAXCONNECTIONS;
    return TWRC_FAILURE;
  }
  if (dat == DAT_STATUS && msg == MSG_GET) {
    std::memcpy(data, &g_foreignStatus, sizeof g_foreignStatus);
    return TWRC_SUCCESS;
  }
  return TWRC_NOTDSEVENT;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) TW_UINT16 DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG,
                                                                     TW_UINT16 DAT, TW_UINT16 MSG,
                                                                     TW_MEMREF pData) {
  if (!Started()) {
    SetCondition(TWCC_BUMMER);
    return TWRC_FAILURE;
  }
  DataSource& s = Source();
  // Calls of another application while one is recorded are not ours but
  // for its listing of sources. A null origin is the source manager itself.
  if (s.application.Id != 0 && pOrigin && pOrigin->Id != s.application.Id) return ForeignCall(DG, DAT, MSG, pData);

  if (MSG == MSG_PROCESSEVENT) return ProcessEvent(pData);

  if (DG != DG_CONTROL && DAT != DAT_STATUS) SetCondition(TWCC_SUCCESS);
  const TripletCall call = {pOrigin, DG, DAT, MSG, pData};
  if (DG == DG_CONTROL) return DispatchTriplet(kControlTable, call);
  if (DG == DG_IMAGE) return DispatchTriplet(kImageTable, call);
  SetCondition(TWCC_BADPROTOCOL);
  return TWRC_FAILURE;
}
