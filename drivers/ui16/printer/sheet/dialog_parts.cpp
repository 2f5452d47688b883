// The watermark and overlay parts of the sheet state (dialog_parts.h).
#include "dialog_parts.h"

#include <cstring>

#include "dialogs.h"
#include "page_controls.h"
#include "sheet.h"
#include "ui16/font_faces.h"
#include "ui16/watermark_list.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

template <size_t N, size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
  const size_t n = strnlen(from, M) < N ? strnlen(from, M) : N - 1;
  std::memcpy(to, from, n);
  to[n] = '\0';
}

QLDEVMODE* Working(PROMPT* p) { return p->lpPageQLDM ? p->lpPageQLDM : p->lpQLDM; }

// The watermark editors' warnings in the sheet's message dialog, the
// sheet's own dialog parameters kept.
int WatermarkMessage(HWND owner, void* sheet, int message) {
  auto* p = static_cast<PROMPT*>(sheet);
  const SHORT param = p->sParam, param2 = p->sParam2;
  const int answer = ShowSheetMessage(owner, p, message);
  p->sParam = param;
  p->sParam2 = param2;
  return answer;
}

}  // namespace

void BindDialogParts(PROMPT* p) {
  const PRNINFO* info = p->lpPrnInfo;
  WATERMARKSHEET& w = p->watermarks;
  CopyText(w.tcDeviceName, p->tcDeviceName);
  CopyText(w.tcPrinterFolder, p->tcPrinterFolder);
  w.sPDL = info ? info->sPDL : 0;
  w.sColorMode = info ? info->sColorMode : 0;
  w.lpPrnInfo = info;
  w.hResource = p->hResource;
  w.pfnMessage = WatermarkMessage;
  w.lpSheet = p;
  w.lpHelpFile = p->tcHelpFile;
  w.lpHelpIds = Help_IDs;
  w.hHandCursor = p->hHandCursor;
  w.sNumWatermarks = w.sOldNumWatermarks = SHORT(GetWatermarks(p->tcDeviceName, &w.lpWatermarks));
  // The text editor offers the display's TrueType families.
  w.fontFamilies = TrueTypeFamilies(p->lpFontList);
  w.lpFontList = p->lpFontList;

  OverlaySession& o = p->overlays;
  o.hResource = p->hResource;
  CopyText(o.tcPrinterName, p->tcDeviceName);
  CopyText(o.tcPrinterFolder, p->tcPrinterFolder);
  o.lpPrnInfo = info;
  o.hXPI = p->hXPI;
  o.sLanguage = p->sLanguage;
  o.hInfoIcon = p->hInfoIcon;
  o.lpHelpFile = p->tcHelpFile;
  o.lpHelpIds = Help_IDs;
}

void FreeDialogParts(PROMPT* p) {
  WATERMARKSHEET& w = p->watermarks;
  for (watermark** block : {&w.lpWatermarks, &w.lpDeletedWatermarks}) {
    if (*block) GlobalFreePtr(*block);
    *block = nullptr;
  }
  w.sNumWatermarks = w.sNumDeletedWatermarks = 0;
  FreeOverlayList(p->overlays.lpOverlayHead);
  p->overlays.lpOverlayHead = nullptr;
  EndDeletedOverlays(&p->overlays, false);
}

WATERMARKSHEET* WatermarkPartOf(PROMPT* p) {
  WATERMARKSHEET& w = p->watermarks;
  w.bApplicationSettings = p->bApplicationSettings;
  w.lpQLDM = p->lpQLDM;
  w.lpPageQLDM = Working(p);
  w.bAppliedMetric = p->lpAppliedGuiInfo ? SHORT(p->lpAppliedGuiInfo->bMetric) : SHORT(p->lpGuiInfo->bMetric);
  w.bQuickRestore = p->bQuickRestore;
  w.hWndSetup = p->hWnd[SLOT_SETUP];
  return &w;
}

OverlaySession* OverlayPartOf(PROMPT* p) {
  OverlaySession& o = p->overlays;
  o.lpWorking = Working(p);
  o.bApplicationSettings = p->bApplicationSettings;
  o.bQuickRestore = p->bQuickRestore;
  o.bBooklet = BookletChosen(p) ? 1 : 0;
  return &o;
}
