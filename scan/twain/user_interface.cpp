// Enabling and disabling the source.
#include "user_interface.h"

#include "adjust_settings.h"
#include "brightness_contrast.h"
#include "error_boxes.h"
#include "notifications.h"
#include "scan_dialogs.h"
#include "scan_settings.h"

namespace {

TW_UINT16 EnableDs(const TripletCall& call) {
  DataSource& s = Source();
  if (s.state != kStateOpen) {
    SetCondition(TWCC_SEQERROR);
    TwainErrorBox(163, TWCC_SEQERROR);
    return TWRC_FAILURE;
  }
  if (!call.data) {
    SetCondition(TWCC_BADVALUE);
    return TWRC_FAILURE;
  }
  const TW_USERINTERFACE& ui = *static_cast<TW_USERINTERFACE*>(call.data);
  s.owner = static_cast<HWND>(ui.hParent);
  if (ui.ShowUI) {
    if (!CreateScanDialogs(s.owner, Settings().manual == 1)) {
      SetCondition(TWCC_LOWMEMORY);
      TwainErrorBox(163, TWCC_LOWMEMORY);
      return TWRC_FAILURE;
    }
    s.state = kStateEnabled;
    // An application without an event loop of its own for the dialogs
    // gets the source's loop until Scan or Close.
    if (!ApplicationPumpsEvents(s.owner)) RunScanDialogs();
    return TWRC_SUCCESS;
  }
  // Without the dialogs every adjustment is neutral but the negotiated
  // brightness or contrast, and the image is ready at once.
  NeutralAdjustmentsForScan();
  Settings().sharp = 0;
  Settings().rotation = 0;
  NotifyXferReady();
  return TWRC_SUCCESS;
}

TW_UINT16 DisableDs(const TripletCall& call) {
  DataSource& s = Source();
  if (!SourceIsOpen()) {
    SetCondition(TWCC_SEQERROR);
    TwainErrorBox(164, TWCC_SEQERROR);
    return TWRC_FAILURE;
  }
  const auto* ui = static_cast<const TW_USERINTERFACE*>(call.data);
  TeardownUserInterface(!ui || !ui->ShowUI);
  s.state = kStateOpen;
  return TWRC_SUCCESS;
}

}  // namespace

void TeardownUserInterface(bool hideFirst) { DestroyScanDialogs(hideFirst); }

TW_UINT16 OnUserInterface(const TripletCall& call) {
  switch (call.msg) {
    case MSG_ENABLEDS:
      return EnableDs(call);
    case MSG_DISABLEDS:
      return DisableDs(call);
    default:
      SetCondition(TWCC_BADPROTOCOL);
      if (!IsProtocolQuery(call.msg)) TwainErrorBox(161, TWCC_BADPROTOCOL);
      return TWRC_FAILURE;
  }
}
