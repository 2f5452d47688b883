// The scan dialogs.
//
// The windows themselves (the preview window, the automatic and manual
// settings dialogs) are not built yet; until they are, enabling with the
// user interface keeps their place without windows, so the session runs
// through the states as it will with them: no event is taken, and the user
// ends the session through the application.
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
  DialogSet& d = Dialogs();
  d.exist = true;
  d.owner = owner;
  d.manual = manual;
  return true;
}

void DestroyScanDialogs(bool) { Dialogs() = DialogSet(); }

bool ScanDialogsExist() { return Dialogs().exist; }

bool ScanDialogsTakeEvent(void*) { return false; }
