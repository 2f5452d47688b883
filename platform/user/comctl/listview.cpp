// The list view class: columns, items and their states, sorting, finding,
// and the notifications of changes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../controls/control_state.h"
#include "../window_table.h"
#include "win/commctrl.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Runs the list view control: it holds the columns, items and selection of one window and tells
// the parent about changes through WM_NOTIFY. Messages enter at ListViewProc, which fetches the
// window's state and hands it to the helpers. Changes of focus and selection by message, mouse or
// keyboard go through SetState, so the parent hears of them in the same way. Geometry rests on
// fixed row heights and the first item shown, which drawing rectangles, hit tests and scrolling
// share. Notifications are sent synchronously, so the parent's code runs in the middle of these
// functions.
struct Item {
  std::vector<std::string> texts;  // the item's, then each sub-item's
  LPARAM data = 0;
  UINT state = 0;
  int image = 0;
};

struct Column {
  std::string text;
  int width = 0, format = 0;
};

// Columns and items are independent: an item may hold fewer or more texts than there are columns.
// The image lists are only stored and handed back, not destroyed here.
struct ListView {
  std::vector<Column> columns;
  std::vector<Item> items;
  HANDLE imageLists[3] = {};
  int top = 0;  // the first item shown
};

// Pixels. ItemRect, CountPerPage and HitTest must agree on them, or clicks land on the wrong row.
constexpr int kHeaderHeight = 17, kRowHeight = 16;

// The only state bits an item stores; SetState drops others from the mask.
constexpr UINT kStates = LVIS_FOCUSED | LVIS_SELECTED;

bool Valid(const ListView& v, int i) { return i >= 0 && i < static_cast<int>(v.items.size()); }

// Returns after the parent has handled the message. The structure lives on this stack, so the
// parent must not keep the pointer. uChanged is filled only for LVN_ITEMCHANGED.
void Notify(HWND h, UINT code, int item, UINT oldState, UINT newState, LPARAM data) {
  HWND parent = GetParent(h);
  if (!parent) return;
  NMLISTVIEW n{};
  n.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), code};
  n.iItem = item;
  n.uOldState = oldState;
  n.uNewState = newState;
  n.uChanged = code == LVN_ITEMCHANGED ? LVIF_STATE : 0;
  n.lParam = data;
  SendMessageA(parent, WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// Sets the masked state bits of one item (-1: every item), telling the
// parent of each change; LVS_SINGLESEL and the single focus clear the
// others first.
void SetState(HWND h, ListView& v, int index, UINT state, UINT mask) {
  mask &= kStates;
  if (index >= 0 && !Valid(v, index)) return;
  bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  // The bits that may be set on one item only. Focus is one of them in every list, selection just
  // with LVS_SINGLESEL; clearing a bit on the target takes nothing from the others.
  UINT others = (state & mask & LVIS_FOCUSED) | (single ? (state & mask & LVIS_SELECTED) : 0);
  // A single pass in item order both sets the target and clears the others, so notifications come
  // in that order too. The size is read again on each round, as the parent may change the list
  // while it is told.
  for (int i = 0; i < static_cast<int>(v.items.size()); ++i) {
    Item& it = v.items[static_cast<size_t>(i)];
    UINT old = it.state;
    if (index == -1 || i == index) {
      // Bits outside the mask survive: an item that is selected (2) and gets the focus bit (1)
      // under mask 1 ends up with 3.
      it.state = (it.state & ~mask) | (state & mask);
    } else if (others) {
      it.state &= ~others;
    }
    // An item whose bits come out the same causes no notification.
    if (it.state != old) Notify(h, LVN_ITEMCHANGED, i, old, it.state, it.data);
  }
}

// Grows the item on demand: with one text stored, asking for sub-item 3 makes four, the new ones
// empty. Reading grows it too. The reference is good until the item's texts next grow.
std::string& TextSlot(Item& it, int sub) {
  if (static_cast<int>(it.texts.size()) <= sub) it.texts.resize(static_cast<size_t>(sub) + 1);
  return it.texts[static_cast<size_t>(sub)];
}

// Cuts the text to fit and ends it with a zero: "Hello" with a capacity of 5 becomes "Hell".
// Without a buffer or room nothing is written.
void CopyOut(const std::string& text, LPSTR out, int capacity) {
  if (!out || capacity <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

LRESULT Insert(HWND h, ListView& v, const LVITEMA* in) {
  // Only whole items can be inserted; texts of sub-items follow through SetItem or
  // LVM_SETITEMTEXTA.
  if (!in || in->iSubItem != 0) return -1;
  Item it;
  if ((in->mask & LVIF_TEXT) && in->pszText) it.texts.push_back(in->pszText);
  if (in->mask & LVIF_PARAM) it.data = in->lParam;
  if (in->mask & LVIF_IMAGE) it.image = in->iImage;
  // A position out of range is moved to the nearest end, so index 99 in a list of 3 appends at 3.
  int at = std::clamp(in->iItem, 0, static_cast<int>(v.items.size()));
  v.items.insert(v.items.begin() + at, it);
  Notify(h, LVN_INSERTITEM, at, 0, 0, it.data);
  // The state is set after LVN_INSERTITEM, so the parent hears of the item before it hears of its
  // selection or focus.
  if ((in->mask & LVIF_STATE) && (in->state & in->stateMask & kStates))
    SetState(h, v, at, in->state, in->stateMask);
  return at;
}

// Fills only what the caller's mask asks for; the state is cut further to the bits in stateMask.
LRESULT GetItem(ListView& v, LVITEMA* out) {
  if (!out || !Valid(v, out->iItem)) return FALSE;
  Item& it = v.items[static_cast<size_t>(out->iItem)];
  if (out->mask & LVIF_TEXT) CopyOut(TextSlot(it, out->iSubItem), out->pszText, out->cchTextMax);
  if (out->mask & LVIF_PARAM) out->lParam = it.data;
  if (out->mask & LVIF_IMAGE) out->iImage = it.image;
  if (out->mask & LVIF_STATE) out->state = it.state & out->stateMask;
  return TRUE;
}

LRESULT SetItem(HWND h, ListView& v, const LVITEMA* in) {
  if (!in || !Valid(v, in->iItem)) return FALSE;
  Item& it = v.items[static_cast<size_t>(in->iItem)];
  if ((in->mask & LVIF_TEXT) && in->pszText) TextSlot(it, in->iSubItem) = in->pszText;
  // Data, image and state belong to the item as a whole, so with a sub-item index only the text is
  // taken. SetState comes last because it runs the parent's code, and the reference to the item is
  // not used after it.
  if (in->iSubItem == 0) {
    if (in->mask & LVIF_PARAM) it.data = in->lParam;
    if (in->mask & LVIF_IMAGE) it.image = in->iImage;
    if (in->mask & LVIF_STATE) SetState(h, v, in->iItem, in->state, in->stateMask);
  }
  return TRUE;
}

// The search begins behind start, so -1 covers the whole list. With both flags given, an item must
// be selected and focused; with neither, the next item matches.
LRESULT NextItem(const ListView& v, int start, UINT flags) {
  for (int i = start + 1; i < static_cast<int>(v.items.size()); ++i) {
    UINT s = v.items[static_cast<size_t>(i)].state;
    if ((!(flags & LVNI_SELECTED) || (s & LVIS_SELECTED)) && (!(flags & LVNI_FOCUSED) || (s & LVIS_FOCUSED)))
      return i;
  }
  return -1;
}

LRESULT Find(const ListView& v, int start, const LVFINDINFOA* f) {
  if (!f) return -1;
  for (int i = start + 1; i < static_cast<int>(v.items.size()); ++i) {
    const Item& it = v.items[static_cast<size_t>(i)];
    if ((f->flags & LVFI_PARAM) && it.data == f->lParam) return i;
    if ((f->flags & (LVFI_STRING | LVFI_PARTIAL)) && f->psz) {
      std::string text = it.texts.empty() ? "" : it.texts[0];
      // Cutting the item's text to the length sought turns the comparison into a prefix test:
      // "Report" becomes "Rep" and matches "rep", as lstrcmpi ignores case.
      if (f->flags & LVFI_PARTIAL) text = text.substr(0, std::strlen(f->psz));
      if (lstrcmpi(text.c_str(), f->psz) == 0) return i;
    }
  }
  return -1;
}

void Delete(HWND h, ListView& v, int index) {
  LPARAM data = v.items[static_cast<size_t>(index)].data;
  // Sent before the erase, so the parent can still read the item, for instance to free what its
  // data points to.
  Notify(h, LVN_DELETEITEM, index, 0, 0, data);
  v.items.erase(v.items.begin() + index);
  // Keeps the top item within the list: with 10 items and top at 9, deleting one moves top to 8.
  // An empty list gives 0.
  v.top = std::clamp(v.top, 0, std::max(0, static_cast<int>(v.items.size()) - 1));
}

// The layout: a header row when there are columns, then rows from the
// top item on.
int HeaderHeight(const ListView& v) { return v.columns.empty() ? 0 : kHeaderHeight; }

// With a header and top at 2, item 4 begins at 17 + 2 * 16 = 49 and ends at 65. Items scrolled off
// get a rectangle as well, outside the rows shown.
RECT ItemRect(HWND h, const ListView& v, int index) {
  RECT client{};
  GetClientRect(h, &client);
  int y = HeaderHeight(v) + (index - v.top) * kRowHeight;
  return RECT{client.left, y, client.right, y + kRowHeight};
}

int CountPerPage(HWND h, const ListView& v) {
  RECT client{};
  GetClientRect(h, &client);
  // Counts whole rows only: 100 pixels with a header leave 83, which is 5 rows.
  return std::max(0, static_cast<int>(client.bottom - HeaderHeight(v)) / kRowHeight);
}

// The item at a point of the client area (-1: none) and the column its x
// falls in.
int HitTest(const ListView& v, POINT pt, int* column, UINT* flags) {
  int x = 0;
  *column = -1;
  for (size_t c = 0; c < v.columns.size(); ++c) {
    // Each column includes its left edge but not its right: with widths of 50 and 30, x = 49 is
    // column 0, x = 50 is column 1, and x = 80 is none.
    if (pt.x >= x && pt.x < x + v.columns[c].width) *column = static_cast<int>(c);
    x += v.columns[c].width;
  }
  if (pt.y < HeaderHeight(v)) {
    *flags = LVHT_ABOVE;
    return -1;
  }
  // The reverse of ItemRect: with a header and top at 2, y = 49 gives 2 + 32 / 16 = 4.
  int index = v.top + (pt.y - HeaderHeight(v)) / kRowHeight;
  if (pt.y < 0 || index >= static_cast<int>(v.items.size())) {
    *flags = LVHT_NOWHERE | LVHT_BELOW;
    return -1;
  }
  *flags = LVHT_ONITEM;
  return index;
}

void EnsureVisible(HWND h, ListView& v, int index) {
  if (!Valid(v, index)) return;
  // At least one row, so that a window too low for a full row still scrolls to the item itself.
  int page = std::max(1, CountPerPage(h, v));
  if (index < v.top) v.top = index;
  // Puts the item on the last row: with 5 rows and top at 0, item 7 moves top to 3, which shows
  // items 3 to 7.
  if (index >= v.top + page) v.top = index - page + 1;
}

// A click of the mouse: the item under it becomes the one selected and
// focused (none: the selection is cleared), then the parent is told; on the
// header, the parent is told which column was clicked.
void Click(HWND h, ListView& v, UINT message, LPARAM where) {
  // The casts to short keep the sign, as coordinates can be negative.
  POINT pt{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  int column = -1;
  UINT flags = 0;
  int index = HitTest(v, pt, &column, &flags);
  HWND parent = GetParent(h);
  UINT_PTR id = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  // A click on the header changes neither focus nor selection. Only a left press on a column is
  // reported.
  if (flags == LVHT_ABOVE) {
    if (column < 0 || message != WM_LBUTTONDOWN || !parent) return;
    NMLISTVIEW n{};
    n.hdr = NMHDR{h, id, LVN_COLUMNCLICK};
    n.iItem = -1;
    n.iSubItem = column;
    SendMessageA(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&n));
    return;
  }
  SetFocus(h);
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    // The clicked item is cleared with the rest, so a click on a selected item reports it as
    // deselected and then selected. The focus bit stays where it was when the click hits no item.
    SetState(h, v, -1, 0, LVIS_SELECTED);
    if (index >= 0) SetState(h, v, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // The handlers run up to here may have destroyed the control; no notification is sent in its
  // name then.
  if (!parent || !IsWindow(h)) return;
  UINT code = message == WM_LBUTTONDOWN     ? NM_CLICK
              : message == WM_RBUTTONDOWN   ? NM_RCLICK
              : message == WM_LBUTTONDBLCLK ? NM_DBLCLK
                                            : NM_RDBLCLK;
  NMITEMACTIVATE n{};
  n.hdr = NMHDR{h, id, code};
  n.iItem = index;
  // A point to the right of the last column counts as the item itself, sub-item 0.
  n.iSubItem = std::max(column, 0);
  n.ptAction = pt;
  if (index >= 0) n.lParam = v.items[static_cast<size_t>(index)].data;
  SendMessageA(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&n));
}

// Up and down move the focus and the selection, as a click does.
void Key(HWND h, ListView& v, WPARAM key) {
  int n = static_cast<int>(v.items.size());
  if (n == 0 || (key != VK_UP && key != VK_DOWN && key != VK_HOME && key != VK_END)) return;
  // Without a focused item this is -1, so both down and up lead to item 0.
  int focus = static_cast<int>(NextItem(v, -1, LVNI_FOCUSED));
  int to = key == VK_HOME   ? 0
           : key == VK_END  ? n - 1
           : key == VK_DOWN ? std::min(focus + 1, n - 1)
                            : std::max(focus - 1, 0);
  SetState(h, v, -1, 0, LVIS_SELECTED);
  SetState(h, v, to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EnsureVisible(h, v, to);
}

LRESULT CALLBACK ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  // Goes before the lookup on every message, so that StateOf can find what it keeps. When there is
  // no state, the message takes the default path.
  KeepState<ListView>(h, message);
  ListView* v = StateOf<ListView>(h);
  if (!v) return DefWindowProcA(h, message, wParam, lParam);
  // Decoded once for the many messages that carry an item and an index. For the others these
  // values mean nothing and are not used.
  auto* item = reinterpret_cast<LVITEMA*>(lParam);
  int index = static_cast<int>(wParam);
  switch (message) {
    case LVM_INSERTCOLUMNA: {
      auto* c = reinterpret_cast<const LVCOLUMNA*>(lParam);
      if (!c) return -1;
      int at = std::clamp(index, 0, static_cast<int>(v->columns.size()));
      Column col{(c->mask & LVCF_TEXT) && c->pszText ? c->pszText : "", (c->mask & LVCF_WIDTH) ? c->cx : 0,
                 (c->mask & LVCF_FMT) ? c->fmt : 0};
      v->columns.insert(v->columns.begin() + at, col);
      return at;
    }
    case LVM_GETCOLUMNA: {
      auto* c = reinterpret_cast<LVCOLUMNA*>(lParam);
      if (!c || index < 0 || index >= static_cast<int>(v->columns.size())) return FALSE;
      const Column& col = v->columns[static_cast<size_t>(index)];
      if (c->mask & LVCF_TEXT) CopyOut(col.text, c->pszText, c->cchTextMax);
      if (c->mask & LVCF_WIDTH) c->cx = col.width;
      if (c->mask & LVCF_FMT) c->fmt = col.format;
      return TRUE;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<int>(v->columns.size())) return FALSE;
      v->columns.erase(v->columns.begin() + index);
      return TRUE;
    case LVM_INSERTITEMA:
      return Insert(h, *v, item);
    case LVM_GETITEMA:
      return GetItem(*v, item);
    case LVM_SETITEMA:
      return SetItem(h, *v, item);
    case LVM_GETITEMTEXTA: {
      if (!item || !Valid(*v, index)) return 0;
      // A copy, so the caller's buffer is filled from text that no longer depends on the item.
      std::string text = TextSlot(v->items[static_cast<size_t>(index)], item->iSubItem);
      CopyOut(text, item->pszText, item->cchTextMax);
      return item->pszText ? static_cast<LRESULT>(std::strlen(item->pszText)) : 0;
    }
    case LVM_SETITEMTEXTA:
      if (!item || !Valid(*v, index) || !item->pszText) return FALSE;
      TextSlot(v->items[static_cast<size_t>(index)], item->iSubItem) = item->pszText;
      return TRUE;
    case LVM_SETITEMSTATE:
      if (!item) return FALSE;
      SetState(h, *v, index, item->state, item->stateMask);
      return TRUE;
    case LVM_GETITEMSTATE:
      return Valid(*v, index) ? v->items[static_cast<size_t>(index)].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(v->items.size());
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(v->items.begin(), v->items.end(), [](const Item& it) { return it.state & LVIS_SELECTED; });
    case LVM_GETNEXTITEM:
      return NextItem(*v, index, static_cast<UINT>(LOWORD(lParam)));
    case LVM_FINDITEMA:
      return Find(*v, index, reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_DELETEITEM:
      if (!Valid(*v, index)) return FALSE;
      Delete(h, *v, index);
      return TRUE;
    case LVM_DELETEALLITEMS: {
      HWND parent = GetParent(h);
      NMLISTVIEW n{};
      n.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), LVN_DELETEALLITEMS};
      n.iItem = -1;
      // A nonzero answer asks for no LVN_DELETEITEM per item.
      bool each = !parent || !SendMessageA(parent, WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
      // Items go from the back, so the indexes reported for LVN_DELETEITEM stay true and nothing
      // has to move up.
      while (!v->items.empty()) {
        if (each) {
          Delete(h, *v, static_cast<int>(v->items.size()) - 1);
        } else {
          v->items.pop_back();
        }
      }
      v->top = 0;
      return TRUE;
    }
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare) return FALSE;
      // The callback gets the items' data values, not their indexes, with wParam passed through.
      // Items it calls equal keep their order, and texts and states move along with their item.
      std::stable_sort(v->items.begin(), v->items.end(), [&](const Item& a, const Item& b) {
        return compare(a.data, b.data, static_cast<LPARAM>(wParam)) < 0;
      });
      return TRUE;
    }
    case LVM_SETIMAGELIST: {
      if (index < 0 || index > 2) return 0;
      HANDLE before = v->imageLists[index];
      v->imageLists[index] = reinterpret_cast<HANDLE>(lParam);
      return reinterpret_cast<LRESULT>(before);
    }
    case LVM_GETIMAGELIST:
      return index >= 0 && index <= 2 ? reinterpret_cast<LRESULT>(v->imageLists[index]) : 0;
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(*v, index)) return FALSE;
      *r = ItemRect(h, *v, index);
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitTest(*v, info->pt, &info->iSubItem, &info->flags);
      // Callers get a sub-item index they can use even when x lies beyond the columns.
      if (info->iSubItem < 0) info->iSubItem = 0;
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
      EnsureVisible(h, *v, index);
      return Valid(*v, index);
    case LVM_GETTOPINDEX:
      return v->top;
    case LVM_GETCOUNTPERPAGE:
      return CountPerPage(h, *v);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      Click(h, *v, message, lParam);
      return 0;
    case WM_GETDLGCODE:
      // Makes a dialog leave the arrow keys to the control; Key would not see them otherwise.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      Key(h, *v, wParam);
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterListView() { RegisterControlClass(WC_LISTVIEW, ListViewProc); }
// Exists for its initialiser, which puts the registrar on the list before main. The class itself
// is registered later, when EnsurePlatformClasses runs.
const bool registered = AddPlatformClassRegistrar(RegisterListView);

}  // namespace
}  // namespace mfp::user
