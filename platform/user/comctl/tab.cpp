// The tab control class: its tabs, the row they stand in (the same layout
// its picture shows, so that a click lands on the tab drawn there), and a
// user's choice by the arrow keys or the mouse.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../controls/control_state.h"
#include "../snapshot/classic_look.h"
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

// The tabs' rectangles in the client area, left to right, in the dialog
// font: each as wide as its title and a margin, the row as high as a line
// and a margin; tabs past the control's right edge are not shown (empty
// rectangles).
std::vector<RECT> Layout(HWND h, const Tabs& t) {
  std::vector<RECT> out;
  RECT client{};
  GetClientRect(h, &client);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, DialogFont(false));
  const int row = DialogLineHeight() + 6;
  int x = 2;
  for (const Tab& tab : t.tabs) {
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &extent);
    RECT r{x, 0, std::min<LONG>(x + extent.cx + 12, client.right - 2), row};
    if (x >= client.right - 4) r = RECT{0, 0, 0, 0};
    out.push_back(r);
    x += extent.cx + 12;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

// The tab under a client point, or -1.
int HitTest(HWND h, const Tabs& t, POINT p) {
  std::vector<RECT> rects = Layout(h, t);
  for (size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], p)) return static_cast<int>(i);
  return -1;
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
    case TCM_GETITEMRECT: {
      if (!valid || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = Layout(h, *t)[static_cast<size_t>(index)];
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      int hit = HitTest(h, *t, info->pt);
      info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
      return hit;
    }
    case WM_LBUTTONDBLCLK:  // a quick second press is a press
    case WM_LBUTTONDOWN: {
      int hit = HitTest(h, *t, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      if (hit < 0) return 0;
      if (!(StyleOf(h) & TCS_FOCUSNEVER)) SetFocus(h);
      Choose(h, *t, hit);
      return 0;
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
