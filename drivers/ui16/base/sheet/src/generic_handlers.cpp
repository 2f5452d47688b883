// The handlers every page and dialog of a settings sheet shares:
// initialisation and teardown, help (the Help button, context help,
// what's-this help and the help hot spots), the hand cursor and the logo
// link's click, and painting; what differs between the builds comes from
// the sheet's rules.
#include "ui16/sheet_base.h"
#include "win/paint.h"
#include "win/windowsx.h"

namespace {

LPCSTR HelpFile(const SHEETBASE* s) { return s ? s->tcHelpFile : ""; }

ULONG_PTR HelpTable(const SHEETBASE* s) {
  return reinterpret_cast<ULONG_PTR>(s && s->rules ? s->rules->helpIds : nullptr);
}

int LogoOf(const SHEETBASE* s) { return s && s->rules ? s->rules->logoId : 0; }

bool OverHandControl(HWND hDlg, const SHEETBASE* s, POINT pt) {
  for (const int* id = s->rules ? s->rules->handControls : nullptr; id && *id; ++id)
    if (GetDlgItem(hDlg, *id) && PointInControl(hDlg, pt, *id)) return true;
  return false;
}

}  // namespace

BOOL PointInControl(HWND hDlg, POINT pt, int id) {
  HWND control = GetDlgItem(hDlg, id);
  RECT r;
  if (!control || !GetWindowRect(control, &r)) return FALSE;
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ScreenToClient(hDlg, &corners[0]);
  ScreenToClient(hDlg, &corners[1]);
  RECT local = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return PtInRect(&local, pt);
}

void MarkPage(HWND hDlg, SHEETBASE* s, int slot, BOOL changed) {
  SendMessageA(GetParent(hDlg), changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  if (s && KnownSlot(slot)) s->bChanged[slot] = changed ? 1 : 0;
}

bool AnyPageChanged(const SHEETBASE* s) {
  for (SHORT changed : s->bChanged)
    if (changed) return true;
  return false;
}

bool BeginCommit(SHEETBASE* s, int slot, BOOL (*invalid)(HWND page, SHEETBASE* sheet)) {
  const bool known = KnownSlot(slot);
  if (known) s->bChanged[slot] = 0;
  if (AnyPageChanged(s)) return false;  // another page has yet to apply
  HWND window = known ? s->hWnd[slot] : nullptr;
  const bool conflict = invalid && invalid(window, s);
  if (window) SetWindowLongPtrA(window, DWLP_MSGRESULT, conflict ? PSNRET_INVALID_NOCHANGEPAGE : PSNRET_NOERROR);
  if (conflict && known) s->bChanged[slot] = 1;
  s->sButton = conflict ? 0 : 1;
  return !conflict;
}

HWND Generic_WM_INITDIALOG(HWND hDlg, LPPROPSHEETPAGEA page, int slot) {
  SHEETBASE* s = slot == SHEET_NO_SLOT ? reinterpret_cast<SHEETBASE*>(page)
                                       : (page ? reinterpret_cast<SHEETBASE*>(page->lParam) : nullptr);
  SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
  if (s && KnownSlot(slot)) s->hWnd[slot] = hDlg;
  return hDlg;
}

void Generic_PSN_HELP(HWND hDlg, DWORD context) {
  const SHEETBASE* s = SheetOf(hDlg);
  if (s && s->rules && s->rules->helpTopic) context = s->rules->helpTopic(s, context);
  WinHelpA(hDlg, HelpFile(s), HELP_CONTEXT, context);
}

BOOL Generic_WM_COMMAND(HWND hDlg, int slot, WPARAM wParam, LPARAM lParam) {
  SHEETBASE* s = SheetOf(hDlg);
  if (!s) return FALSE;
  BOOL answer = FALSE;
  if (s->rules && s->rules->command && s->rules->command(hDlg, s, slot, wParam, lParam, &answer)) return answer;
  if (!KnownSlot(slot) || !s->pfnWM_COMMAND[slot]) return FALSE;
  return s->pfnWM_COMMAND[slot](hDlg, wParam, lParam);
}

void Generic_WM_MOUSEMOVE(HWND hDlg, POINT pt) {
  SHEETBASE* s = SheetOf(hDlg);
  if (!s || !s->hHandCursor) return;
  const bool handShown = GetCursor() == s->hHandCursor;
  if (OverHandControl(hDlg, s, pt)) {
    if (!handShown) s->hCursor = SetCursor(s->hHandCursor);
  } else if (handShown) {
    SetCursor(s->hCursor);
  }
}

void Generic_WM_LBUTTONDOWN(HWND, POINT) {}

void Generic_WM_LBUTTONUP(HWND hDlg, POINT pt) {
  SHEETBASE* s = SheetOf(hDlg);
  if (!s) return;
  if (LogoOf(s) && PointInControl(hDlg, pt, LogoOf(s))) {
    OpenLogoLink(s);
  } else if (s->rules && s->rules->click) {
    s->rules->click(hDlg, s, pt);
  }
}

// The build's summary and pictures, inside a paint cycle (headless it
// draws into the page's picture, or nowhere).
void Generic_WM_PAINT(HWND hDlg) {
  SHEETBASE* s = SheetOf(hDlg);
  if (!s) return;
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hDlg, &ps);
  if (s->rules && s->rules->paint) s->rules->paint(hDlg, hdc, s);
  EndPaint(hDlg, &ps);
}

void Generic_WM_DESTROY(HWND hDlg, int slot) {
  SHEETBASE* s = SheetOf(hDlg);
  if (!s || slot == SHEET_NO_SLOT) {
    WinHelpA(hDlg, HelpFile(s), HELP_QUIT, 0);
    return;
  }
  if (KnownSlot(slot) && s->hWnd[slot] == hDlg) s->hWnd[slot] = nullptr;
  const BOOL closeHelp = s->rules && s->rules->destroy ? s->rules->destroy(hDlg, s, slot) : TRUE;
  if (closeHelp) WinHelpA(hDlg, HelpFile(s), HELP_QUIT, 0);
}

void Generic_WM_HELP(HWND hDlg, const HELPINFO* info) {
  if (!info || info->iContextType != HELPINFO_WINDOW) return;
  const SHEETBASE* s = SheetOf(hDlg);
  WinHelpA(static_cast<HWND>(info->hItemHandle), HelpFile(s), HELP_WM_HELP, HelpTable(s));
}

void Generic_WM_CONTEXTMENU(HWND hDlg, HWND control) {
  const SHEETBASE* s = SheetOf(hDlg);
  WinHelpA(control, HelpFile(s), HELP_CONTEXTMENU, HelpTable(s));
}

BOOL CheckDisplayHelpCursor(HWND hDlg, POINT pt, int id) {
  SHEETBASE* p = SheetOf(hDlg);
  HWND control = GetDlgItem(hDlg, id);
  if (!p || !control || !IsWindowEnabled(control) || !PointInControl(hDlg, pt, id)) return FALSE;
  SetCursor(p->hHelpCursor);
  return TRUE;
}

BOOL CheckDisplayHelp(HWND hDlg, POINT pt, int id) {
  if (!CheckDisplayHelpCursor(hDlg, pt, id)) return FALSE;
  const SHEETBASE* s = SheetOf(hDlg);
  WinHelpA(GetDlgItem(hDlg, id), HelpFile(s), HELP_WM_HELP, HelpTable(s));
  SetCursor(s->hHelpCursor);
  return TRUE;
}

BOOL Logo_RBUTTONDBLCLK(HWND hDlg, int x, int y) {
  const int logo = LogoOf(SheetOf(hDlg));
  return logo && PointInControl(hDlg, POINT{x, y}, logo);
}

void InitInfoIcon(HWND hDlg, int id, HICON icon) {
  SendDlgItemMessageA(hDlg, id, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  HWND control = GetDlgItem(hDlg, id);
  EnableWindow(control, FALSE);
  ShowWindow(control, SW_HIDE);
}

BOOL Generic_DialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* answer, int slot) {
  switch (message) {
    case WM_DESTROY:
      Generic_WM_DESTROY(hDlg, slot);
      *answer = FALSE;
      return TRUE;
    case WM_HELP:
      Generic_WM_HELP(hDlg, reinterpret_cast<const HELPINFO*>(lParam));
      *answer = TRUE;
      return TRUE;
    case WM_CONTEXTMENU:
      Generic_WM_CONTEXTMENU(hDlg, reinterpret_cast<HWND>(wParam));
      *answer = TRUE;
      return TRUE;
  }
  return FALSE;
}

UINT NotifyCode(UINT message, LPARAM lParam) {
  return message == WM_NOTIFY && lParam ? reinterpret_cast<const NMHDR*>(lParam)->code : 0;
}

INT_PTR Generic_PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int slot, DWORD helpContext,
                            const int* hotSpots) {
  const POINT pt{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))};
  switch (message) {
    case WM_INITDIALOG:
      Generic_WM_INITDIALOG(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), slot);
      return TRUE;
    case WM_NOTIFY:
      if (NotifyCode(message, lParam) == PSN_HELP && helpContext) Generic_PSN_HELP(hDlg, helpContext);
      return FALSE;
    case WM_COMMAND:
      return Generic_WM_COMMAND(hDlg, slot, wParam, lParam);
    case WM_MOUSEMOVE:
      Generic_WM_MOUSEMOVE(hDlg, pt);
      for (const int* id = hotSpots; id && *id; ++id) CheckDisplayHelpCursor(hDlg, pt, *id);
      return FALSE;
    case WM_LBUTTONDOWN:
      for (const int* id = hotSpots; id && *id; ++id) CheckDisplayHelp(hDlg, pt, *id);
      Generic_WM_LBUTTONDOWN(hDlg, pt);
      return FALSE;
    case WM_LBUTTONUP:
      Generic_WM_LBUTTONUP(hDlg, pt);
      return FALSE;
    case WM_PAINT:
      Generic_WM_PAINT(hDlg);
      return FALSE;
    default: {
      INT_PTR answer = FALSE;
      Generic_DialogMessage(hDlg, message, wParam, lParam, &answer, slot);
      return answer;
    }
  }
}

INT_PTR ModalSheetDialog(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, void (*init)(HWND, SHEETBASE*),
                         const DIALOGBUTTON* buttons, BOOL (*command)(HWND, WPARAM)) {
  switch (message) {
    case WM_INITDIALOG:
      Generic_WM_INITDIALOG(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), SHEET_NO_SLOT);
      if (SHEETBASE* s = SheetOf(hDlg); s && init) init(hDlg, s);
      return TRUE;
    case WM_COMMAND:
      for (const DIALOGBUTTON* b = buttons; b && b->id; ++b) {
        if (b->id == LOWORD(wParam)) {
          EndDialog(hDlg, b->result);
          return TRUE;
        }
      }
      return command ? command(hDlg, wParam) : FALSE;
  }
  INT_PTR answer = FALSE;
  Generic_DialogMessage(hDlg, message, wParam, lParam, &answer);
  return answer;
}
