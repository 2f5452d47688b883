// The integer edits of the printer pages and dialogs: their ranges and
// Home values, and the window procedure that steps and clamps them.
#include "page_controls.h"
#include "sheet.h"
#include "win/messages.h"

bool IntegerRange(const PROMPT* p, int id, int* min, int* home, int* max) {
  struct Row {
    int id, min, home, max;
  };
  static const Row kRows[] = {
      {1501, 1, 1, 32767}, {1508, 6, 72, 300},  {1509, 0, 45, 359}, {1510, 0, 25, 100},
      {1530, -50, 0, 50},  {1531, -50, 0, 50}, {1542, 0, 0, 1000},
  };
  const bool pdl3 = p && p->lpPrnInfo && p->lpPrnInfo->sPDL == 3;
  if (id == 1506 || id == 1515) {
    *min = pdl3 ? 20 : 25, *home = 100, *max = pdl3 ? 500 : 400;
    return true;
  }
  for (const Row& r : kRows)
    if (r.id == id) {
      *min = r.min, *home = r.home, *max = r.max;
      return true;
    }
  return false;
}

bool EditStepKey(WPARAM key) {
  return key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN || key == VK_END || key == VK_HOME;
}

LONG SteppedValue(WPARAM key, LONG value, LONG step, LONG page, LONG min, LONG home, LONG max) {
  long long v = value;
  switch (key) {
    case VK_UP: v += step; break;
    case VK_DOWN: v -= step; break;
    case VK_PRIOR: v += page; break;
    case VK_NEXT: v -= page; break;
    case VK_END: v = max; break;
    case VK_HOME: v = home; break;
  }
  return LONG(v < min ? min : v > max ? max : v);
}

LRESULT CALLBACK EDITPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND page = GetParent(hWnd);
  PROMPT* p = PromptOf(page);
  const int id = GetDlgCtrlID(hWnd);
  int min = 0, home = 0, max = 0;
  if (message == WM_KEYDOWN && EditStepKey(wParam) && p && IntegerRange(p, id, &min, &home, &max)) {
    BOOL read = FALSE;
    const int value = int(GetDlgItemInt(page, id, &read, TRUE));
    const int clamped = int(SteppedValue(wParam, read ? value : home, 1, 10, min, home, max));
    if (!read || clamped != value) SetDlgItemInt(page, id, UINT(clamped), TRUE);
    return 0;
  }
  return p && p->pfnOldEditProc ? CallWindowProcA(p->pfnOldEditProc, hWnd, message, wParam, lParam) : 0;
}

void SubclassEdit(HWND page, PROMPT* p, int id, WNDPROC proc) {
  HWND edit = GetDlgItem(page, id);
  if (!edit || !p) return;
  auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
  if (!p->pfnOldEditProc) p->pfnOldEditProc = old;
}
