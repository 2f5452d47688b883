// A template of a language module opened for a test: a page template as
// the one page of a modeless sheet, any other as a dialog of its own, with
// a procedure that does nothing.
#pragma once

#include "win/dialog.h"
#include "win/prsht.h"

namespace templatetest {

struct OpenedTemplate {
  HWND sheet = nullptr;   // the sheet around a page, else null
  HWND window = nullptr;  // the page or the dialog (null when it could not be made)
  ~OpenedTemplate() { DestroyWindow(sheet ? sheet : window); }
};

inline INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

inline void OpenTemplate(HMODULE module, int id, bool page, OpenedTemplate* out) {
  if (!page) {
    out->window = CreateDialogParamA(module, MAKEINTRESOURCEA(id), nullptr, PlainProc, 0);
    return;
  }
  PROPSHEETPAGEA psp{};
  psp.dwSize = sizeof psp;
  psp.hInstance = module;
  psp.pszTemplate = MAKEINTRESOURCEA(id);
  psp.pfnDlgProc = PlainProc;
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  h.pszCaption = "Printer";
  h.nPages = 1;
  h.ppsp = &psp;
  out->sheet = reinterpret_cast<HWND>(PropertySheetA(&h));
  if (out->sheet) out->window = reinterpret_cast<HWND>(SendMessageA(out->sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

}  // namespace templatetest
