// The dialog class's window procedure: every message goes to the dialog
// procedure first; what it leaves (FALSE) gets the dialog defaults.
#include "dialog_info.h"

namespace mfp::user {
namespace {

// Messages whose answer is the dialog procedure's return value itself
// rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return false;
  }
}

// DM_SETDEFID: the old default push button becomes a plain one and the new
// one the default.
void SetDefaultId(HWND dialog, DialogInfo& info, int id) {
  HWND old = GetDlgItem(dialog, info.defaultId);
  if (old && (SendMessageA(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  info.defaultId = id;
  HWND now = GetDlgItem(dialog, id);
  if (now && (SendMessageA(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessageA(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

LRESULT Defaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogInfo* info = InfoOf(dialog);
  switch (message) {
    case WM_CLOSE:
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case DM_GETDEFID:
      return info && info->defaultId ? MAKELONG(info->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (info) SetDefaultId(dialog, *info, static_cast<int>(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND to = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (to) SetFocus(to);
      return 0;
    }
    case WM_ACTIVATE:
      // Activation keeps the focus on an item: the first tab stop unless
      // one of the dialog's items has it already.
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND focus = GetFocus();
        if (!focus || !IsChild(dialog, focus)) {
          if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE)) SetFocus(first);
          else SetFocus(dialog);
        }
      }
      return 0;
    case WM_NCDESTROY:
      DropInfo(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  if (proc) {
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (!IsWindow(hDlg)) return 0;
    if (handled) return AnswersDirectly(Msg) ? handled : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
  }
  return Defaults(hDlg, Msg, wParam, lParam);
}
