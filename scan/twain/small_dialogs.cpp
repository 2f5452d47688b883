// The small dialogs: the pause that lets hidden windows leave the screen,
// the About box and the calibration box, and RunDialog.
#include <string>

#include "scan_dialog_state.h"
#include "source_strings.h"
#include "window_placement.h"
#include "win/dialog.h"
#include "win/module.h"

namespace {

constexpr UINT_PTR kPauseTimer = 1;
constexpr UINT kStrAboutText = 403;
constexpr UINT kStrVersion = 3;
constexpr int kIdAboutText = 781, kIdAboutVersion = 782;

}  // namespace

INT_PTR RunDialog(int templateId, HWND owner, DLGPROC procedure) {
  if (!procedure) return 0;
  return DialogBoxParamA(SourceInstance(), MAKEINTRESOURCE(templateId), owner, procedure, 0);
}

// Dialog 950: made 0 x 0 at (0, 0), ended by a 1 ms timer (or by Cancel,
// or by Enter, the answer a dialog without buttons gets when no one waits
// for the timer). Other messages are the dialog manager's (FALSE).
INT_PTR CALLBACK PauseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
      SetTimer(dialog, kPauseTimer, 1, nullptr);
      return TRUE;
    case WM_TIMER:
      KillTimer(dialog, kPauseTimer);
      EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
        KillTimer(dialog, kPauseTimer);
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Dialog 780: the about text and the version, centred; OK or Cancel ends it.
INT_PTR CALLBACK AboutDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(dialog, 1);
      SetDlgItemTextA(dialog, kIdAboutText, SourceString(kStrAboutText, 256).c_str());
      std::string version = SourceString(kStrVersion, 35);
      while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
      SetDlgItemTextA(dialog, kIdAboutVersion, version.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK Calib(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  CenterDialog(dialog, 1);
  BringWindowToTop(dialog);
  return TRUE;
}
