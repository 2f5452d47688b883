// Mnemonics: the letter after "&" in an item's text ("&&" stands for a
// plain "&"). Alt and the letter (WM_SYSCHAR), or the letter alone while
// the focus takes no characters (a button's, say), acts on the next item
// after the focus, in tab order and wrapping, that marks it: a check box
// or radio button takes the focus and is clicked, a push button is
// clicked, a static text or group box hands the focus to the first item
// after it that takes the focus, and any other item takes the focus.
#include <string>
#include <vector>

#include "dialog_info.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Reachable(HWND h) { return (Style(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
LRESULT CodeOf(HWND h) { return SendMessageA(h, WM_GETDLGCODE, 0, 0); }

bool IsStatic(HWND h) {
  char cls[16] = "";
  GetClassNameA(h, cls, sizeof cls);
  return lstrcmpiA(cls, "Static") == 0;
}

}  // namespace

BYTE MnemonicOf(const char* text) {
  for (const char* p = text; p && *p; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    return p[1] ? UpperCp1252(static_cast<BYTE>(p[1])) : 0;
  }
  return 0;
}

namespace {

BYTE ItemMnemonic(HWND h) {
  if (IsStatic(h) && (Style(h) & SS_NOPREFIX)) return 0;
  char text[256] = "";
  GetWindowTextA(h, text, sizeof text);
  return MnemonicOf(text);
}

// The first item after `at` (wrapping) that takes the focus and is no
// static: what a label stands for.
HWND Labelled(const std::vector<HWND>& items, size_t at) {
  for (size_t k = 1; k < items.size(); ++k) {
    HWND h = items[(at + k) % items.size()];
    if (Reachable(h) && !(CodeOf(h) & DLGC_STATIC)) return h;
  }
  return nullptr;
}

}  // namespace

bool PressMnemonic(HWND dialog, HWND focus, BYTE typed) {
  const BYTE wanted = UpperCp1252(typed);
  if (!wanted) return false;
  const std::vector<HWND> items = DialogItems(dialog);
  if (items.empty()) return false;
  size_t from = items.size() - 1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == focus || (focus && IsChild(items[i], focus))) from = i;
  for (size_t k = 1; k <= items.size(); ++k) {
    const size_t at = (from + k) % items.size();
    HWND h = items[at];
    if (!Reachable(h) || ItemMnemonic(h) != wanted) continue;
    const LRESULT code = CodeOf(h);
    if (code & DLGC_STATIC) {  // a label or a group box: the item it names
      if (HWND next = Labelled(items, at)) FocusDialogItem(next);
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SendMessageA(h, BM_CLICK, 0, 0);
    } else if (code & DLGC_BUTTON) {
      FocusDialogItem(h);
      SendMessageA(h, BM_CLICK, 0, 0);
    } else {
      FocusDialogItem(h);
    }
    return true;
  }
  return false;
}

}  // namespace mfp::user
