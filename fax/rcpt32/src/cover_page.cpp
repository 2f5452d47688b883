// The Cover Sheet page (template 3830), for now a placeholder: the cover
// settings stay as the sheet read them ("CoverPagePout" with the sender of
// "CoverPageUI"), and its apply takes part in saving like the full page's.
#include "sheet_state.h"
#include "win/winhelp.h"

namespace rcpt {

INT_PTR CALLBACK CoverSheetPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    AttachPageWindow(page, lParam, kCoverPage);
    return TRUE;
  }
  RECEIVERSHEETINFO* state = StateOf(page);
  if (!state) return FALSE;
  if (message == WM_NOTIFY) {
    const auto* n = reinterpret_cast<const NMHDR*>(lParam);
    if (n->code == PSN_HELP) ShowPageHelp(state, page, 600);
    if (n->code == PSN_APPLY) SaveReceiverState(state, kCoverPage);
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
  }
  if (message == WM_HELP) {
    ShowContextHelp(state, page, reinterpret_cast<const HELPINFO*>(lParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace rcpt
