// A property-sheet page: the copy of the caller's record, its dialog once
// made, and its template. Internal to the platform.
#pragma once

#include <string>
#include <vector>

#include "../dialog/template.h"
#include "win/prsht.h"

struct _PSP {
  std::vector<BYTE> record;  // dwSize bytes of the caller's PROPSHEETPAGEA
  HWND window = nullptr;
  PROPSHEETPAGEA* Record() { return reinterpret_cast<PROPSHEETPAGEA*>(record.data()); }
};

namespace mfp::user {

// The page's template, read and checked; false with the reason.
bool ReadPageTemplate(HPROPSHEETPAGE page, DialogTemplate* t, std::string* error);

// Makes the page's dialog inside the sheet at (x, y) dialog units, after its
// PSPCB_CREATE; null with the reason when refused.
HWND MakePageWindow(HPROPSHEETPAGE page, HWND sheet, int x, int y, std::string* error);

// For a property sheet, the page it shows; null for any other window.
HWND SheetCurrentPage(HWND window);

// For a property sheet, shows the page `step` places on (wrapping round),
// as Ctrl+Tab and Ctrl+PgDn do; false for any other window.
bool SheetStepPage(HWND window, int step);

// The page's title: PSP_USETITLE's text, else its template's caption.
std::string PageTitle(HPROPSHEETPAGE page);

}  // namespace mfp::user
