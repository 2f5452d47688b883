// The helpers that reach a dialog's items by id.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "dialog_info.h"

// Finds a dialog's item by id and passes the work on as a message or a window text call; the
// integer helpers convert to and from that text. A missing item gives 0 or FALSE, except in
// CheckRadioButton, which answers TRUE regardless.
extern "C" LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

extern "C" BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextA(item, lpString) : FALSE;
}

extern "C" UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  if (lpString && cchMax > 0) lpString[0] = '\0';
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? static_cast<UINT>(GetWindowTextA(item, lpString, cchMax)) : 0;
}

extern "C" BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
  std::string text = bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
  return SetDlgItemTextA(hDlg, nIDDlgItem, text.c_str());
}

extern "C" UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Cleared first so that each early return reports failure; the flag is what tells a failed 0
  // from a real one.
  if (lpTranslated) *lpTranslated = FALSE;
  char text[64];
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item || GetWindowTextA(item, text, sizeof text) <= 0) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // Refused before parsing, because "-0" would pass the range check below as 0.
  if (!bSigned && *p == '-') return 0;
  char* end;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  long long v = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  // Trailing blanks are accepted, so "12 " gives 12 while "12a" fails.
  if (*end) return 0;
  if (bSigned ? (v < INT_MIN || v > INT_MAX) : (v < 0 || v > static_cast<long long>(UINT_MAX))) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return static_cast<UINT>(v);
}

extern "C" BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (!item) return FALSE;
  SendMessageA(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

extern "C" UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<UINT>(SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

extern "C" BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  // An nIDCheckButton outside the range leaves every button in it unchecked.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    SendDlgItemMessageA(hDlg, id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}
