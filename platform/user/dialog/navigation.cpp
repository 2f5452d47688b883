// Dialog keyboard navigation: the tab order (the items' creation order),
// groups (from a WS_GROUP item up to the next), and what IsDialogMessage
// does with Tab, the arrows, Enter and Escape.
#include <vector>

#include "dialog_info.h"

namespace mfp::user {
namespace {

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
// By its own style: the dialog itself may still be hidden.
bool Reachable(HWND h) { return (Style(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
LRESULT CodeOf(HWND h) { return SendMessageA(h, WM_GETDLGCODE, 0, 0); }

std::vector<HWND> Items(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// The direct child of the dialog that holds `h` (h itself for an item).
HWND ItemHolding(HWND dialog, HWND h) {
  while (h && GetParent(h) != dialog) h = GetParent(h);
  return h;
}

// The next (or previous) item after `from` in `items`, wrapping, that
// `takes`; null when none does.
template <class Pred>
HWND Step(const std::vector<HWND>& items, HWND from, bool previous, Pred takes) {
  if (items.empty()) return nullptr;
  size_t n = items.size(), at = n - 1;
  if (previous) at = 0;
  for (size_t i = 0; i < n; ++i)
    if (items[i] == from) at = i;
  for (size_t k = 1; k <= n; ++k) {
    size_t i = previous ? (at + n - k) % n : (at + k) % n;
    if (takes(items[i])) return items[i];
  }
  return nullptr;
}

void Press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void FocusItem(HWND item) {
  SetFocus(item);
  if (CodeOf(item) & DLGC_HASSETSEL) SendMessageA(item, EM_SETSEL, 0, -1);
}

// Enter: a focused push button is pressed, else the default button.
void Enter(HWND dialog, HWND focus) {
  if (focus && (CodeOf(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    Press(dialog, GetDlgCtrlID(focus));
    return;
  }
  LRESULT r = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  Press(dialog, HIWORD(r) == DC_HASDEFID ? LOWORD(r) : IDOK);
}

bool Key(HWND dialog, const MSG& msg) {
  HWND focus = GetFocus();
  LRESULT code = focus ? SendMessageA(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      // Headless, no key state is kept: Tab moves forward; WM_NEXTDLGCTL
      // moves back.
      if (HWND next = GetNextDlgTabItem(dialog, focus, FALSE)) FocusItem(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      if (next) {
        FocusItem(next);
        if (CodeOf(next) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
      }
      return true;
    }
    case VK_RETURN:
      Enter(dialog, focus);
      return true;
    case VK_ESCAPE:
      Press(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  return Step(Items(hDlg), ItemHolding(hDlg, hCtl), bPrevious,
              [](HWND h) { return (Style(h) & WS_TABSTOP) && Reachable(h); });
}

extern "C" HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> items = Items(hDlg);
  HWND from = ItemHolding(hDlg, hCtl);
  size_t at = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == from) at = i;
  if (items.empty()) return nullptr;
  // The group: back to its WS_GROUP item, on up to the next one.
  size_t first = at;
  while (first > 0 && !(Style(items[first]) & WS_GROUP)) --first;
  size_t last = at;
  while (last + 1 < items.size() && !(Style(items[last + 1]) & WS_GROUP)) ++last;
  std::vector<HWND> group(items.begin() + first, items.begin() + last + 1);
  HWND next = Step(group, from, bPrevious, Reachable);
  return next ? next : from;
}

extern "C" BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (!hDlg || !lpMsg || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  if (lpMsg->message == WM_KEYDOWN && Key(hDlg, *lpMsg)) return TRUE;
  if (lpMsg->message == WM_CHAR && (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B)) {
    HWND focus = GetFocus();
    if (!focus || !(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_WANTALLKEYS | DLGC_WANTCHARS))) return TRUE;
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}
