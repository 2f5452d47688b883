// Integer fields stepped within a range, a window placed in its parent,
// and a control repainted.
#include "ui16/sheet_controls.h"
#include "win/paint.h"

int ClampValue(long long v, int min, int max) {
  if (v > max) v = max;
  if (v < min) v = min;
  return static_cast<int>(v);
}

void ScrollValue(HWND hDlg, int code, int idEdit, int min, int max) {
  BOOL ok;
  long long v = static_cast<int>(GetDlgItemInt(hDlg, idEdit, &ok, TRUE));
  if (code == 0) ++v;
  if (code == 1) --v;
  SetDlgItemInt(hDlg, idEdit, static_cast<UINT>(ClampValue(v, min, max)), TRUE);
}

void PositionWindow(HWND hWnd, int x, int y) {
  HWND parent = GetParent(hWnd);
  RECT p{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, w;
  if (parent) GetWindowRect(parent, &p);
  GetWindowRect(hWnd, &w);
  int width = w.right - w.left, height = w.bottom - w.top;
  int left = (x == -1 ? ((p.right - p.left) - width) / 2 : x) + p.left;
  int top = (y == -1 ? ((p.bottom - p.top) - height) / 2 : y) + p.top;
  if (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) {  // a child moves in its parent's client area
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    left -= origin.x;
    top -= origin.y;
  }
  MoveWindow(hWnd, left, top, width, height, TRUE);
}

bool ControlRect(HWND hDlg, int id, RECT* r) {
  HWND control = GetDlgItem(hDlg, id);
  if (!control || !GetWindowRect(control, r)) return false;
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(r), 2);
  return true;
}

void RefreshBitmap(HWND hDlg, int id) {
  RECT r;
  if (!ControlRect(hDlg, id, &r)) return;
  InvalidateRect(hDlg, &r, FALSE);
  UpdateWindow(hDlg);
}

void RefreshIcon(SHEETBASE* s, int slot, int id) {
  if (!s || !KnownSlot(slot) || !s->hWnd[slot]) return;
  if (IsWindowEnabled(GetDlgItem(s->hWnd[slot], id))) RefreshBitmap(s->hWnd[slot], id);
}
