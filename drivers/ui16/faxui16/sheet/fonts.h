// The fonts page (page index 16) and the font substitution editor (template
// 1000): dialog procedures and the steps the page and the editor share.
#pragma once

#include <vector>

#include "ui16/font_sub_table.h"
#include "sheet_state.h"

#define IDD_FONTS_PAGE 1038
#define IDD_FONTSUB_EDITOR 1000

extern "C" {
INT_PTR CALLBACK GUIFONTSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The editor's argument is the sheet state: sParam the list index edited
// (-1 for a new pair), lpPtr the FONTSUB_LINE-byte line buffer. Ends with 0
// (the buffer holds the new line) or -1 (cancelled).
INT_PTR CALLBACK GUIEDITFONTSUBDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}

// The steps of ui16/font_faces.h on the sheet's model and display fonts.
std::vector<FaceCharSet> ResidentFaces(PROMPT* prompt);
// The display's font families with their character sets.
std::vector<FaceCharSet> DisplayFaces(const PROMPT* prompt);
// The character set of the first display family named `face` (exact
// comparison), -2 when none is.
int FontName2CharSet(const PROMPT* prompt, const char* face);
// Fills a drop-down list with the resident faces of a character set (-1:
// any), each face once.
void LoadFontComboStrings(HWND hDlg, PROMPT* prompt, int id, int charSet);

// The page's list from a table; the snapshot of the list; the list stored
// as the printer's table.
void LoadFontSubBox(HWND hDlg, const char* table, DWORD size);
void ReformatFontSubs(HWND hDlg, PROMPT* prompt);
void SaveFontSubTable(HWND hDlg, PROMPT* prompt);
