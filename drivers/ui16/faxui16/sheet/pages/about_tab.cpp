// The fax about tab (device template 3501, page index 7, no help button):
// the device's name and the fax software's version line, then the
// module's texts 8073 to 8079; the shared handlers and the logo link.
#include "sheet.h"
#include "ui16/trace.h"
#include "win/resource.h"

namespace {

constexpr int kFirstLine = 3502, kLines = 9, kClose = 1036;
constexpr UINT kFirstText = 8071, kCaptionText = 8067;
constexpr char kModelName[] = "VERANTO 7140";
constexpr char kVersionLine[] = "Zenvik Version V1.00";
constexpr int kMostText = 256;

void ZRB_About_WM_INITDIALOG(HWND hDlg, PROMPT* p) {
  TraceEnter("ZRB_AboutTab_WM_INITDIALOG");
  char text[kMostText] = {};
  if (p->hWnd[PAGE_ABOUT] != hDlg) {  // shown as a dialog of its own
    LoadStringA(p->hResource, kCaptionText, text, sizeof text);
    SetWindowTextA(hDlg, text);
  }
  for (int i = 0; i < kLines; ++i) {
    text[0] = '\0';
    LoadStringA(p->hResource, kFirstText + UINT(i), text, sizeof text);
    SetDlgItemTextA(hDlg, kFirstLine + i, text);
  }
  SetDlgItemTextA(hDlg, kFirstLine, kModelName);
  SetDlgItemTextA(hDlg, kFirstLine + 1, kVersionLine);
  TraceLeave("ZRB_AboutTab_WM_INITDIALOG");
}

BOOL ZRB_About_WM_COMMAND(HWND hDlg, int id) {
  if (id != IDCANCEL && id != kClose) return FALSE;
  EndDialog(hDlg, 0);
  return TRUE;
}

}  // namespace

extern "C" INT_PTR CALLBACK ZRB_GUIABOUTTABDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) return FALSE;  // nothing of its own to draw
  if (message == WM_COMMAND) return ZRB_About_WM_COMMAND(hDlg, LOWORD(wParam));
  INT_PTR answer = Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_ABOUT, 0);
  PROMPT* p = PromptOf(hDlg);
  if (message == WM_INITDIALOG && p) ZRB_About_WM_INITDIALOG(hDlg, p);
  if (NotifyCode(message, lParam) == PSN_APPLY) return TRUE;
  return answer;
}
