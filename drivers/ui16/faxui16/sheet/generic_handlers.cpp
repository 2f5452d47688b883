// The handlers every page and dialog of the sheet shares: initialisation
// and teardown, help (the Help button, context help, what's-this help and
// the help hot spots), the logo link's cursor and click, and painting.
#include "sheet.h"
#include "win/paint.h"
#include "win/windowsx.h"

namespace {

constexpr int kFontsPage = PAGE_FONTS;

// Guards the per-page arrays of the state. PAGE_NONE, the index of a dialog that is no page, fails
// the test.
bool KnownPage(int index) { return index >= 0 && index < PROMPT_PAGES; }

LPCSTR HelpFile(const PROMPT* p) { return p ? p->tcHelpFile : ""; }

ULONG_PTR HelpTable() { return reinterpret_cast<ULONG_PTR>(Help_IDs); }

}  // namespace

// The point is in client coordinates of hDlg, so the control's screen rectangle is converted
// before the test. The right and bottom edges do not count: a control from x = 10 to 50 contains
// 49 but not 50. A missing control contains no point.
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

// The sheet is notified in any case; the page's own flag follows only when there is a state and
// the index names a page.
void MarkPage(HWND hDlg, PROMPT* p, int index, BOOL changed) {
  SendMessageA(GetParent(hDlg), changed ? SHEET_CHANGED : SHEET_UNCHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  if (p && KnownPage(index)) p->bChanged[index] = changed ? 1 : 0;
}

// A page's setup record carries the state in its lParam; a modal dialog
// that is no page (index -1) gets the state itself as its argument.
HWND Generic_WM_INITDIALOG(HWND hDlg, LPPROPSHEETPAGEA page, int index) {
  PROMPT* p = index == PAGE_NONE ? reinterpret_cast<PROMPT*>(page)
                                 : (page ? reinterpret_cast<PROMPT*>(page->lParam) : nullptr);
  SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(p));
  // Generic_WM_DESTROY takes this entry back when the page's window goes.
  if (p && KnownPage(index)) p->hWnd[index] = hDlg;
  return hDlg;
}

void Generic_PSN_HELP(HWND hDlg, DWORD context) { WinHelpA(hDlg, HelpFile(PromptOf(hDlg)), HELP_CONTEXT, context); }

// A page without a command handler in the table leaves the message unhandled.
BOOL Generic_WM_COMMAND(HWND hDlg, int index, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(hDlg);
  if (!p || !KnownPage(index) || !p->pfnWM_COMMAND[index]) return FALSE;
  return p->pfnWM_COMMAND[index](hDlg, wParam, lParam);
}

void Generic_WM_MOUSEMOVE(HWND hDlg, POINT pt) {
  PROMPT* p = PromptOf(hDlg);
  if (!p || !p->hHandCursor || !GetDlgItem(hDlg, IDC_LOGO)) return;
  const bool handShown = GetCursor() == p->hHandCursor;
  if (PointInControl(hDlg, pt, IDC_LOGO)) {
    // The old cursor is saved only on entering the logo. Saving it on each move would store the
    // hand itself, and leaving the logo could no longer bring the former cursor back.
    if (!handShown) p->hCursor = SetCursor(p->hHandCursor);
  } else if (handShown) {
    SetCursor(p->hCursor);
  }
}

void Generic_WM_LBUTTONDOWN(HWND, POINT) {}

// The link opens on release over the logo, wherever the button was pressed.
void Generic_WM_LBUTTONUP(HWND hDlg, POINT pt) {
  PROMPT* p = PromptOf(hDlg);
  if (p && PointInControl(hDlg, pt, IDC_LOGO)) OpenLogoLink(p);
}

// The summary and the layout picture, inside a paint cycle (headless it
// draws into the page's picture, or nowhere).
void Generic_WM_PAINT(HWND hDlg) {
  PROMPT* p = PromptOf(hDlg);
  if (!p) return;
  PAINTSTRUCT ps;
  // BeginPaint also validates the window's update region, and EndPaint must follow it on every
  // path.
  HDC hdc = BeginPaint(hDlg, &ps);
  UpdateSummary(hDlg, hdc, p, TRUE);
  EndPaint(hDlg, &ps);
}

void Generic_WM_DESTROY(HWND hDlg, int index) {
  PROMPT* p = PromptOf(hDlg);
  // Comes before the test of the state, so help is told to quit even for a dialog that has none.
  WinHelpA(hDlg, HelpFile(p), HELP_QUIT, 0);
  if (!p || index == PAGE_NONE) return;
  // The entry is cleared only while it still names this dialog, so a window registered later for
  // the same page is kept.
  if (KnownPage(index) && p->hWnd[index] == hDlg) p->hWnd[index] = nullptr;
  if (index == kFontsPage) {
    // The pointer and the count are reset together with the release, because the state outlives
    // the page and must not keep a freed block.
    if (p->tcApplyFontSub) GlobalFreePtr(p->tcApplyFontSub);
    p->tcApplyFontSub = nullptr;
    p->sApplyFontSubCount = 0;
  }
}

void Generic_WM_HELP(HWND hDlg, const HELPINFO* info) {
  // For a menu item hItemHandle is a menu, not a window, so such requests are dropped.
  if (!info || info->iContextType != HELPINFO_WINDOW) return;
  WinHelpA(static_cast<HWND>(info->hItemHandle), HelpFile(PromptOf(hDlg)), HELP_WM_HELP, HelpTable());
}

void Generic_WM_CONTEXTMENU(HWND hDlg, HWND control) {
  WinHelpA(control, HelpFile(PromptOf(hDlg)), HELP_CONTEXTMENU, HelpTable());
}

BOOL CheckDisplayHelpCursor(HWND hDlg, POINT pt, int id) {
  PROMPT* p = PromptOf(hDlg);
  HWND control = GetDlgItem(hDlg, id);
  // A disabled control is no hot spot: it shows no help cursor and, through CheckDisplayHelp,
  // opens no help.
  if (!p || !control || !IsWindowEnabled(control) || !PointInControl(hDlg, pt, id)) return FALSE;
  SetCursor(p->hHelpCursor);
  return TRUE;
}

BOOL CheckDisplayHelp(HWND hDlg, POINT pt, int id) {
  // Success here also proves that the state is not null, which the SetCursor call below relies on.
  if (!CheckDisplayHelpCursor(hDlg, pt, id)) return FALSE;
  WinHelpA(GetDlgItem(hDlg, id), HelpFile(PromptOf(hDlg)), HELP_WM_HELP, HelpTable());
  SetCursor(PromptOf(hDlg)->hHelpCursor);
  return TRUE;
}

BOOL Logo_RBUTTONDBLCLK(HWND hDlg, int x, int y) { return PointInControl(hDlg, POINT{x, y}, IDC_LOGO); }

// The icon starts disabled and hidden; it stays so until other code shows it.
void InitInfoIcon(HWND hDlg, int id, HICON icon) {
  SendDlgItemMessageA(hDlg, id, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  HWND control = GetDlgItem(hDlg, id);
  EnableWindow(control, FALSE);
  ShowWindow(control, SW_HIDE);
}

// The return value says whether the message was handled, and *answer is what the dialog procedure
// should return. The two differ for WM_DESTROY, which is handled but answered FALSE. For other
// messages *answer is left alone, so the caller must set it first.
BOOL Generic_DialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* answer, int index) {
  switch (message) {
    case WM_DESTROY:
      Generic_WM_DESTROY(hDlg, index);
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

// lParam points to an NMHDR only in WM_NOTIFY, so it is not read for other messages; they give 0.
UINT NotifyCode(UINT message, LPARAM lParam) {
  return message == WM_NOTIFY && lParam ? reinterpret_cast<const NMHDR*>(lParam)->code : 0;
}

// hotSpots is a list of control ids ended by 0, or null for none. A helpContext of 0 leaves the
// Help button without effect.
INT_PTR Generic_PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int index, DWORD helpContext,
                            const int* hotSpots) {
  // The SHORT casts keep the sign, as a captured mouse can be left of or above the window: 0xFFFB
  // becomes -5, not 65531. Only the mouse messages use the point.
  const POINT pt{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))};
  switch (message) {
    case WM_INITDIALOG:
      Generic_WM_INITDIALOG(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), index);
      return TRUE;
    case WM_NOTIFY:
      if (NotifyCode(message, lParam) == PSN_HELP && helpContext) Generic_PSN_HELP(hDlg, helpContext);
      return FALSE;
    case WM_COMMAND:
      return Generic_WM_COMMAND(hDlg, index, wParam, lParam);
    case WM_MOUSEMOVE:
      Generic_WM_MOUSEMOVE(hDlg, pt);
      // Runs after the logo's handler, which may restore the former cursor on leaving the logo and
      // would otherwise undo the help cursor.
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
      // Stays FALSE for messages that Generic_DialogMessage does not handle, which leaves them to
      // the default dialog processing.
      INT_PTR answer = FALSE;
      Generic_DialogMessage(hDlg, message, wParam, lParam, &answer, index);
      return answer;
    }
  }
}
