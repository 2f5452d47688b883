// The list box class: items, one current item (the selection of a
// single-selection box), per-item selection for LBS_MULTIPLESEL and
// LBS_EXTENDEDSEL, the arrow keys moving the current item, and the first
// tab stop of the items' texts.
#include "../window_table.h"
#include "control_state.h"
#include "item_list.h"

namespace mfp::user {
namespace {

bool Multiple(HWND h) { return (StyleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

void NotifyChange(HWND h) {
  if (StyleOf(h) & LBS_NOTIFY) NotifyParent(h, LBN_SELCHANGE);
}

LRESULT Selection(HWND h, ItemList& list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_SETSEL: {  // wParam: select; lParam: the item, -1 all
      if (!Multiple(h)) return LB_ERR;
      auto index = static_cast<int>(lParam);
      if (index < -1 || index >= static_cast<int>(list.items.size())) return LB_ERR;
      for (size_t i = 0; i < list.items.size(); ++i)
        if (index == -1 || static_cast<int>(i) == index) list.items[i].selected = wParam != 0;
      return LB_OKAY;
    }
    case LB_GETSEL: {
      if (wParam >= list.items.size()) return LB_ERR;
      return Multiple(h) ? list.items[wParam].selected : static_cast<int>(wParam) == list.current;
    }
    case LB_GETSELCOUNT: {
      if (!Multiple(h)) return LB_ERR;
      LRESULT n = 0;
      for (const ListItem& i : list.items) n += i.selected ? 1 : 0;
      return n;
    }
    default:
      return LB_ERR;
  }
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<ItemList>(h, message);
  ItemList* list = StateOf<ItemList>(h);
  if (!list) return DefWindowProcA(h, message, wParam, lParam);
  list->sorted = (StyleOf(h) & LBS_SORT) != 0;
  LRESULT result;
  bool changed;
  if (HandleItemMessage(*list, kListBoxMessages, message, wParam, lParam, result, changed)) return result;
  switch (message) {
    case LB_SETSEL:
    case LB_GETSEL:
    case LB_GETSELCOUNT:
      return Selection(h, *list, message, wParam, lParam);
    case LB_SETTABSTOPS: {  // kept as a property the drawing reads
      const int stop = wParam >= 1 && lParam ? *reinterpret_cast<const int*>(lParam) : 0;
      SetPropA(h, kListTabStopProperty, reinterpret_cast<HANDLE>(static_cast<intptr_t>(stop > 0 ? stop : 0)));
      return TRUE;
    }
    case LB_SETHORIZONTALEXTENT:
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
      int to = StepIndex(list->current, static_cast<int>(list->items.size()), wParam);
      if (to != list->current) {
        list->current = to;
        NotifyChange(h);
      }
      return 0;
    }
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterListBox() { RegisterControlClass("ListBox", ListBoxProc); }
const bool registered = AddPlatformClassRegistrar(RegisterListBox);

}  // namespace
}  // namespace mfp::user
