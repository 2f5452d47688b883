// The sheet's two entries and the first page's release callback, written
// once for every build's record and state: a build's GUIPROMPT,
// GUICLEANUPPROMPT and GuiPropSheetCallback call these with its own types.
//
// `Record` is the build's QLDEVMODE (its public part `dm`, its private part
// `gui` with `gui_info.State.lpPrompt`, a handle-table slot); `State`
// derives from SHEETBASE and points at the record's parts (`lpQLDM`,
// `lpDM`, `lpGui`, `lpGuiInfo`).
#pragma once

#include <cstdint>

#include "ui16/sheet_pages.h"
#include "ui16/trace.h"
#include "win/handles.h"
#include "win/windowsx.h"

namespace sheetentry {

inline DWORD Low32(const void* p) { return DWORD(reinterpret_cast<uintptr_t>(p)); }

template <class State, class Record>
State* StateOfRecord(const Record* record) {
  return record ? mfp::ResolveSlotAs<State>(record->gui.gui_info.State.lpPrompt) : nullptr;
}

// GUIPROMPT: the record and its private part must belong together; the
// state is made by `make` and named in the record; then the shared run
// (whose `record` and `end` this fills).
template <class State, class Record, class Private>
LONG Prompt(Record* r, Private* priv, State* (*make)(Record*), SHEETRUN run, LONG (*end)(void*)) {
  TraceEnter("GuiPrompt");
  LONG answer = 2;
  if (!r || priv != &r->gui) {
    Tracef(0, "ERROR: the settings record and its private part do not belong together\n");
  } else {
    State* p = make(r);
    if (p) r->gui.gui_info.State.lpPrompt = mfp::RegisterTypedSlot(p);
    run.record = r;
    run.end = end;
    answer = RunSheetInstance(p, run);
  }
  TraceLeave("GuiPrompt");
  return answer;
}

// GUICLEANUPPROMPT: only the pair of pointers the state was made for ends
// it; then the record (the instance's since GUIPROMPT) and the state go
// (`release`). Answers 1 when the sheet was committed, else 2.
template <class State, class Record, class Private>
LONG Cleanup(Record* r, Private* priv, void (*release)(State*)) {
  TraceEnter("GuiCleanUpPrompt");
  State* p = StateOfRecord<State>(r);
  LONG answer = 2;
  if (!p || !priv) {
    Tracef(1, "ERROR:  dm=0x%08lX  prompt=0x00000000\n", Low32(r));
  } else if (&r->dm != p->lpDM || priv != p->lpGui || &priv->gui_info != p->lpGuiInfo) {
    Tracef(3, "ERROR:  dm=0x%08lX  prompt->lpDM=0x%08lX  prompt=0x%08lX\n", Low32(r), Low32(p->lpDM), Low32(p));
    Tracef(3, "ERROR:  gui=0x%08lX  prompt->lpGui=0x%08lX\n", Low32(priv), Low32(p->lpGui));
  } else {
    answer = p->sButton == 1 ? 1 : 2;
    mfp::ReleaseSlot(r->gui.gui_info.State.lpPrompt);
    r->gui.gui_info.State.lpPrompt = 0;
    release(p);  // may still read the record
    GlobalFreePtr(r);
  }
  TraceLeave("GuiCleanUpPrompt");
  return answer;
}

// The first page's release callback: the host let the pages go, so the
// instance ends (through `cleanup`, the build's GUICLEANUPPROMPT).
template <class State, class Private>
UINT Release(UINT message, LPPROPSHEETPAGEA page, LONG (*cleanup)(LPVOID, Private*)) {
  auto* p = page ? static_cast<State*>(reinterpret_cast<SHEETBASE*>(page->lParam)) : nullptr;
  if (!p || !p->lpQLDM) return 1;
  auto* r = p->lpQLDM;
  if (StateOfRecord<State>(r) != p) {
    Tracef(2, "ERROR: gui_info->State.lpPrompt=0x%08lX  psp->lParam=0x%08lX\n", r->gui.gui_info.State.lpPrompt,
           Low32(p));
    mfp::ReleaseSlot(r->gui.gui_info.State.lpPrompt);
    r->gui.gui_info.State.lpPrompt = mfp::RegisterTypedSlot(p);
  }
  if (message == PSPCB_RELEASE) cleanup(r, &r->gui);
  return 1;
}

}  // namespace sheetentry
