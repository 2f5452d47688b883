// What the image transfers keep between calls, and the end every transfer
// shares.
#pragma once

#include <string>

#include "scan_session.h"
#include "source_state.h"

struct TransferState {
  // The file transfer's format (the image file format capability's, set
  // with it or with DAT_SETUPFILEXFER) and file, a path of the
  // application's; empty until DAT_SETUPFILEXFER names one.
  WORD fileFormat = TWFF_BMP;
  std::string fileName;
  // Lines the memory transfer delivered so far.
  DWORD linesDelivered = 0;
  // DAT_IMAGEINFO had to answer without a device.
  bool defaultInfo = false;
  // The source's own memory-transfer block (TWMF_DSOWNS), kept from strip
  // to strip and until the next such transfer or MSG_CLOSEDS.
  TW_HANDLE ownBlock = nullptr;
  bool ownBlockPointer = false;
};

TransferState& Transfers();

// The name a file transfer writes when none was set up.
constexpr const char* kDefaultTransferFile = "TWAIN.TMP";

void FreeOwnTransferBlock();

// The end of every transfer: the image stream and any image file closed
// and deleted, the scan's flags cleared, the scan dialogs shown again when
// they are up.
void EndTransfer();

// The answer to a scan that did not end well: TWRC_CANCEL for the user's
// cancel, else TWRC_FAILURE with the condition code of what failed (the
// device, the disk, the memory).
TW_UINT16 ScanFailure(ScanResult r);

// Prepares the scan unless it is; false when it cannot be.
bool EnsurePrepared();
