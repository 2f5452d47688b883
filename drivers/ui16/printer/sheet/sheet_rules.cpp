// The printer build's rules for the shared page handlers: the help table
// and its topic remaps, the hand cursor over the size line and the logo,
// the click that switches the size line's unit, the about and load-set
// commands every page answers, the summary (or the printer picture) and the
// colour sample painted by the pages that hold them, and what
// a page or dialog releases when it goes.
#include "dialogs.h"
#include "easy_set_controls.h"
#include "page_controls.h"
#include "sheet.h"
#include "summary.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"
#include "win/paint.h"
#include "win/windowsx.h"

namespace {

const int kHandControls[] = {IDC_SIZE_LINE, IDC_LOGO, 0};

void Paint(HWND hDlg, HDC hdc, SHEETBASE* sheet) {
  auto* p = static_cast<PROMPT*>(sheet);
  if (!p->bDeviceProperties) DrawSampleDOC(hDlg, hdc, p);
  DisplayLayout(hDlg, hdc);
  DrawLogo(hDlg, hdc, p);
}

void Click(HWND hDlg, SHEETBASE* sheet, POINT pt) {
  auto* p = static_cast<PROMPT*>(sheet);
  if (!GetDlgItem(hDlg, IDC_SIZE_LINE) || !PointInControl(hDlg, pt, IDC_SIZE_LINE)) return;
  p->bLayoutMetric = p->bLayoutMetric ? 0 : 1;
  if (p->hHandCursor) SetCursor(p->hHandCursor);
  InvalidateRect(hDlg, nullptr, FALSE);
  RefreshBitmap(hDlg, IDC_PREVIEW);
}

BOOL Command(HWND hDlg, SHEETBASE* sheet, int slot, WPARAM wParam, LPARAM, BOOL* answer) {
  auto* p = static_cast<PROMPT*>(sheet);
  if (EasySetCommand(hDlg, p, LOWORD(wParam), HIWORD(wParam))) {
    *answer = TRUE;
    return TRUE;
  }
  switch (LOWORD(wParam)) {
    case IDC_ABOUT:
      *answer = BOOL(DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_ABOUT), hDlg, GUIABOUTDLGPROC,
                                     reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p))));
      return TRUE;
    case IDC_LOAD_SET:
      LoadChosenSettingsSet(hDlg, p, slot);
      *answer = FALSE;
      return TRUE;
  }
  return FALSE;
}

BOOL Release(HWND, SHEETBASE* sheet, int slot) {
  auto* p = static_cast<PROMPT*>(sheet);
  switch (slot) {
    case SLOT_FONTS:
      if (p->tcApplyFontSub) GlobalFreePtr(p->tcApplyFontSub);
      p->tcApplyFontSub = nullptr;
      p->sApplyFontSubCount = 0;
      break;
  }
  // The colour dialogs open over a page whose help stays.
  return slot != SLOT_COLOUR_DIALOGS && slot != SLOT_COLOUR_DIALOGS2;
}

DWORD HelpTopic(const SHEETBASE* sheet, DWORD topic) {
  auto* p = static_cast<const PROMPT*>(sheet);
  if (topic == 500 && p->lpGui && p->lpGui->ulColorMode == 1) return 525;
  if (topic == 400 && p->lpPrnInfo && p->lpPrnInfo->sPDL == 3) return 450;
  return topic;
}

}  // namespace

const SHEETRULES kPrinterSheetRules = {Help_IDs, IDC_LOGO, kHandControls, Paint, Click, Command, Release, HelpTopic};
