// The fax build's rules for the shared page handlers: its help table, the
// logo, the summary painted by every page, and the fonts page's apply
// table released with the page.
#include "sheet.h"
#include "win/windowsx.h"

namespace {

const int kHandControls[] = {IDC_LOGO, 0};

void PaintSummary(HWND hDlg, HDC hdc, SHEETBASE* sheet) { UpdateSummary(hDlg, hdc, static_cast<PROMPT*>(sheet), TRUE); }

BOOL ReleasePage(HWND, SHEETBASE* sheet, int slot) {
  auto* p = static_cast<PROMPT*>(sheet);
  if (slot == PAGE_FONTS) {
    if (p->tcApplyFontSub) GlobalFreePtr(p->tcApplyFontSub);
    p->tcApplyFontSub = nullptr;
    p->sApplyFontSubCount = 0;
  }
  return TRUE;
}

}  // namespace

const SHEETRULES kFaxSheetRules = {Help_IDs, IDC_LOGO, kHandControls, PaintSummary, nullptr, nullptr, ReleasePage,
                                   nullptr};
