// Start-up, identity, opening and closing of the source.
#include "identity.h"

#include <cstring>

#include "capability_state.h"
#include "error_boxes.h"
#include "raw_scan.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "session_lock.h"
#include "source_strings.h"
#include "source_trace.h"
#include "transfer_setup.h"
#include "transfer_state.h"
#include "user_interface.h"

namespace {

constexpr int kIdentityText = 34;  // every text field of TW_IDENTITY

void LoadText(UINT id, char* field) { LoadSourceString(id, field, kIdentityText); }

// Peer strings need not be terminated: compare within the field's size.
std::string FieldText(const char* field) { return std::string(field, strnlen(field, kIdentityText)); }

void TerminateFields(TW_IDENTITY& id) {
  id.Version.Info[kIdentityText - 1] = 0;
  id.Manufacturer[kIdentityText - 1] = 0;
  id.ProductFamily[kIdentityText - 1] = 0;
  id.ProductName[kIdentityText - 1] = 0;
}

bool InitResources() {
  // Cursors and the screen size come with the window family.
  return LoadKeyNames();
}

TW_UINT16 OpenDs(const TripletCall& call) {
  DataSource& s = Source();
  // One session at a time, per user: refused while any session holds it;
  // a lock that cannot be had at all is an operation error.
  if (s.state != kStateClosed) {
    SetCondition(TWCC_MAXCONNECTIONS);
    return TWRC_FAILURE;
  }
  switch (AcquireSessionLock()) {
    case SessionLockResult::kTaken: break;
    case SessionLockResult::kHeld:
      SourceTrace("MSG_OPENDS refused: another session of this user is open");
      SetCondition(TWCC_MAXCONNECTIONS);
      return TWRC_FAILURE;
    default:
      SetCondition(TWCC_OPERATIONERROR);
      return TWRC_FAILURE;
  }
  if (!call.origin || !call.data) {
    ReleaseSessionLock();
    SetCondition(TWCC_BADVALUE);
    return TWRC_FAILURE;
  }
  std::memcpy(&s.application, call.origin, sizeof s.application);
  TerminateFields(s.application);
  s.ownApplication = FieldText(call.origin->ProductName) == SourceString(kStrModelName, 35);
  std::memcpy(&s.identity, call.data, sizeof s.identity);
  TerminateFields(s.identity);

  CapabilityState& caps = Capabilities();
  AllowDefaultPixelTypes(caps);
  LoadSettings();
  CapabilitiesFromSettings(caps, Settings().mode, Settings().unit);

  ProbeScanner(ActiveWindow());
  if (Limits().maxXResolution == 0) {
    // No device, one another session holds, or one that reported an
    // error: nothing of the session stays.
    const bool busy = ScannerBusy();
    SourceTrace(busy ? "MSG_OPENDS refused: the scanner is held by another session"
                     : "MSG_OPENDS failed: no scanner answered");
    ReleaseScanner();
    s.application.Id = 0;
    ReleaseSessionLock();
    SetCondition(busy ? TWCC_MAXCONNECTIONS : TWCC_OPERATIONERROR);
    return TWRC_FAILURE;
  }
  KeepScannerClaim(true);
  s.state = kStateOpen;
  return TWRC_SUCCESS;
}

TW_UINT16 CloseDs() {
  DataSource& s = Source();
  TW_UINT16 result = TWRC_SUCCESS;
  if (SourceIsOpen()) {
    // Whatever enabling set up goes first, as MSG_DISABLEDS would take it.
    TeardownUserInterface(true);
    s.application.Id = 0;
    s.state = kStateClosed;
  } else {
    SetCondition(TWCC_SEQERROR);
    TwainErrorBox(166, TWCC_SEQERROR);
    result = TWRC_FAILURE;
  }
  // The session ends here, and with it the device and the memory a
  // memory transfer kept.
  AbortMemoryTransfer();
  EndTransfer();
  FinishRawScanRelease();
  FreeOwnTransferBlock();
  ReleaseScanner();
  ReleaseSessionLock();
  return result;
}

}  // namespace

bool StartSource() {
  DataSource& s = Source();
  TW_IDENTITY& id = s.identity;
  std::memset(&id, 0, sizeof id);
  id.Version.MajorNum = 1;
  id.Version.MinorNum = 6;
  id.Version.Language = TWLG_USA;
  id.Version.Country = TWCY_USA;
  LoadText(kStrVersionInfo, id.Version.Info);
  id.ProtocolMajor = 1;
  id.ProtocolMinor = 9;
  id.SupportedGroups = DG_CONTROL | DG_IMAGE;
  LoadText(kStrManufacturer, id.Manufacturer);
  LoadText(kStrProductFamily, id.ProductFamily);
  LoadText(kStrModelName, id.ProductName);
  s.application.Id = 0;
  return InitResources();
}

TW_UINT16 OnIdentity(const TripletCall& call) {
  switch (call.msg) {
    case MSG_GET:
      if (!call.data) {
        SetCondition(TWCC_BADVALUE);
        return TWRC_FAILURE;
      }
      std::memcpy(call.data, &Source().identity, sizeof(TW_IDENTITY));
      return TWRC_SUCCESS;
    case MSG_OPENDS:
      return OpenDs(call);
    case MSG_CLOSEDS:
      return CloseDs();
    default:
      SetCondition(TWCC_BADPROTOCOL);
      if (!IsProtocolQuery(call.msg)) TwainErrorBox(160, TWCC_BADPROTOCOL);
      return TWRC_FAILURE;
  }
}
