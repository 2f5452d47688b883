// The printer build's Fonts page (template 1030) and its substitution
// editor (template 1032): whether the printer's resident fonts and bitmap
// fonts are used, the table that substitutes printer fonts for the
// display's faces (stored as the printer's "FontSub" at apply), and the
// font manager. The steps both builds share are ui16/font_faces.h.
#pragma once

#include <string>
#include <vector>

#include "ui16/devmode.h"
#include "ui16/font_sub_table.h"
#include "ui16/model_defaults.h"
#include "ui16/xpi.h"
#include "win/dialog.h"

#define IDD_PRINTER_FONTS 1030
#define IDD_PRINTER_FONTSUB 1032

// What the page and the editor work on.
struct FontsSession {
  HINSTANCE hResource = nullptr;    // the language module
  char tcPrinterName[MAX_PATH] = {};
  QLDEVMODE* lpWorking = nullptr;   // the settings being edited
  const PRNINFO* lpPrnInfo = nullptr;
  HFILE hXPI = HFILE_ERROR;
  const FONTLIST* lpFontList = nullptr;  // the display's fonts
  SHORT bApplicationSettings = 0;
  SHORT bQuickRestore = 0;
  std::vector<char> table;          // the printer's substitution table
  std::vector<std::string> applied; // the list as last applied

  SHORT sParam = 0;                 // the editor: -1 adds a line, else edits *lpPtr
  LPSTR lpPtr = nullptr;            // FONTSUB_LINE bytes
  SHORT bChanged = 0;
  SHORT bApplied = 0;
};

extern "C" {
// The page's PROPSHEETPAGE lParam is the session.
INT_PTR CALLBACK GUIFONTSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The editor's argument is the session; ends with 0 (the line at lpPtr) or -1.
INT_PTR CALLBACK GUIEDITFONTSUBDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}
