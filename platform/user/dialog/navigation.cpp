// Dialog keyboard navigation: the tab order (the items' creation order,
// with the items of a child dialog that is a control, such as a property
// page, in its place), groups (from a WS_GROUP item up to the next, among
// the items of one parent), and what IsDialogMessage does with Tab, the
// arrows, Enter and Escape.
#include <algorithm>
#include <vector>

#include "../comctl/propsheet_page.h"
#include "dialog_info.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
// By its own style: the dialog itself may still be hidden.
bool Reachable(HWND h) { return (Style(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
LRESULT CodeOf(HWND h) { return SendMessageA(h, WM_GETDLGCODE, 0, 0); }

// The direct children of a window.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// A child that takes part in its parent's navigation with its own items:
// WS_EX_CONTROLPARENT, or a dialog made as a control (DS_CONTROL).
bool ControlParent(HWND h) {
  if (static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) return true;
  char cls[16] = "";
  GetClassNameA(h, cls, sizeof cls);
  return lstrcmpiA(cls, WC_DIALOG) == 0 && (Style(h) & DS_CONTROL);
}

constexpr int kMostNesting = 8;

void AddItems(HWND parent, std::vector<HWND>& out, int depth) {
  for (HWND h : Children(parent)) {
    if (depth < kMostNesting && ControlParent(h) && Reachable(h)) AddItems(h, out, depth + 1);
    else out.push_back(h);
  }
}

std::vector<HWND> Items(HWND dialog) { return DialogItems(dialog); }

// The item of `items` that is or holds `h`; null when none does.
HWND ItemHolding(const std::vector<HWND>& items, HWND dialog, HWND h) {
  for (; h && h != dialog; h = GetParent(h))
    if (std::find(items.begin(), items.end(), h) != items.end()) return h;
  return nullptr;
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

void FocusItem(HWND item) { FocusDialogItem(item); }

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
      bool back = GetKeyState(VK_SHIFT) < 0;  // headless, no key is down: Tab moves forward
      if (GetKeyState(VK_CONTROL) < 0 && SheetStepPage(dialog, back ? -1 : 1)) return true;
      if (code & DLGC_WANTTAB) return false;
      if (HWND next = GetNextDlgTabItem(dialog, focus, back)) FocusItem(next);
      return true;
    }
    case VK_PRIOR:
    case VK_NEXT:
      return GetKeyState(VK_CONTROL) < 0 && SheetStepPage(dialog, msg.wParam == VK_NEXT ? 1 : -1);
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

// Alt and a letter, or a letter the focus does not take: a mnemonic.
// Alt and a letter no item marks only beeps.
bool Character(HWND dialog, const MSG& msg) {
  if (msg.wParam > 0xFF || msg.wParam < 0x20) return false;
  HWND focus = GetFocus();
  if (msg.message == WM_CHAR) {
    if (!focus || (SendMessageA(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
                   (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)))
      return false;
  }
  if (PressMnemonic(dialog, focus, static_cast<BYTE>(msg.wParam))) return true;
  if (msg.message == WM_SYSCHAR) MessageBeep(0);
  return msg.message == WM_SYSCHAR;
}

}  // namespace

// The tab order: the items of the dialog and of its shown control parents.
std::vector<HWND> DialogItems(HWND dialog) {
  std::vector<HWND> out;
  AddItems(dialog, out, 0);
  return out;
}

void FocusDialogItem(HWND item) {
  SetFocus(item);
  if (CodeOf(item) & DLGC_HASSETSEL) SendMessageA(item, EM_SETSEL, 0, -1);
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  const std::vector<HWND> items = Items(hDlg);
  return Step(items, ItemHolding(items, hDlg, hCtl), bPrevious,
              [](HWND h) { return (Style(h) & WS_TABSTOP) && Reachable(h); });
}

extern "C" HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  // A group lies among the items of one parent: that of the control, when
  // it sits in a control parent inside the dialog.
  HWND parent = hCtl ? GetParent(hCtl) : nullptr;
  if (!parent || (parent != hDlg && !IsChild(hDlg, parent))) parent = hDlg;
  std::vector<HWND> items = Children(parent);
  HWND from = ItemHolding(items, parent, hCtl);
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
  if ((lpMsg->message == WM_SYSCHAR || lpMsg->message == WM_CHAR) && Character(hDlg, *lpMsg)) return TRUE;
  if (lpMsg->message == WM_CHAR && (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B)) {
    HWND focus = GetFocus();
    if (!focus || !(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_WANTALLKEYS | DLGC_WANTCHARS))) return TRUE;
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}
