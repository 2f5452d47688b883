// Helpers of the printer build's pages and dialogs (dialog_text.h).
#include "dialog_text.h"

#include "win/resource.h"
#include "win/user.h"
#include "win/winhelp.h"

namespace pages {

std::string Loaded(HINSTANCE nls, UINT id) {
  char text[MAX_PATH] = {};
  if (nls != nullptr) LoadStringA(nls, id, text, sizeof text);
  return text;
}

void SetText(HWND hDlg, HINSTANCE nls, int control, UINT id) {
  SetDlgItemTextA(hDlg, control, Loaded(nls, id != 0 ? id : UINT(control)).c_str());
}

void Enable(HWND hDlg, int id, bool on) { EnableWindow(GetDlgItem(hDlg, id), on ? TRUE : FALSE); }
void Show(HWND hDlg, int id, bool on) { ShowWindow(GetDlgItem(hDlg, id), on ? SW_SHOW : SW_HIDE); }
void Offer(HWND hDlg, int id, bool on) {
  Enable(hDlg, id, on);
  Show(hDlg, id, on);
}
bool Checked(HWND hDlg, int id) { return IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

namespace {

RECT OwnerRect(HWND hDlg) {
  RECT r{};
  HWND owner = GetParent(hDlg);
  if (owner != nullptr) {
    GetWindowRect(owner, &r);
  } else {
    r.right = GetSystemMetrics(SM_CXSCREEN);
    r.bottom = GetSystemMetrics(SM_CYSCREEN);
  }
  return r;
}

}  // namespace

void PlaceBelowOwnerTop(HWND hDlg, int dy) {
  const RECT owner = OwnerRect(hDlg);
  RECT self{};
  GetWindowRect(hDlg, &self);
  const int x = owner.left + ((owner.right - owner.left) - (self.right - self.left)) / 2;
  SetWindowPos(hDlg, nullptr, x, owner.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void PositionWindow(HWND hDlg, int x, int y) {
  const RECT owner = OwnerRect(hDlg);
  RECT self{};
  GetWindowRect(hDlg, &self);
  const int w = self.right - self.left, h = self.bottom - self.top;
  const int left = x == -1 ? owner.left + ((owner.right - owner.left) - w) / 2 : owner.left + x;
  const int top = y == -1 ? owner.top + ((owner.bottom - owner.top) - h) / 2 : owner.top + y;
  SetWindowPos(hDlg, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void LoadCombo(HWND hDlg, HINSTANCE nls, int id, const ComboRow* rows, DWORD offered) {
  SendDlgItemMessageA(hDlg, id, CB_RESETCONTENT, 0, 0);
  for (const ComboRow* row = rows; row->stringId != 0; ++row) {
    if (row->mask != 0xFFFFFFFF && (row->mask & offered) == 0) continue;
    const std::string text = Loaded(nls, row->stringId);
    const LRESULT at = SendDlgItemMessageA(hDlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0) SendDlgItemMessageA(hDlg, id, CB_SETITEMDATA, WPARAM(at), LPARAM(row->value));
  }
}

int SetCombo(HWND hDlg, int id, LONG value) {
  const LRESULT n = SendDlgItemMessageA(hDlg, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    if (LONG(SendDlgItemMessageA(hDlg, id, CB_GETITEMDATA, WPARAM(i), 0)) == value) {
      SendDlgItemMessageA(hDlg, id, CB_SETCURSEL, WPARAM(i), 0);
      return int(i);
    }
  }
  SendDlgItemMessageA(hDlg, id, CB_SETCURSEL, 0, 0);
  return -1;
}

LONG GetCombo(HWND hDlg, int id) {
  const LRESULT at = SendDlgItemMessageA(hDlg, id, CB_GETCURSEL, 0, 0);
  if (at < 0) return CB_ERR;
  return LONG(SendDlgItemMessageA(hDlg, id, CB_GETITEMDATA, WPARAM(at), 0));
}

int ComboIndex(HWND hDlg, int id) {
  const LRESULT at = SendDlgItemMessageA(hDlg, id, CB_GETCURSEL, 0, 0);
  return at < 0 ? -1 : int(at);
}

std::string ComboText(HWND hDlg, int id, int index) {
  if (index < 0) return {};
  const LRESULT length = SendDlgItemMessageA(hDlg, id, CB_GETLBTEXTLEN, WPARAM(index), 0);
  if (length < 0 || length >= MAX_PATH) return {};
  char text[MAX_PATH] = {};
  SendDlgItemMessageA(hDlg, id, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
  return text;
}

BOOL ControlHelp(UINT message, WPARAM wParam, LPARAM lParam, LPCSTR helpFile, const DWORD* helpIds) {
  if (message != WM_HELP && message != WM_CONTEXTMENU) return FALSE;
  if (helpFile == nullptr || helpFile[0] == '\0' || helpIds == nullptr) return TRUE;
  const auto data = reinterpret_cast<ULONG_PTR>(helpIds);
  if (message == WM_CONTEXTMENU) {
    WinHelpA(reinterpret_cast<HWND>(wParam), helpFile, HELP_CONTEXTMENU, data);
    return TRUE;
  }
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    WinHelpA(static_cast<HWND>(info->hItemHandle), helpFile, HELP_WM_HELP, data);
  return TRUE;
}

}  // namespace pages
