// Property-sheet pages: made from the caller's record, their dialogs, and
// the release callback that runs exactly once.
#include "propsheet_page.h"

#include <atomic>
#include <cstring>

#include "../dialog/dialog_info.h"
#include "win/errors.h"

namespace mfp::user {

// A caller's page record (its data after the record included) and an
// in-memory template are read at most this far.
constexpr DWORD kMostRecord = 0x10000;
constexpr size_t kIndirectMost = 0x10000;

bool ReadPageTemplate(HPROPSHEETPAGE page, DialogTemplate* t, std::string* error) {
  PROPSHEETPAGEA* p = page->Record();
  const void* data = nullptr;
  size_t size = 0;
  if (p->dwFlags & PSP_DLGINDIRECT) {
    data = p->pResource;
    size = kIndirectMost;
  } else if (!FindDialogTemplate(p->hInstance, p->pszTemplate, &data, &size)) {
    *error = "the page's dialog template is not in its module";
    return false;
  }
  return ParseDialogTemplate(data, size, t, error) && CheckDialogItems(*t, error);
}

std::string PageTitle(HPROPSHEETPAGE page) {
  PROPSHEETPAGEA* p = page->Record();
  if ((p->dwFlags & PSP_USETITLE) && p->pszTitle && !IS_INTRESOURCE(p->pszTitle)) return p->pszTitle;
  DialogTemplate t;
  std::string error;
  return ReadPageTemplate(page, &t, &error) ? t.caption : "";
}

HWND MakePageWindow(HPROPSHEETPAGE page, HWND sheet, int x, int y, std::string* error) {
  PROPSHEETPAGEA* p = page->Record();
  DialogTemplate t;
  if (!ReadPageTemplate(page, &t, error)) return nullptr;
  if ((p->dwFlags & PSP_USECALLBACK) && p->pfnCallback && !p->pfnCallback(nullptr, PSPCB_CREATE, p)) {
    *error = "the page's callback refused it";
    return nullptr;
  }
  // A page is a child of the sheet: no frame or caption of its own.
  t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_DISABLED | WS_VISIBLE | WS_THICKFRAME | DS_MODALFRAME |
                         WS_SYSMENU)) |
            WS_CHILD | DS_CONTROL;
  t.x = x;
  t.y = y;
  HWND w = CreateDialogFromRecord(p->hInstance, t, sheet, p->pfnDlgProc, reinterpret_cast<LPARAM>(p), false);
  if (!w) *error = LastDialogError();
  page->window = w;
  return w;
}

}  // namespace mfp::user

namespace {

std::atomic<int> failAt{0};     // the page still to be made that fails (0: none)
std::atomic<int> livePages{0};  // pages made and not yet destroyed

}  // namespace

void mfp::FailPageCreationAt(int nth) { failAt = nth > 0 ? nth : 0; }

int mfp::LivePropertySheetPages() { return livePages; }

extern "C" HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA lppsp) {
  if (!lppsp || lppsp->dwSize < sizeof(PROPSHEETPAGEA) || lppsp->dwSize > mfp::user::kMostRecord) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (failAt.load() > 0 && --failAt == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* page = new _PSP;
  ++livePages;
  page->record.assign(reinterpret_cast<const BYTE*>(lppsp), reinterpret_cast<const BYTE*>(lppsp) + lppsp->dwSize);
  return page;
}

extern "C" BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage) {
  if (!hPSPage) return FALSE;
  if (hPSPage->window && IsWindow(hPSPage->window)) DestroyWindow(hPSPage->window);
  PROPSHEETPAGEA* p = hPSPage->Record();
  if ((p->dwFlags & PSP_USECALLBACK) && p->pfnCallback) p->pfnCallback(nullptr, PSPCB_RELEASE, p);
  delete hPSPage;
  --livePages;
  return TRUE;
}
