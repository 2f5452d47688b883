// The printer build's about box (template 1099): caption and close button
// from the language module, up to six of the model's notice lines in 1896
// on, and the version line in 1897.
#include "dialogs.h"
#include "sheet.h"
#include "ui16/sheet_controls.h"
#include "ui16/trace.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

constexpr int kFirstNotice = 1896, kVersionLine = 1897, kClose = 1732;
constexpr int kMostNotices = 6;
constexpr UINT kCaption = 1099, kCloseText = 1732;

}  // namespace

void About_WM_INITDIALOG(HWND hDlg) {
  PROMPT* p = PromptOf(hDlg);
  if (!p) return;
  char text[256] = {};
  LoadStringA(p->hResource, kCaption, text, sizeof text);
  SetWindowTextA(hDlg, text);
  text[0] = '\0';
  LoadStringA(p->hResource, kCloseText, text, sizeof text);
  SetDlgItemTextA(hDlg, kClose, text);
  const PRNINFO* info = p->lpPrnInfo;
  for (int i = 0; info && info->lpsidCopyright && i < kMostNotices && i < info->nCopyright; ++i) {
    const SHORT id = info->lpsidCopyright[i];
    if (id == 0) break;
    char notice[256] = {};
    GetXPIidString(p->hXPI, p->sLanguage, id, notice, sizeof notice);
    SetDlgItemTextA(hDlg, kFirstNotice + i, notice);
  }
  SetDlgItemTextA(hDlg, kVersionLine, ABOUT_VERSION_LINE);
  PositionWindow(hDlg, -1, 25);
}

extern "C" INT_PTR CALLBACK GUIABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{IDCANCEL, 0}, {IDOK, 0}, {kClose, 0}, {0, 0}};
  return ModalSheetDialog(hDlg, message, wParam, lParam, [](HWND d, SHEETBASE*) { About_WM_INITDIALOG(d); }, kButtons);
}
