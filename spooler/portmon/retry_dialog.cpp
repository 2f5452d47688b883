// Dialog 101, shown while a connection is refused and someone can answer:
// Retry, or its own Retry after five ticks of a one-second timer, or
// Cancel.
#include "port_dialogs.h"
#include "win/display.h"
#include "win/module.h"

namespace tcpmon {
namespace {

INT_PTR CALLBACK RetryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, kRetrySeconds);  // seconds left
      SetTimer(dialog, kRetryTimer, 1000, nullptr);
      return TRUE;
    case WM_TIMER: {
      if (wParam != kRetryTimer) return FALSE;
      LONG_PTR left = GetWindowLongPtrA(dialog, DWLP_USER) - 1;
      SetWindowLongPtrA(dialog, DWLP_USER, left);
      if (left <= 0)
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)) return FALSE;
      KillTimer(dialog, kRetryTimer);
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool UiCanBeShown() { return mfp::CurrentDialogDriver() != nullptr || mfp::DisplayActive(); }

INT_PTR AskToRetryConnection() {
  INT_PTR r = DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(kRetryDialog), nullptr, RetryDialogProc, 0);
  return r == IDOK ? IDOK : IDCANCEL;  // a dialog that could not be made gives up
}

}  // namespace tcpmon
