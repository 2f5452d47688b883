// The frames of the pages whose controls come with their own files: each
// shows the common controls of its template, applies by committing when it
// holds changes and refreshes on request. A page's own file replaces its
// frame here.
#include "page_frame.h"
#include "settings_files.h"
#include "sheet.h"

namespace {

INT_PTR FramePage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int slot, DWORD help) {
  if (NotifyCode(message, lParam) == PSN_APPLY) {
    PROMPT* p = PromptOf(hDlg);
    if (p && p->bChanged[slot]) SetResult(p, slot);
    return TRUE;
  }
  if (message == SHEET_REFRESH_PAGE) return TRUE;
  return PrinterPageMessage(hDlg, message, wParam, lParam, slot, help);
}

}  // namespace

// The Colour and Fonts pages' own procedures (GUICOLORDLGPROC,
// GUIFONTSDLGPROC) run on a session of their own, not on this sheet's
// state, so the sheet shows these frames on their templates until they do.
INT_PTR CALLBACK ColourFramePage(HWND d, UINT m, WPARAM w, LPARAM l) { return FramePage(d, m, w, l, SLOT_COLOUR, 500); }
INT_PTR CALLBACK FontsFramePage(HWND d, UINT m, WPARAM w, LPARAM l) { return FramePage(d, m, w, l, SLOT_FONTS, 400); }
BOOL Colour_WM_COMMAND(HWND, WPARAM, LPARAM) { return FALSE; }
BOOL Fonts_WM_COMMAND(HWND, WPARAM, LPARAM) { return FALSE; }
