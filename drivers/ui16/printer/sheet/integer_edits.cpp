// The integer edits of the printer pages and dialogs: the window
// procedure that steps and clamps them within their ranges.
#include "number_steps.h"
#include "page_controls.h"
#include "sheet.h"
#include "win/messages.h"

// Steps the integer edits in place. EDITPROC, installed by SubclassEdit, takes the step keys for
// the fields IntegerRange knows and hands other messages to the replaced procedure.
bool IntegerRange(const PROMPT* p, int id, int* min, int* home, int* max) {
  NumberRange r{};
  if (!IntegerFieldRange(id, p && p->lpPrnInfo && p->lpPrnInfo->sPDL == 3, &r)) return false;
  *min = r.min, *home = r.home, *max = r.max;
  return true;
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
    // A failed read yields 0, so `!read` forces the write even where the stepped result is 0 too.
    if (!read || clamped != value) SetDlgItemInt(page, id, UINT(clamped), TRUE);
    return 0;
  }
  return p && p->pfnOldEditProc ? CallWindowProcA(p->pfnOldEditProc, hWnd, message, wParam, lParam) : 0;
}

void SubclassEdit(HWND page, PROMPT* p, int id, WNDPROC proc) {
  HWND edit = GetDlgItem(page, id);
  if (!edit || !p) return;
  auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
  // Kept once: subclassing the same edit again would return `proc` itself here, and storing that
  // would make it forward to itself without end.
  if (!p->pfnOldEditProc) p->pfnOldEditProc = old;
}
