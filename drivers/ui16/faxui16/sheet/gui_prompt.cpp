// The sheet instance's life: GUIPROMPT builds it and runs or hands out the
// pages, GUICLEANUPPROMPT ends it, and the first page's release callback
// ends it when a host's sheet lets the pages go.
#include <cstdint>
#include <memory>
#include <new>

#include "sheet.h"
#include "ui16/trace.h"
#include "win/handles.h"
#include "win/resource.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

constexpr SHORT kAboutTitle = 8067;
constexpr UINT kApplicationCaption = 8109;

// The low 32 bits of an address, as the traces show them.
DWORD Low32(const void* p) { return DWORD(reinterpret_cast<uintptr_t>(p)); }

// One page setup record per table row; answers how many were filled.
int FillPages(PROMPT* p, PROPSHEETPAGEA* psp) {
  int count = 0;
  for (const DIALOGPAGE* row = Dialog_page; row->sidTitle != 0; ++row) {
    const int page = row->sPage;
    if (page < 0 || page >= PROMPT_PAGES) continue;
    p->pfnWM_COMMAND[page] = row->pfnWM_COMMAND;
    p->pfnCheckApply[page] = row->pfnCheckApply;
    SHORT templateId = row->sidDialog;
    if (row->sidTitle == kAboutTitle) {
      if (p->bApplicationSettings) continue;  // an application's sheet has no about tab
      templateId = row->sidDeviceDialog;
    }
    LoadStringA(p->hResource, UINT(row->sidTitle), p->tcPageTitle[page], PROMPT_TITLE);
    PROPSHEETPAGEA& s = psp[count++];
    s.dwSize = sizeof s;
    s.dwFlags = page == PAGE_ABOUT ? PSP_USETITLE : (PSP_USETITLE | PSP_HASHELP);
    s.hInstance = p->hResource;
    s.pszTemplate = MAKEINTRESOURCEA(templateId);
    s.pszTitle = p->tcPageTitle[page];
    s.pfnDlgProc = row->pfnDlgProc;
    s.lParam = reinterpret_cast<LPARAM>(p);
  }
  return count;
}

// Host-sheet mode. Every page is made before any reaches the host, so a
// page that cannot be made ends the instance while no host holds a page
// that points to it. Answers 2, or the end's answer when it ended.
LONG HandPagesToHost(QLDEVMODE* record, PROPSHEETPAGEA* psp, int count, GUIADDPAGEPROC addPage, LPARAM lParam) {
  psp[0].dwFlags |= PSP_USECALLBACK;
  psp[0].pfnCallback = GuiPropSheetCallback;
  HPROPSHEETPAGE pages[PROMPT_PAGES] = {};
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
    return GUICLEANUPPROMPT(record, &record->gui);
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

LONG RunOwnSheet(HWND hwnd, PROMPT* p, PROPSHEETPAGEA* psp, int count) {
  lstrcpyn(p->tcTitle, p->tcDeviceName, PROMPT_TITLE);
  if (p->bApplicationSettings) {
    char tail[PROMPT_TITLE] = {};
    LoadStringA(p->hResource, kApplicationCaption, tail, sizeof tail);
    const int room = PROMPT_TITLE - 1 - lstrlen(p->tcTitle);
    if (room > 0) lstrcpyn(p->tcTitle + lstrlen(p->tcTitle), tail, room + 1);
  }
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP | PSH_NOAPPLYNOW;
  h.hwndParent = hwnd;
  h.hInstance = p->hResource;
  h.pszCaption = p->tcTitle;
  h.nPages = UINT(count);
  h.nStartPage = 0;
  h.ppsp = psp;
  if (count > 0) PropertySheetA(&h);
  return p->sButton == 1 ? 1 : 2;
}

}  // namespace

extern "C" LONG GUIPROMPT(HWND hwnd, LPVOID record, LPDDIGUIINFO priv, GUIADDPAGEPROC addPage, LPARAM lParam,
                          SHORT properties, SHORT mode) {
  TraceEnter("GuiPrompt");
  auto* r = static_cast<QLDEVMODE*>(record);
  if (!r || priv != &r->gui) {
    Tracef(0, "ERROR: the settings record and its private part do not belong together\n");
    TraceLeave("GuiPrompt");
    return 2;
  }
  PROMPT* p = GetPrompt(r);
  if (!p) {
    // Nobody ends an instance that never was: a host's sheet would leave
    // the record it handed over behind.
    if (addPage) GlobalFreePtr(record);
    TraceLeave("GuiPrompt");
    return 2;
  }
  p->bWin95 = 1;
  p->bProperties = properties;
  p->wMode = WORD(mode);
  r->gui.gui_info.State.lpPrompt = mfp::RegisterTypedSlot(p);
  p->sButton = 0;
  if (addPage) {
    Tracef(0, "   Default Settings\n");
    p->bDefaultSettings = 1;
  } else {
    Tracef(0, "   Application Settings\n");
    p->bApplicationSettings = 1;
  }

  std::unique_ptr<PROPSHEETPAGEA[]> psp(new (std::nothrow) PROPSHEETPAGEA[PROMPT_PAGES]{});
  LONG answer = 2;
  if (!psp) {
    Tracef(0, "ERROR: MALLOC(psp) failed\n");
    // A host's sheet never ends an instance it got no page of.
    if (addPage) answer = GUICLEANUPPROMPT(r, priv);
  } else {
    const int count = FillPages(p, psp.get());
    answer = addPage ? HandPagesToHost(r, psp.get(), count, addPage, lParam) : RunOwnSheet(hwnd, p, psp.get(), count);
  }
  TraceLeave("GuiPrompt");
  return answer;
}

extern "C" LONG GUICLEANUPPROMPT(LPVOID record, LPDDIGUIINFO priv) {
  TraceEnter("GuiCleanUpPrompt");
  auto* r = static_cast<QLDEVMODE*>(record);
  PROMPT* p = PromptOfRecord(r);
  LONG answer = 2;
  if (!p) {
    Tracef(1, "ERROR:  dm=0x%08lX  prompt=0x00000000\n", Low32(record));
  } else if (&r->dm != p->lpDM) {
    Tracef(3, "ERROR:  dm=0x%08lX  prompt->lpDM=0x%08lX  prompt=0x%08lX\n", Low32(r), Low32(p->lpDM), Low32(p));
  } else if (priv != p->lpGui) {
    Tracef(3, "ERROR:  gui=0x%08lX  prompt->lpGui=0x%08lX  prompt=0x%08lX\n", Low32(priv), Low32(p->lpGui),
           Low32(p));
  } else if (&priv->gui_info != p->lpGuiInfo) {
    Tracef(3, "ERROR:  gui_info=0x%08lX  prompt->lpGuiInfo=0x%08lX  prompt=0x%08lX\n", Low32(&priv->gui_info),
           Low32(p->lpGuiInfo), Low32(p));
  } else {
    answer = p->sButton == 1 ? 1 : 2;
    ReleaseSheetBlocks(p);
    mfp::ReleaseSlot(r->gui.gui_info.State.lpPrompt);
    GlobalFreePtr(record);  // the record became the instance's in GUIPROMPT
    FreePrompt(p);
  }
  TraceLeave("GuiCleanUpPrompt");
  return answer;
}

extern "C" UINT CALLBACK GuiPropSheetCallback(HWND, UINT message, LPPROPSHEETPAGEA page) {
  auto* p = page ? reinterpret_cast<PROMPT*>(page->lParam) : nullptr;
  if (!p) return 1;
  QLDEVMODE* r = p->lpQLDM;
  if (PromptOfRecord(r) != p) {
    Tracef(2, "ERROR: gui_info->State.lpPrompt=0x%08lX  psp->lParam=0x%08lX\n", r->gui.gui_info.State.lpPrompt,
           Low32(p));
    mfp::ReleaseSlot(r->gui.gui_info.State.lpPrompt);
    r->gui.gui_info.State.lpPrompt = mfp::RegisterTypedSlot(p);
  }
  if (message == PSPCB_RELEASE) GUICLEANUPPROMPT(r, &r->gui);
  return 1;
}
