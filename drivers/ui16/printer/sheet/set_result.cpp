// The commit of a sheet: once no page holds changes, the combination check,
// then the colour method, the settings file's profile and screen after a
// loaded settings set, the printer's stored defaults when the driver asked
// for them, and the committed copies.
#include <cstring>

#include "sheet.h"
#include "ui16/gui.h"
#include "ui16/quillon_section.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/strings.h"

void SetResult(PROMPT* p, int slot) {
  TraceEnter("SetResult");
  auto invalid = [](HWND window, SHEETBASE* s) { return InvalidCombo(window, static_cast<PROMPT*>(s)); };
  if (!BeginCommit(p, slot, invalid)) {
    TraceLeave("SetResult");
    return;
  }
  if (p->lpDM->dmICMMethod > 256) p->lpDM->dmICMMethod = 1;
  if (p->bQuickRestore) {
    p->bQuickRestore = 0;
    SetProfile(p->tcDeviceName, p->tcCurrentProfileName);
    SetScreen(p->tcDeviceName, p->tcCurrentScreenName);
  }
  if (p->wMode & 1) {
    TraceEnter("GuiSetPrinterData");
    GUISETPRINTERDATA(p->tcDeviceName, p->lpQLDM);
    TraceLeave("GuiSetPrinterData");
  }
  std::memcpy(p->AppliedGui, p->lpGui, sizeof p->AppliedGui);
  if (p->lpDeviceInfo) {
    p->AppliedDeviceInfo = *p->lpDeviceInfo;
    SetDeviceInfo(p->tcDeviceName, p->lpDeviceInfo);
  }
  lstrcpy(p->tcOldScreenName, p->tcCurrentScreenName);
  lstrcpy(p->tcOldProfileName, p->tcCurrentProfileName);
  TraceLeave("SetResult");
}
