// The view switch of the Setup, Paper and Options pages: the summary with
// its size line and the layout preview (5705), or the printer's picture
// (5706).
#include "sheet.h"
#include "ui16/sheet_controls.h"

BOOL ViewCommand(HWND page, PROMPT* p, int id) {
  if (id != IDC_VIEW_SUMMARY && id != IDC_VIEW_PRINTER) return FALSE;
  p->sView = id == IDC_VIEW_SUMMARY ? 1 : 0;
  ShowControl(page, IDC_SIZE_LINE, p->sView != 0);
  EnableWindow(GetDlgItem(page, IDC_SIZE_LINE), p->sView != 0);
  RefreshBitmap(page, IDC_PREVIEW);
  return TRUE;
}
