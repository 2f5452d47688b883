// A page of the settings sheet alone in a property sheet of its own: shown
// modeless, for tests that look at its windows or send it messages
// directly, or run modal under a UI script.
#pragma once

#include "sheet.h"

// Runs `proc` on template `templateId` in a sheet captioned `caption`;
// modeless answers the sheet's window, modal the sheet's answer.
inline INT_PTR RunPageSheet(PROMPT* p, int templateId, DLGPROC proc, const char* caption, bool modeless) {
  PROPSHEETPAGEA psp{};
  psp.dwSize = sizeof psp;
  psp.hInstance = p->hResource;
  psp.pszTemplate = MAKEINTRESOURCEA(templateId);
  psp.pfnDlgProc = proc;
  psp.lParam = reinterpret_cast<LPARAM>(p);
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | (modeless ? PSH_MODELESS : 0);
  h.pszCaption = caption;
  h.nPages = 1;
  h.ppsp = &psp;
  return PropertySheetA(&h);
}

struct PageInSheet {
  HWND sheet = nullptr, page = nullptr;
  PageInSheet(PROMPT* p, int templateId, DLGPROC proc)
      : sheet(reinterpret_cast<HWND>(RunPageSheet(p, templateId, proc, "", true))) {
    if (sheet) page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  }
  ~PageInSheet() {
    if (sheet) DestroyWindow(sheet);
  }
  PageInSheet(const PageInSheet&) = delete;
  PageInSheet& operator=(const PageInSheet&) = delete;
};
