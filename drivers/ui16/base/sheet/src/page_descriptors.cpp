// The page setup records of a sheet, and the two ways a sheet runs: handed
// to a host's sheet, or as this module's own modal sheet.
#include <memory>
#include <new>

#include "ui16/sheet_pages.h"
#include "ui16/trace.h"
#include "win/resource.h"
#include "win/strings.h"
#include "win/windowsx.h"

bool FillPageDescriptor(SHEETBASE* s, const DIALOGPAGE& row, SHORT templateId, DWORD flags, PROPSHEETPAGEA* out) {
  const int slot = row.sPage;
  if (!KnownSlot(slot)) return false;
  s->pfnWM_COMMAND[slot] = row.pfnWM_COMMAND;
  LoadStringA(s->hResource, UINT(row.sidTitle), s->tcPageTitle[slot], SHEET_TITLE);
  *out = PROPSHEETPAGEA{};
  out->dwSize = sizeof *out;
  out->dwFlags = flags;
  out->hInstance = s->hResource;
  out->pszTemplate = MAKEINTRESOURCEA(templateId);
  out->pszTitle = s->tcPageTitle[slot];
  out->pfnDlgProc = row.pfnDlgProc;
  out->lParam = reinterpret_cast<LPARAM>(s);
  return true;
}

LONG HandPagesToHost(PROPSHEETPAGEA* psp, int count, LPFNPSPCALLBACKA release, GUIADDPAGEPROC addPage,
                     LPARAM lParam, LONG (*end)(void* record), void* record) {
  if (count > SHEET_SLOTS) count = SHEET_SLOTS;
  if (count > 0) {
    psp[0].dwFlags |= PSP_USECALLBACK;
    psp[0].pfnCallback = release;
  }
  HPROPSHEETPAGE pages[SHEET_SLOTS] = {};
  int made = 0;
  while (made < count && (pages[made] = CreatePropertySheetPageA(&psp[made])) != nullptr) ++made;
  if (made < count || count == 0) {
    if (count) Tracef(0, "ERROR: page=NULL\n");
    // The first page's release ends the instance, so it goes last.
    for (int i = made - 1; i >= 1; --i) DestroyPropertySheetPage(pages[i]);
    if (made > 0) {
      DestroyPropertySheetPage(pages[0]);
      return 2;
    }
    return end(record);
  }
  if (!addPage(pages[0], lParam)) {
    // The host refused the page whose release ends the instance: none of
    // the pages reaches it.
    for (int i = count - 1; i >= 0; --i) DestroyPropertySheetPage(pages[i]);
    return 2;
  }
  for (int i = 1; i < count; ++i)
    if (!addPage(pages[i], lParam)) DestroyPropertySheetPage(pages[i]);
  return 2;
}

LONG RunOwnSheet(HWND parent, SHEETBASE* s, PROPSHEETPAGEA* psp, int count) {
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP | PSH_NOAPPLYNOW;
  h.hwndParent = parent;
  h.hInstance = s->hResource;
  h.pszCaption = s->tcTitle;
  h.nPages = UINT(count);
  h.nStartPage = 0;
  h.ppsp = psp;
  if (count > 0) PropertySheetA(&h);
  return s->sButton == 1 ? 1 : 2;
}

LONG RunSheetInstance(SHEETBASE* s, const SHEETRUN& run) {
  if (!s) {
    // Nobody ends an instance that never was: a host's sheet would leave
    // the record it handed over behind.
    if (run.addPage) GlobalFreePtr(run.record);
    return 2;
  }
  s->bWin95 = 1;
  s->bProperties = run.properties;
  s->wMode = WORD(run.mode);
  s->sButton = 0;
  if (run.addPage) {
    Tracef(0, "   Default Settings\n");
    s->bDefaultSettings = 1;
  } else {
    Tracef(0, "   Application Settings\n");
    s->bApplicationSettings = 1;
  }
  std::unique_ptr<PROPSHEETPAGEA[]> psp(new (std::nothrow) PROPSHEETPAGEA[SHEET_SLOTS]{});
  if (!psp) {
    Tracef(0, "ERROR: MALLOC(psp) failed\n");
    // A host's sheet never ends an instance it got no page of.
    return run.addPage ? run.end(run.record) : 2;
  }
  const int count = run.fill(s, psp.get());
  if (run.addPage) return HandPagesToHost(psp.get(), count, run.release, run.addPage, run.lParam, run.end, run.record);
  run.caption(s);
  return RunOwnSheet(run.parent, s, psp.get(), count);
}
