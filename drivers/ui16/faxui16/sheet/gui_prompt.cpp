// The sheet instance's life: GUIPROMPT builds it and runs or hands out the
// pages, GUICLEANUPPROMPT ends it, and the first page's release callback
// ends it when a host's sheet lets the pages go.
#include <cstdint>

#include "sheet.h"
#include "ui16/sheet_entry.h"
#include "ui16/trace.h"
#include "win/handles.h"
#include "win/resource.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

constexpr SHORT kAboutTitle = 8067;
constexpr UINT kApplicationCaption = 8109;

// One page setup record per table row; answers how many were filled.
int FillPages(PROMPT* p, PROPSHEETPAGEA* psp) {
  int count = 0;
  for (const DIALOGPAGE* row = Dialog_page; row->sidTitle != 0; ++row) {
    const int page = row->sPage;
    if (page < 0 || page >= PROMPT_PAGES) continue;
    p->pfnCheckApply[page] = row->pfnCheckApply;
    SHORT templateId = row->sidDialog;
    if (row->sidTitle == kAboutTitle) {
      if (p->bApplicationSettings) continue;  // an application's sheet has no about tab
      templateId = row->sidDeviceDialog;
    }
    const DWORD flags = page == PAGE_ABOUT ? PSP_USETITLE : (PSP_USETITLE | PSP_HASHELP);
    if (FillPageDescriptor(p, *row, templateId, flags, &psp[count])) ++count;
  }
  return count;
}

LONG EndInstance(void* record) {
  auto* r = static_cast<QLDEVMODE*>(record);
  return GUICLEANUPPROMPT(r, &r->gui);
}

// The caption of the module's own sheet: the printer's name and the
// application-settings tail.
void FillCaption(PROMPT* p) {
  lstrcpyn(p->tcTitle, p->tcDeviceName, PROMPT_TITLE);
  if (p->bApplicationSettings) {
    char tail[PROMPT_TITLE] = {};
    LoadStringA(p->hResource, kApplicationCaption, tail, sizeof tail);
    const int room = PROMPT_TITLE - 1 - lstrlen(p->tcTitle);
    if (room > 0) lstrcpyn(p->tcTitle + lstrlen(p->tcTitle), tail, room + 1);
  }
}

}  // namespace

extern "C" LONG GUIPROMPT(HWND hwnd, LPVOID record, LPDDIGUIINFO priv, GUIADDPAGEPROC addPage, LPARAM lParam,
                          SHORT properties, SHORT mode) {
  const SHEETRUN run{hwnd, addPage, lParam, properties, mode,
                     [](SHEETBASE* s, PROPSHEETPAGEA* psp) { return FillPages(static_cast<PROMPT*>(s), psp); },
                     [](SHEETBASE* s) { FillCaption(static_cast<PROMPT*>(s)); }, GuiPropSheetCallback, nullptr,
                     nullptr};
  return sheetentry::Prompt<PROMPT>(static_cast<QLDEVMODE*>(record), priv, GetPrompt, run, EndInstance);
}

extern "C" LONG GUICLEANUPPROMPT(LPVOID record, LPDDIGUIINFO priv) {
  return sheetentry::Cleanup<PROMPT>(static_cast<QLDEVMODE*>(record), priv, [](PROMPT* p) {
    ReleaseSheetBlocks(p);
    FreePrompt(p);
  });
}

extern "C" UINT CALLBACK GuiPropSheetCallback(HWND, UINT message, LPPROPSHEETPAGEA page) {
  return sheetentry::Release<PROMPT>(message, page, GUICLEANUPPROMPT);
}
