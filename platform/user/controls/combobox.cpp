// The combo box class: simple, drop-down and drop-list. Its items are a
// list box's; its window text is the edit text (a drop-list's is always the
// selected item's). The list never opens headless: CB_SHOWDROPDOWN only
// notes the state.
#include "../window_table.h"
#include "control_state.h"
#include "item_list.h"

namespace mfp::user {
namespace {

struct ComboState {
  ItemList list;
  bool dropped = false;
  size_t limit = 0;  // of the edit text, 0: none
};

bool DropList(HWND h) { return (StyleOf(h) & 0x3) == CBS_DROPDOWNLIST; }

void ShowCurrent(HWND h, const ComboState& s) {
  const char* text = s.list.current >= 0 ? s.list.items[static_cast<size_t>(s.list.current)].text.c_str() : "";
  DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The arrow keys move the selection as a user's choice does.
void Step(HWND h, ComboState& s, WPARAM key) {
  int to = StepIndex(s.list.current, static_cast<int>(s.list.items.size()), key);
  if (to == s.list.current) return;
  s.list.current = to;
  ShowCurrent(h, s);
  NotifyParent(h, CBN_SELCHANGE);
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
      if (s->dropped != (wParam != 0)) NotifyParent(h, wParam ? CBN_DROPDOWN : CBN_CLOSEUP);
      s->dropped = wParam != 0;
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      Step(h, *s, wParam);
      return 0;
    case WM_SETFOCUS:
      NotifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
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
