// The commit of a sheet: once no page holds changes, the combination
// check, then the caller's record, the cover-page settings and, when the
// driver asked for it, the printer's stored defaults.
#include <cstring>

#include "faxrec/store.h"
#include "sheet.h"
#include "ui16/gui.h"
#include "ui16/trace.h"

namespace {

void SetPageResult(HWND page, LRESULT result) {
  if (page) SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
}

// The page size the summary worked out lives in the working copy's block
// until the commit (the caller's settings stay untouched before it).
void TakeTargetSize(FAXCOVERPAGEINFO* caller, const FAXCOVERPAGEINFO* working) {
  if (!caller || !working) return;
  caller->sTargetWidth = working->sTargetWidth;
  caller->sTargetLength = working->sTargetLength;
  caller->sOrientation = working->sOrientation;
}

}  // namespace

void SetResult(PROMPT* p, int page) {
  TraceEnter("SetResult");
  const bool known = page >= 0 && page < PROMPT_PAGES;
  if (known) p->bChanged[page] = 0;
  for (SHORT changed : p->bChanged) {
    if (changed) {
      TraceLeave("SetResult");
      return;  // another page has yet to apply
    }
  }
  HWND window = known ? p->hWnd[page] : nullptr;
  if (InvalidCombo(window, p)) {
    if (known) p->bChanged[page] = 1;
    SetPageResult(window, PSNRET_INVALID_NOCHANGEPAGE);
    p->sButton = 0;
    TraceLeave("SetResult");
    return;
  }
  if (p->lpDM->dmICMMethod > 256) p->lpDM->dmICMMethod = 1;
  SetPageResult(window, PSNRET_NOERROR);
  p->sButton = 1;
  if (p->lpDeviceInfo) std::memcpy(&p->lpGuiInfo->DeviceInfo, p->lpDeviceInfo, sizeof(DEVICE_INFO));
  FAXCOVERPAGEINFO* cover = CoverPageOf(p->lpGuiInfo);
  TakeTargetSize(cover, CoverPageOf(p->ZRB_lpGuiInfo));
  if (cover && !SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEUI, cover, sizeof *cover))
    Tracef(0, "ERROR: Unable to save the cover page settings.\n");
  if (p->wMode & 1) {
    TraceEnter("GuiSetPrinterData");
    GUISETPRINTERDATA(p->tcDeviceName, p->lpQLDM);
    TraceLeave("GuiSetPrinterData");
  }
  TraceLeave("SetResult");
}
