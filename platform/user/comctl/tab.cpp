// The tab control class.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../controls/control_state.h"
#include "../window_table.h"
#include "win/commctrl.h"

namespace mfp::user {
namespace {

struct Tab {
  std::string text;
  int image = -1;
  LPARAM data = 0;
};

struct Tabs {
  std::vector<Tab> tabs;
  int current = -1;
};

LRESULT Tell(HWND h, UINT code) {
  HWND parent = GetParent(h);
  NMHDR n{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), code};
  return parent ? SendMessageA(parent, WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n)) : 0;
}

void Put(Tab& tab, const TCITEMA& in) {
  if ((in.mask & TCIF_TEXT) && in.pszText) tab.text = in.pszText;
  if (in.mask & TCIF_IMAGE) tab.image = in.iImage;
  if (in.mask & TCIF_PARAM) tab.data = in.lParam;
}

bool Get(const Tab& tab, TCITEMA* out) {
  if (!out) return false;
  if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    size_t n = std::min(tab.text.size(), static_cast<size_t>(out->cchTextMax - 1));
    std::memcpy(out->pszText, tab.text.data(), n);
    out->pszText[n] = '\0';
  }
  if (out->mask & TCIF_IMAGE) out->iImage = tab.image;
  if (out->mask & TCIF_PARAM) out->lParam = tab.data;
  return true;
}

// A user's choice of another tab, which the parent may refuse.
void Choose(HWND h, Tabs& t, int to) {
  if (to < 0 || to >= static_cast<int>(t.tabs.size()) || to == t.current) return;
  if (Tell(h, TCN_SELCHANGING)) return;
  t.current = to;
  Tell(h, TCN_SELCHANGE);
}

LRESULT CALLBACK TabProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<Tabs>(h, message);
  Tabs* t = StateOf<Tabs>(h);
  if (!t) return DefWindowProcA(h, message, wParam, lParam);
  int index = static_cast<int>(wParam);
  bool valid = index >= 0 && index < static_cast<int>(t->tabs.size());
  switch (message) {
    case TCM_INSERTITEMA: {
      if (!lParam || index < 0) return -1;
      int at = std::min(index, static_cast<int>(t->tabs.size()));
      Tab tab;
      Put(tab, *reinterpret_cast<const TCITEMA*>(lParam));
      t->tabs.insert(t->tabs.begin() + at, tab);
      if (t->current < 0) t->current = 0;
      else if (at <= t->current) ++t->current;
      return at;
    }
    case TCM_SETITEMA:
      if (!valid || !lParam) return FALSE;
      Put(t->tabs[static_cast<size_t>(index)], *reinterpret_cast<const TCITEMA*>(lParam));
      return TRUE;
    case TCM_GETITEMA:
      return valid && Get(t->tabs[static_cast<size_t>(index)], reinterpret_cast<TCITEMA*>(lParam));
    case TCM_DELETEITEM:
      if (!valid) return FALSE;
      t->tabs.erase(t->tabs.begin() + index);
      if (t->current == index) t->current = t->tabs.empty() ? -1 : 0;
      else if (t->current > index) --t->current;
      return TRUE;
    case TCM_DELETEALLITEMS:
      t->tabs.clear();
      t->current = -1;
      return TRUE;
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(t->tabs.size());
    case TCM_GETCURSEL:
      return t->current;
    case TCM_SETCURSEL: {
      int before = t->current;
      if (!valid) return -1;
      t->current = index;
      return before;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) Choose(h, *t, t->current - 1);
      if (wParam == VK_RIGHT) Choose(h, *t, t->current + 1);
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterTab() { RegisterControlClass(WC_TABCONTROL, TabProc); }
const bool registered = AddPlatformClassRegistrar(RegisterTab);

}  // namespace
}  // namespace mfp::user
