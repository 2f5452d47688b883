// The view switch of the pages: the summary with its size line and the
// layout preview (5705), or the printer's picture (5706). The choice is
// the sheet's, so every page shows it as it becomes active.
#include "sheet.h"
#include "ui16/sheet_controls.h"

void ShowView(HWND page, const PROMPT* p) {
  if (!GetDlgItem(page, IDC_VIEW_SUMMARY)) return;
  CheckRadioButton(page, IDC_VIEW_SUMMARY, IDC_VIEW_PRINTER, p->sView ? IDC_VIEW_SUMMARY : IDC_VIEW_PRINTER);
  ShowControl(page, IDC_SIZE_LINE, p->sView != 0);
  EnableWindow(GetDlgItem(page, IDC_SIZE_LINE), p->sView != 0);
}

BOOL ViewCommand(HWND page, PROMPT* p, int id) {
  if (id != IDC_VIEW_SUMMARY && id != IDC_VIEW_PRINTER) return FALSE;
  p->sView = id == IDC_VIEW_SUMMARY ? 1 : 0;
  ShowView(page, p);
  RefreshBitmap(page, IDC_PREVIEW);
  return TRUE;
}
