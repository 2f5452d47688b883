// Transfer state and the common end of the transfers.
#include "transfer_state.h"

#include "image_stream.h"
#include "raw_scan.h"
#include "scan_dialogs.h"
#include "twain_memory.h"

// Keeps one transfer record for the whole process and ends or fails the transfers that share it.
TransferState& Transfers() {
  static TransferState state;
  return state;
}

void FreeOwnTransferBlock() {
  TransferState& t = Transfers();
  TwainFree(t.ownBlock);
  // The null makes a repeated call harmless, since free(nullptr) does nothing.
  t.ownBlock = nullptr;
}

// Leaves `ownBlock` alone, so that block outlives the transfer.
void EndTransfer() {
  CloseImageStream();
  DeleteImageFile();
  DeleteRawScan();
  ScanSession& s = Session();
  s.phase = 0;
  s.prepared = s.scanning = s.imageOpen = false;
  ShowScanWindows();  // the dialogs, hidden while the transfer scanned
}

TW_UINT16 ScanFailure(ScanResult r) {
  switch (r) {
    case ScanResult::kCancelled: return TWRC_CANCEL;
    // Failures set the condition before returning; a cancel sets none.
    case ScanResult::kDiskError: SetCondition(TWCC_WRITEERROR); break;
    case ScanResult::kNoMemory: SetCondition(TWCC_LOWMEMORY); break;
    default: SetCondition(TWCC_OPERATIONERROR); break;
  }
  return TWRC_FAILURE;
}

bool EnsurePrepared() { return Session().prepared || PrepareScan(); }
