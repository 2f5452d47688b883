// The combo box class: simple, drop-down and drop-list. Its items are a
// list box's; its window text is the edit text (a drop-list's is always the
// selected item's), which typed characters change (CBN_EDITCHANGE).
//
// A drop-down or drop-list box opens its list below the selection field,
// inside its own window (as tall as the template makes it): a click on the
// field (a drop-down's arrow), F4 or Alt and an arrow opens it
// (CBN_DROPDOWN first); while open the arrows move the selection
// (CBN_SELCHANGE), a click on an item or Enter chooses (CBN_SELENDOK), and
// Escape, a click off the list (the box holds the capture while open) or
// the focus leaving it cancels
// (CBN_SELENDCANCEL, the item of the opening back); CBN_CLOSEUP follows
// either. The wheel steps the selection. The field is ComboFieldHeight() high, the list's rows
// DialogLineHeight() each, from CB_GETTOPINDEX on.
#include <algorithm>

#include "../snapshot/classic_look.h"
#include "../window_table.h"
#include "control_state.h"
#include "item_list.h"
#include "win/paint.h"

namespace mfp::user {
namespace {

struct ComboState {
  ItemList list;
  bool dropped = false;
  int openedWith = -1;  // the current item when the list opened
  int top = 0;          // the first item the open list shows
  size_t limit = 0;     // of the edit text, 0: none
};

DWORD Kind(HWND h) { return StyleOf(h) & 0x3; }
bool DropList(HWND h) { return Kind(h) == CBS_DROPDOWNLIST; }
bool Drops(HWND h) { return Kind(h) == CBS_DROPDOWN || Kind(h) == CBS_DROPDOWNLIST; }

void ShowCurrent(HWND h, const ComboState& s) {
  const char* text = s.list.current >= 0 ? s.list.items[static_cast<size_t>(s.list.current)].text.c_str() : "";
  DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The rows the open list has room for (at least one).
int VisibleRows(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, static_cast<int>(r.bottom - ComboFieldHeight() - 2) / DialogLineHeight());
}

// The open list scrolled so that the current item shows.
void KeepInView(HWND h, ComboState& s) {
  const int rows = VisibleRows(h), n = static_cast<int>(s.list.items.size());
  if (s.list.current >= 0 && s.list.current < s.top) s.top = s.list.current;
  if (s.list.current >= s.top + rows) s.top = s.list.current - rows + 1;
  s.top = std::clamp(s.top, 0, std::max(0, n - rows));
}

// A change of the current item made by the user.
void MoveTo(HWND h, ComboState& s, int to) {
  if (to == s.list.current) return;
  s.list.current = to;
  ShowCurrent(h, s);
  if (s.dropped) KeepInView(h, s);
  NotifyParent(h, CBN_SELCHANGE);
}

void Open(HWND h, ComboState& s) {
  if (s.dropped || !Drops(h)) return;
  NotifyParent(h, CBN_DROPDOWN);  // the parent may fill the list now
  s.dropped = true;
  s.openedWith = s.list.current;
  s.top = 0;
  KeepInView(h, s);
  SetCapture(h);  // a press anywhere comes here, and one off the list closes it
  InvalidateRect(h, nullptr, TRUE);
}

// Closes the open list: chosen keeps the current item, else the one of the
// opening comes back.
void Close(HWND h, ComboState& s, bool chosen) {
  if (!s.dropped) return;
  s.dropped = false;
  if (GetCapture() == h) ReleaseCapture();
  NotifyParent(h, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!chosen && s.openedWith != s.list.current && s.openedWith < static_cast<int>(s.list.items.size()))
    MoveTo(h, s, s.openedWith);
  NotifyParent(h, CBN_CLOSEUP);
  InvalidateRect(h, nullptr, TRUE);
}

// A press of the left button at a client point.
void Press(HWND h, ComboState& s, POINT p) {
  const int field = ComboFieldHeight();
  if (GetFocus() != h) SetFocus(h);
  if (!Drops(h)) return;
  if (s.dropped) {
    RECT r;
    GetClientRect(h, &r);
    const int row = (p.y - field - 1) / DialogLineHeight();
    const int item = s.top + row;
    if (p.y > field && p.y < r.bottom && p.x >= 0 && p.x < r.right && row >= 0 && row < VisibleRows(h) &&
        item < static_cast<int>(s.list.items.size())) {
      MoveTo(h, s, item);
      Close(h, s, true);
    } else {
      // The field itself: the list closes on what it shows; anywhere else
      // (the capture brings presses off the box here) it is cancelled.
      Close(h, s, p.y >= 0 && p.y < field && p.x >= 0 && p.x < r.right);
    }
    return;
  }
  RECT r;
  GetClientRect(h, &r);
  const bool onArrow = p.x >= r.right - 16;
  if (p.y >= 0 && p.y < field && (DropList(h) || onArrow)) Open(h, s);
}

bool Key(HWND h, ComboState& s, UINT message, WPARAM key) {
  const bool alt = message == WM_SYSKEYDOWN;
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (s.dropped) Close(h, s, true);
    else Open(h, s);
    return true;
  }
  if (alt) return false;
  if (s.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
    Close(h, s, key == VK_RETURN);
    return true;
  }
  MoveTo(h, s, StepIndex(s.list.current, static_cast<int>(s.list.items.size()), key));
  return true;
}

// A character typed into a drop-down's edit field: added (a backspace takes
// the last one away) within the limit, and told to the parent.
void Typed(HWND h, const ComboState& s, WPARAM key) {
  char buffer[1024] = "";
  DefWindowProcA(h, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  std::string text = buffer;
  if (key == VK_BACK) {
    if (text.empty()) return;
    text.pop_back();
  } else if (key >= 0x20 && key <= 0xFF && key != 0x7F) {
    if ((s.limit && text.size() >= s.limit) || text.size() + 1 >= sizeof buffer) return;
    text += static_cast<char>(key);
  } else {
    return;
  }
  DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  NotifyParent(h, CBN_EDITCHANGE);
}

LRESULT CALLBACK ComboBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<ComboState>(h, message);
  ComboState* s = StateOf<ComboState>(h);
  if (!s) return DefWindowProcA(h, message, wParam, lParam);
  s->list.sorted = (StyleOf(h) & CBS_SORT) != 0;
  LRESULT result;
  bool changed;
  if (HandleItemMessage(s->list, kComboBoxMessages, message, wParam, lParam, result, changed)) {
    if (changed || message == kComboBoxMessages.setCurrent) ShowCurrent(h, *s);
    if (s->dropped) KeepInView(h, *s);
    return result;
  }
  switch (message) {
    case WM_SETTEXT: {
      if (DropList(h)) {  // only an item's text can stand there
        int found = FindItem(s->list, -1, reinterpret_cast<LPCSTR>(lParam), true);
        if (found < 0) return CB_ERR;
        s->list.current = found;
        ShowCurrent(h, *s);
        return TRUE;
      }
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (s->limit && text.size() > s->limit) text.resize(s->limit);
      return DefWindowProcA(h, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    }
    case CB_LIMITTEXT:
      s->limit = static_cast<size_t>(wParam);
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (wParam) Open(h, *s);
      else Close(h, *s, true);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped;
    case CB_GETTOPINDEX:
      return s->top;
    case CB_GETITEMHEIGHT:
      return static_cast<int>(wParam) == -1 ? ComboFieldHeight() : DialogLineHeight();
    case WM_GETDLGCODE:  // while open, Enter and Escape are the list's
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(h, *s, message, wParam)) return 0;
      return DefWindowProcA(h, message, wParam, lParam);
    case WM_MOUSEWHEEL: {  // a notch up or down steps the selection
      const short delta = static_cast<short>(HIWORD(wParam));
      if (delta) MoveTo(h, *s, StepIndex(s->list.current, static_cast<int>(s->list.items.size()), delta > 0 ? VK_UP : VK_DOWN));
      return 0;
    }
    case WM_LBUTTONDBLCLK:  // a quick second press is a press
    case WM_LBUTTONDOWN:
      Press(h, *s, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_CHAR:
      if (!DropList(h)) Typed(h, *s, wParam);
      return 0;
    case WM_SETFOCUS:
      NotifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Close(h, *s, false);
      NotifyParent(h, CBN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterComboBox() { RegisterControlClass("ComboBox", ComboBoxProc); }
const bool registered = AddPlatformClassRegistrar(RegisterComboBox);

}  // namespace
}  // namespace mfp::user
