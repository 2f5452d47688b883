// The frame of every printer page.
#include "page_frame.h"

#include "easy_set_controls.h"
#include "sheet.h"
#include "win/resource.h"
#include "ui16/sheet_controls.h"
#include "win/strings.h"

// Runs what the printer pages share. PrinterPageMessage sends WM_INITDIALOG to InitPrinterPage,
// refreshes the easy sets, the view and the preview on activation, and leaves the rest to
// Generic_PageMessage. The state is looked up only after Generic_WM_INITDIALOG has run.
void InitPrinterPage(HWND hDlg, LPPROPSHEETPAGEA page, int slot) {
  Generic_WM_INITDIALOG(hDlg, page, slot);
  PROMPT* p = PromptOf(hDlg);
  if (!p) return;
  for (int id : {IDC_PAGE_TEXT, IDC_VIEW_SUMMARY, IDC_VIEW_PRINTER}) {
    if (!GetDlgItem(hDlg, id)) continue;
    char text[256] = {};
    // Each control's id is also its string's id; a string that does not load leaves the control's
    // text as it was.
    if (LoadStringA(p->hResource, UINT(id), text, sizeof text) > 0) SetDlgItemTextA(hDlg, id, text);
  }
  if (GetDlgItem(hDlg, IDC_SETTINGS_SETS)) FillSettingsSetCombo(p, hDlg);
  if (GetDlgItem(hDlg, IDC_EASY_SETS)) InitEasySetControls(hDlg, p);
  ShowView(hDlg, p);
}

INT_PTR PrinterPageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int slot, DWORD helpContext,
                           const int* hotSpots) {
  if (message == WM_INITDIALOG) {
    InitPrinterPage(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), slot);
    return TRUE;
  }
  if (NotifyCode(message, lParam) == PSN_SETACTIVE) {
    if (PROMPT* p = PromptOf(hDlg)) {
      if (GetDlgItem(hDlg, IDC_EASY_SETS)) ActivateEasySetControls(hDlg, p);
      ShowView(hDlg, p);
    }
    RefreshBitmap(hDlg, IDC_PREVIEW);
    return FALSE;
  }
  return Generic_PageMessage(hDlg, message, wParam, lParam, slot, helpContext, hotSpots);
}
