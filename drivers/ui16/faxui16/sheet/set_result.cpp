// The commit of a sheet: once no page holds changes, the combination
// check, then the caller's record, the cover-page settings and, when the
// driver asked for it, the printer's stored defaults.
#include <cstring>

#include "faxrec/store.h"
#include "sheet.h"
#include "ui16/gui.h"
#include "ui16/trace.h"

namespace {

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
  auto invalid = [](HWND window, SHEETBASE* s) { return InvalidCombo(window, static_cast<PROMPT*>(s)); };
  if (!BeginCommit(p, page, invalid)) {
    TraceLeave("SetResult");
    return;
  }
  if (p->lpDM->dmICMMethod > 256) p->lpDM->dmICMMethod = 1;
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
