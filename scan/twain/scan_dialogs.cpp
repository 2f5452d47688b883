// The scan dialogs.
//
// The windows themselves (the preview window, the automatic and manual
// settings dialogs) are not built yet. Until they are, they count as
// dialogs that cannot be made: enabling with the user interface fails as
// it fails without memory for them, so that no application waits for a
// transfer that no window can start.
#include "scan_dialogs.h"

namespace {

struct DialogSet {
  bool exist = false;
  HWND owner = nullptr;
  bool manual = false;
};

DialogSet& Dialogs() {
  static DialogSet dialogs;
  return dialogs;
}

}  // namespace

bool CreateScanDialogs(HWND owner, bool manual) {
  Dialogs() = DialogSet();
  return false;
}

void DestroyScanDialogs(bool) { Dialogs() = DialogSet(); }

bool ScanDialogsExist() { return Dialogs().exist; }

bool ScanDialogsTakeEvent(void*) { return false; }
