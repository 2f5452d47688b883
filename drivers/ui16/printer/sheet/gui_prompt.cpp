// The sheet instance's life: GUIPROMPT builds it and runs or hands out the
// pages, GUICLEANUPPROMPT ends it, and the first page's release callback
// ends it when a host's sheet lets the pages go.
#include <cstdint>

#include "sheet.h"
#include "ui16/sheet_entry.h"
#include "ui16/trace.h"
#include "win/handles.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

constexpr int kMostPages = 16;  // page records GUIPROMPT fills at most

// One page setup record per included row of the table; every row's
// command handler is kept, included or not. Answers how many were filled.
int FillPages(SHEETBASE* sheet, PROPSHEETPAGEA* psp) {
  auto* p = static_cast<PROMPT*>(sheet);
  int count = 0;
  for (const DIALOGPAGE* row = Dialog_page; row->sidTitle != 0 && count < kMostPages; ++row) {
    if (!KnownSlot(row->sPage)) continue;
    p->pfnWM_COMMAND[row->sPage] = row->pfnWM_COMMAND;
    if (!PageIncluded(p, *row)) continue;
    if (FillPageDescriptor(p, *row, row->sidDialog, PSP_USETITLE | PSP_HASHELP, &psp[count])) ++count;
  }
  if (p->lpEasySets) ReadEasySets(p->tcDeviceName, p->lpEasySets);
  return count;
}

// The state, with the pages' working copy named in the record's slot too.
PROMPT* MakeState(QLDEVMODE* r) { return GetPrompt(r, r); }

LONG EndInstance(void* record) {
  auto* r = static_cast<QLDEVMODE*>(record);
  return GUICLEANUPPROMPT(r, &r->gui);
}

}  // namespace

extern "C" LONG GUIPROMPT(HWND hwnd, LPVOID record, LPDDIGUIINFO priv, GUIADDPAGEPROC addPage, LPARAM lParam,
                          SHORT properties, SHORT mode) {
  const SHEETRUN run{hwnd, addPage, lParam, properties, mode, FillPages,
                     [](SHEETBASE* s) { lstrcpyn(s->tcTitle, s->tcDeviceName, SHEET_TITLE); }, GuiPropSheetCallback,
                     nullptr, nullptr};
  return sheetentry::Prompt<PROMPT>(static_cast<QLDEVMODE*>(record), priv, MakeState, run, EndInstance);
}

extern "C" LONG GUICLEANUPPROMPT(LPVOID record, LPDDIGUIINFO priv) {
  return sheetentry::Cleanup<PROMPT>(static_cast<QLDEVMODE*>(record), priv, FreePrompt);
}

extern "C" UINT CALLBACK GuiPropSheetCallback(HWND, UINT message, LPPROPSHEETPAGEA page) {
  return sheetentry::Release<PROMPT>(message, page, GUICLEANUPPROMPT);
}
