// The error dialog (template 1001) that the combination check shows over
// the applying page: the caption and four lines of text from the language
// module, the system's stop icon, and a Close button. Its argument is the
// sheet state, whose sParam names the kind of error (1072: settings that
// cannot be used together).
#include "control_helpers.h"
#include "sheet.h"
#include "ui16/trace.h"
#include "win/resource.h"

namespace {

constexpr int kIcon = 1022, kDetails = 1057, kFirstLine = 1059, kClose = 1036;
constexpr int kIdOk = 3002, kIdCancel = 3003;
constexpr UINT kFirstText = 1085, kCloseText = 8083;
constexpr int kLines = 4;
constexpr int kMostText = 256;

void SetText(HWND hDlg, PROMPT* p, int id, UINT string) {
  char text[kMostText] = {};
  LoadStringA(p->hResource, string, text, sizeof text);
  SetDlgItemTextA(hDlg, id, text);
}

void Init(HWND hDlg, PROMPT* p) {
  TraceEnter("Error_WM_INITDIALOG");
  char caption[kMostText] = {};
  LoadStringA(p->hResource, UINT(p->sParam), caption, sizeof caption);
  SetWindowTextA(hDlg, caption);
  HWND details = GetDlgItem(hDlg, kDetails);
  EnableWindow(details, FALSE);
  ShowWindow(details, SW_HIDE);
  SendDlgItemMessageA(hDlg, kIcon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_HAND)), 0);
  for (int i = 0; i < kLines; ++i) SetText(hDlg, p, kFirstLine + i, kFirstText + i);
  SetText(hDlg, p, kClose, kCloseText);
  PositionWindow(hDlg, -1, 25);
  TraceLeave("Error_WM_INITDIALOG");
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIERRORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{IDCANCEL, 1}, {kClose, 1}, {kIdCancel, 1}, {kIdOk, 0}, {0, 0}};
  return ModalSheetDialog(
      hDlg, message, wParam, lParam, [](HWND d, SHEETBASE* s) { Init(d, static_cast<PROMPT*>(s)); }, kButtons);
}
