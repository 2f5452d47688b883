// Owner-drawn controls in a picture: the parent draws each one (a button
// or static, each visible item of a list box, a combo box's selection field) through
// WM_DRAWITEM into the picture, with the control's client origin at (0, 0)
// and drawing clipped to the control.
#include <algorithm>

#include "classic_look.h"
#include "win/dialog.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Lets a parent window draw its owner-drawn children into the picture by sending it the messages
// it would get on screen. PaintOwnerDrawn recognises such a control, moves the origin and clip to
// it, and then sends one WM_DRAWITEM for a button, static or combo box field, or one per visible
// row for a list box. Row and field heights come from the parent through WM_MEASUREITEM. The
// device context is saved before and restored after, so the next control starts from picture
// coordinates.
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

bool OwnerDrawn(HWND h, UINT* type) {
  char cls[32] = "";
  GetClassNameA(h, cls, sizeof cls);
  const DWORD style = StyleOf(h);
  // Button and static types are values within a mask and need an exact match; the list and combo
  // styles below are single bits, so either one is enough.
  if (lstrcmpiA(cls, "Button") == 0 && (style & BS_TYPEMASK) == BS_OWNERDRAW) return (*type = ODT_BUTTON), true;
  if (lstrcmpiA(cls, "Static") == 0 && (style & SS_TYPEMASK) == SS_OWNERDRAW) return (*type = ODT_STATIC), true;
  if (lstrcmpiA(cls, "ListBox") == 0 && (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
    return (*type = ODT_LISTBOX), true;
  if (lstrcmpiA(cls, "ComboBox") == 0 && (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
    return (*type = ODT_COMBOBOX), true;
  return false;
}

UINT BaseState(HWND h) {
  UINT state = IsWindowEnabled(h) ? 0 : ODS_DISABLED | ODS_GRAYED;
  if (GetFocus() == h) state |= ODS_FOCUS;
  return state;
}

// One WM_DRAWITEM to the parent.
void DrawItem(HDC dc, HWND h, UINT type, UINT item, UINT state, const RECT& rect, ULONG_PTR data) {
  DRAWITEMSTRUCT d{type, UINT(GetDlgCtrlID(h)), item, ODA_DRAWENTIRE, state, h, dc, rect, data};
  SendMessageA(GetParent(h), WM_DRAWITEM, WPARAM(d.CtlID), reinterpret_cast<LPARAM>(&d));
}

// An item's height as the parent measures it (the font's line height when
// it leaves it).
UINT ItemHeight(HDC dc, HWND h, UINT type, UINT item, ULONG_PTR data) {
  MEASUREITEMSTRUCT m{type, UINT(GetDlgCtrlID(h)), item, 0, UINT(TextHeight(dc)), data};
  SendMessageA(GetParent(h), WM_MEASUREITEM, WPARAM(m.CtlID), reinterpret_cast<LPARAM>(&m));
  // A height of 0 becomes 1, so that each row in DrawList moves `top` on.
  return std::clamp<UINT>(m.itemHeight, 1, 255);
}

void DrawList(HDC dc, HWND h, const RECT& client) {
  const LRESULT n = SendMessageA(h, LB_GETCOUNT, 0, 0), current = SendMessageA(h, LB_GETCURSEL, 0, 0);
  const bool variable = (StyleOf(h) & LBS_OWNERDRAWVARIABLE) != 0;
  LONG top = 0;
  UINT fixed = 0;
  for (LRESULT i = 0; i < n && top < client.bottom; ++i) {
    const ULONG_PTR data = ULONG_PTR(SendMessageA(h, LB_GETITEMDATA, WPARAM(i), 0));
    // With fixed heights only the first item is measured and its height serves all rows; with
    // variable heights each item is asked about.
    if (variable || !fixed) fixed = ItemHeight(dc, h, ODT_LISTBOX, UINT(i), data);
    RECT item{0, top, client.right, top + LONG(fixed)};
    // BaseState reports focus for the whole control, so it is taken off here and given back to the
    // current item alone.
    UINT state = BaseState(h) & ~ODS_FOCUS;
    if (SendMessageA(h, LB_GETSEL, WPARAM(i), 0) > 0 || i == current) state |= ODS_SELECTED;
    if (i == current && GetFocus() == h) state |= ODS_FOCUS;
    DrawItem(dc, h, ODT_LISTBOX, UINT(i), state, item, data);
    top = item.bottom;
  }
}

}  // namespace

bool PaintOwnerDrawn(HDC dc, HWND control, const RECT& r) {
  UINT type = 0;
  if (!OwnerDrawn(control, &type)) return false;
  const int saved = SaveDC(dc);
  RECT client{0, 0, r.right - r.left, r.bottom - r.top};
  const bool whole = type == ODT_BUTTON || type == ODT_STATIC;  // drawn whole, no frame of ours
  if (!whole) {
    RECT edge = r;
    // The edge and background use picture coordinates, so they must come before the origin moves.
    SunkenEdge(dc, edge);
    Fill(dc, edge, kWindow);
    client = RECT{0, 0, edge.right - edge.left, edge.bottom - edge.top};
    OffsetViewportOrgEx(dc, edge.left, edge.top, nullptr);
  } else {
    OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
  }
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  if (whole) {
    UINT state = BaseState(control);
    if (type == ODT_BUTTON && (SendMessageA(control, BM_GETSTATE, 0, 0) & BST_PUSHED)) state |= ODS_SELECTED;
    DrawItem(dc, control, type, 0, state, client, 0);
  } else if (type == ODT_LISTBOX) {
    DrawList(dc, control, client);
  } else {
    const LRESULT current = SendMessageA(control, CB_GETCURSEL, 0, 0);
    const ULONG_PTR data = current >= 0 ? ULONG_PTR(SendMessageA(control, CB_GETITEMDATA, WPARAM(current), 0)) : 0;
    // Item -1 stands for the selection field. A measured height of 16 gives a field of 20, or less
    // if the control is lower than that.
    const UINT height = std::min<UINT>(ItemHeight(dc, control, ODT_COMBOBOX, UINT(-1), 0) + 4, UINT(client.bottom));
    RECT field{0, 0, client.right - 16, LONG(height)};
    DrawItem(dc, control, ODT_COMBOBOX, current >= 0 ? UINT(current) : UINT(-1),
             BaseState(control) | ODS_COMBOBOXEDIT, field, data);
  }
  RestoreDC(dc, saved);
  return true;
}

}  // namespace mfp::user
