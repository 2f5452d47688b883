// Integer edit fields: stepping, the clamped field procedure, and placing
// a window in its parent.
#include "control_helpers.h"

namespace {

struct FieldRange {
  int id;
  int min, max, home;
};

// The ranges of the subclassed fields; 1012's depends on the page language.
FieldRange RangeOf(int id, const PROMPT* prompt) {
  bool pdl3 = prompt && prompt->lpPrnInfo && prompt->lpPrnInfo->sPDL == 3;
  static const FieldRange kRanges[] = {
      {1010, 1, 32767, 1}, {1013, 2, 300, 72}, {1014, 0, 1000, 45}, {1015, 0, 100, 25},
  };
  if (id == 1012) return pdl3 ? FieldRange{1012, 20, 500, 100} : FieldRange{1012, 25, 400, 100};
  for (const FieldRange& r : kRanges)
    if (r.id == id) return r;
  return FieldRange{0, 0, 0, 0};
}

int ClampValue(long long v, int min, int max) {
  if (v > max) v = max;
  if (v < min) v = min;
  return static_cast<int>(v);
}

}  // namespace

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

LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(hWnd);
  PROMPT* prompt = PromptOf(dialog);
  FieldRange range = RangeOf(GetDlgCtrlID(hWnd), prompt);
  bool steps = wParam == VK_END || wParam == VK_HOME || wParam == VK_UP || wParam == VK_DOWN;
  if (message == WM_KEYDOWN && range.id && steps) {
    BOOL ok;
    int value = static_cast<int>(GetDlgItemInt(dialog, range.id, &ok, TRUE));
    long long result = value;
    if (wParam == VK_END) result = range.max;
    if (wParam == VK_HOME) result = range.home;
    if (wParam == VK_UP) result = static_cast<long long>(value) + 1;
    if (wParam == VK_DOWN) result = static_cast<long long>(value) - 1;
    int clamped = ClampValue(result, range.min, range.max);
    if (clamped != value) SetDlgItemInt(dialog, range.id, static_cast<UINT>(clamped), TRUE);
    return 0;
  }
  return prompt && prompt->pfnOldEditProc ? CallWindowProcA(prompt->pfnOldEditProc, hWnd, message, wParam, lParam) : 0;
}
