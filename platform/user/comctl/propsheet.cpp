// The property sheet: a dialog of its own holding a tab strip with the
// pages' titles, the pages one at a time below it, and the OK, Cancel,
// Apply and Help buttons; the page notifications, the sheet messages, and
// the pages' release at the end.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../dialog/dialog_info.h"
#include "propsheet_page.h"
#include "win/commctrl.h"
#include "win/errors.h"

namespace mfp::user {
namespace {

constexpr int kMargin = 4;  // dialog units around the page and the buttons
constexpr int kButtonWidth = 50, kButtonHeight = 14;
constexpr int kTabRow = 14;    // dialog units of the tab strip above the page
constexpr int kTabEdge = 2;    // dialog units of the strip's frame around the page
constexpr int kTabId = 0x3020;
constexpr const char* kSheetProperty = "mfp.sheet";

struct Sheet {
  std::vector<HPROPSHEETPAGE> pages;  // owned: released when the sheet ends
  int current = -1;
  UINT start = 0;
  std::set<HWND> changed;
  bool applied = false;
  DWORD flags = 0;
  PFNPROPSHEETCALLBACK callback = nullptr;
};

Sheet* SheetOf(HWND sheet) { return static_cast<Sheet*>(GetPropA(sheet, kSheetProperty)); }

void Answer(HWND sheet, LRESULT value) { SetWindowLongPtrA(sheet, DWLP_MSGRESULT, value); }

LRESULT Notify(HWND sheet, HWND page, UINT code, LPARAM lParam = 0) {
  if (!page || !IsWindow(page)) return 0;
  PSHNOTIFY n{{sheet, 0, code}, lParam};
  return SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

HWND CurrentPage(Sheet& s) { return s.current >= 0 ? s.pages[static_cast<size_t>(s.current)]->window : nullptr; }

void UpdateApply(HWND sheet, Sheet& s) { EnableWindow(GetDlgItem(sheet, IDC_APPLY_NOW), !s.changed.empty()); }

// Shows page `index`, making its dialog on first show; the page shown
// before may refuse to be left (PSN_KILLACTIVE answers TRUE).
bool Select(HWND sheet, Sheet& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.pages.size())) return false;
  if (index == s.current) return true;
  HWND old = CurrentPage(s);
  if (old && Notify(sheet, old, PSN_KILLACTIVE)) return false;
  HPROPSHEETPAGE page = s.pages[static_cast<size_t>(index)];
  if (!page->window) {
    std::string error;
    if (!MakePageWindow(page, sheet, kMargin + kTabEdge, kMargin + kTabRow + kTabEdge, &error)) {
      SetDialogError("property sheet page " + std::to_string(index) + ": " + error);
      return false;
    }
  }
  if (old) ShowWindow(old, SW_HIDE);
  s.current = index;
  SendDlgItemMessageA(sheet, kTabId, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowWindow(page->window, SW_SHOW);
  Notify(sheet, page->window, PSN_SETACTIVE);
  return true;
}

// PSN_KILLACTIVE to the page shown, then PSN_APPLY to every page made; a
// page that answers invalid is shown (or, for NOCHANGEPAGE, the shown page
// stays) and nothing is ended.
bool Apply(HWND sheet, Sheet& s, bool closing) {
  if (HWND shown = CurrentPage(s); shown && Notify(sheet, shown, PSN_KILLACTIVE)) return false;
  for (size_t i = 0; i < s.pages.size(); ++i) {
    LRESULT r = Notify(sheet, s.pages[i]->window, PSN_APPLY, closing);
    if (r == PSNRET_INVALID) {
      Select(sheet, s, static_cast<int>(i));
      return false;
    }
    if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  s.changed.clear();
  s.applied = true;
  UpdateApply(sheet, s);
  return true;
}

void Cancel(HWND sheet, Sheet& s) {
  if (Notify(sheet, CurrentPage(s), PSN_QUERYCANCEL)) return;
  for (HPROPSHEETPAGE page : s.pages) Notify(sheet, page->window, PSN_RESET);
  EndDialog(sheet, s.applied ? 1 : 0);
}

void Release(Sheet* s) {
  for (HPROPSHEETPAGE page : s->pages) DestroyPropertySheetPage(page);
  delete s;
}

bool Command(HWND sheet, Sheet& s, int id) {
  switch (id) {
    case IDOK:
      if (Apply(sheet, s, true)) EndDialog(sheet, 1);
      return true;
    case IDCANCEL:
      Cancel(sheet, s);
      return true;
    case IDC_APPLY_NOW:
      Apply(sheet, s, false);
      return true;
    case IDHELP:
      Notify(sheet, CurrentPage(s), PSN_HELP);
      return true;
    default:
      return false;
  }
}

// A user's choice on the tab strip shows that page, unless the page shown
// refuses to be left.
void TabChosen(HWND sheet, Sheet& s) {
  const int chosen = static_cast<int>(SendDlgItemMessageA(sheet, kTabId, TCM_GETCURSEL, 0, 0));
  if (!Select(sheet, s, chosen)) SendDlgItemMessageA(sheet, kTabId, TCM_SETCURSEL, static_cast<WPARAM>(s.current), 0);
}

INT_PTR SheetMessage(HWND sheet, Sheet& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      auto* n = reinterpret_cast<const NMHDR*>(lParam);
      if (!n || n->idFrom != kTabId || n->code != TCN_SELCHANGE) return FALSE;
      TabChosen(sheet, s);
      return TRUE;
    }
    case PSM_SETCURSEL: {
      int index = static_cast<int>(wParam);
      for (size_t i = 0; lParam && i < s.pages.size(); ++i)
        if (s.pages[i] == reinterpret_cast<HPROPSHEETPAGE>(lParam)) index = static_cast<int>(i);
      Answer(sheet, Select(sheet, s, index));
      return TRUE;
    }
    case PSM_CHANGED:
      s.changed.insert(reinterpret_cast<HWND>(wParam));
      UpdateApply(sheet, s);
      return TRUE;
    case PSM_UNCHANGED:
      s.changed.erase(reinterpret_cast<HWND>(wParam));
      UpdateApply(sheet, s);
      return TRUE;
    case PSM_APPLY:
      Answer(sheet, Apply(sheet, s, false));
      return TRUE;
    case PSM_GETCURRENTPAGEHWND:
      Answer(sheet, reinterpret_cast<LRESULT>(CurrentPage(s)));
      return TRUE;
    case PSM_QUERYSIBLINGS:
      for (HPROPSHEETPAGE page : s.pages) {
        if (!page->window) continue;
        if (LRESULT r = SendMessageA(page->window, PSM_QUERYSIBLINGS, wParam, lParam)) {
          Answer(sheet, r);
          return TRUE;
        }
      }
      Answer(sheet, 0);
      return TRUE;
    case PSM_CANCELTOCLOSE:
      EnableWindow(GetDlgItem(sheet, IDCANCEL), FALSE);
      SetDlgItemTextA(sheet, IDOK, "Close");
      return TRUE;
    case PSM_PRESSBUTTON: {
      static const int kIds[] = {0, 0, 0, IDOK, IDC_APPLY_NOW, IDCANCEL, IDHELP};
      if (wParam < 7 && kIds[wParam]) PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(kIds[wParam], BN_CLICKED), 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK SheetProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<Sheet*>(lParam);
    SetPropA(sheet, kSheetProperty, s);
    for (size_t i = 0; i < s->pages.size(); ++i) {
      std::string title = PageTitle(s->pages[i]);
      TCITEMA tab{TCIF_TEXT, 0, 0, title.data(), 0, -1, 0};
      SendDlgItemMessageA(sheet, kTabId, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&tab));
    }
    UpdateApply(sheet, *s);
    if (s->callback) s->callback(sheet, PSCB_INITIALIZED, 0);
    if (!Select(sheet, *s, static_cast<int>(s->start))) EndDialog(sheet, -1);
    return FALSE;  // the page has taken the focus
  }
  Sheet* s = SheetOf(sheet);
  if (!s) return FALSE;
  if (message == WM_NCDESTROY) {
    RemovePropA(sheet, kSheetProperty);
    Release(s);
    return FALSE;
  }
  if (message == WM_COMMAND) return Command(sheet, *s, LOWORD(wParam));
  return SheetMessage(sheet, *s, message, wParam, lParam);
}

// The sheet's own template: the largest page's room and a row of buttons.
DialogTemplate SheetTemplate(LPCPROPSHEETHEADERA h, int pageCx, int pageCy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;
  t.pointSize = 8;
  t.face = "MS Sans Serif";
  std::string caption = h->pszCaption && !IS_INTRESOURCE(h->pszCaption) ? h->pszCaption : "";
  t.caption = (h->dwFlags & PSH_PROPTITLE) ? caption + " Properties" : caption;
  std::vector<std::pair<int, const char*>> buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
  if (!(h->dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({IDC_APPLY_NOW, "&Apply"});
  if (h->dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
  int row = static_cast<int>(buttons.size()) * (kButtonWidth + kMargin);
  const int stripCx = pageCx + 2 * kTabEdge, stripCy = pageCy + kTabRow + 2 * kTabEdge;
  t.cx = std::max(stripCx, row - kMargin) + 2 * kMargin;
  t.cy = stripCy + 3 * kMargin + kButtonHeight;
  DialogItemTemplate strip;
  strip.className = WC_TABCONTROL;
  strip.id = kTabId;
  strip.x = kMargin;
  strip.y = kMargin;
  strip.cx = stripCx;
  strip.cy = stripCy;
  strip.style = WS_CHILD | WS_VISIBLE;
  t.items.push_back(strip);
  int x = t.cx - row;
  for (const auto& [id, text] : buttons) {
    DialogItemTemplate b;
    b.className = "button";
    b.id = id;
    b.x = x;
    b.y = stripCy + 2 * kMargin;
    b.cx = kButtonWidth;
    b.cy = kButtonHeight;
    b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b.text = text;
    t.items.push_back(b);
    x += kButtonWidth + kMargin;
  }
  return t;
}

// The pages the header names, made or taken over; false (every one
// released) when one is missing or its template is refused.
bool TakePages(LPCPROPSHEETHEADERA h, Sheet& s, int& cx, int& cy) {
  bool records = (h->dwFlags & PSH_PROPSHEETPAGE) != 0;
  auto next = reinterpret_cast<const BYTE*>(h->ppsp);  // records follow each other, each dwSize long
  bool ok = true;
  for (UINT i = 0; i < h->nPages; ++i) {
    HPROPSHEETPAGE page;
    if (records) {
      auto record = reinterpret_cast<LPCPROPSHEETPAGEA>(next);
      page = CreatePropertySheetPageA(record);
      if (page) next += record->dwSize;
    } else {
      page = h->phpage[i];
    }
    if (!page) {
      SetDialogError("property sheet: page " + std::to_string(i) + " is missing or malformed");
      if (records) return false;  // where the next record starts is not known
      ok = false;  // the other pages given are still taken, to be released
      continue;
    }
    s.pages.push_back(page);
    DialogTemplate t;
    std::string error;
    if (!ReadPageTemplate(page, &t, &error)) {
      SetDialogError("property sheet: page " + std::to_string(i) + ": " + error);
      ok = false;
      continue;
    }
    cx = std::max(cx, t.cx);
    cy = std::max(cy, t.cy);
  }
  return ok;
}

}  // namespace

HWND SheetCurrentPage(HWND window) {
  Sheet* s = SheetOf(window);
  return s ? CurrentPage(*s) : nullptr;
}

bool SheetStepPage(HWND window, int step) {
  Sheet* s = SheetOf(window);
  if (!s || s->pages.empty()) return false;
  int n = static_cast<int>(s->pages.size());
  Select(window, *s, ((s->current + step) % n + n) % n);
  return true;
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" INT_PTR PropertySheetA(LPCPROPSHEETHEADERA lppsph) {
  if (!lppsph || lppsph->dwSize < sizeof(PROPSHEETHEADERA) || (lppsph->nPages && !lppsph->ppsp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  ClearDialogError();
  auto* s = new Sheet;
  s->flags = lppsph->dwFlags;
  s->callback = (lppsph->dwFlags & PSH_USECALLBACK) ? lppsph->pfnCallback : nullptr;
  s->start = (lppsph->dwFlags & PSH_USEPSTARTPAGE) ? 0 : lppsph->nStartPage;
  int cx = 0, cy = 0;
  if (!TakePages(lppsph, *s, cx, cy) || s->pages.empty()) {
    Release(s);  // every page given is released here, once
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  if (lppsph->dwFlags & PSH_USEPSTARTPAGE) {
    for (size_t i = 0; i < s->pages.size(); ++i)
      if (lppsph->pStartPage && !IS_INTRESOURCE(lppsph->pStartPage) && PageTitle(s->pages[i]) == lppsph->pStartPage)
        s->start = static_cast<UINT>(i);
  }
  if (s->start >= s->pages.size()) s->start = 0;
  bool modeless = (lppsph->dwFlags & PSH_MODELESS) != 0;
  DialogTemplate t = SheetTemplate(lppsph, cx, cy);
  HWND sheet = CreateDialogFromRecord(lppsph->hInstance, t, lppsph->hwndParent, SheetProc,
                                      reinterpret_cast<LPARAM>(s), !modeless);
  if (!sheet) {
    // Refused before WM_INITDIALOG, so the sheet never took the pages.
    Release(s);
    return -1;
  }
  if (modeless) {
    ShowWindow(sheet, SW_SHOW);
    return reinterpret_cast<INT_PTR>(sheet);
  }
  return RunModalDialog(sheet, lppsph->hwndParent);
}
