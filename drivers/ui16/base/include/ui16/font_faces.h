// What both builds' Fonts pages and substitution editors share, apart
// from their records: the model's resident faces and the display's faces
// with their character sets, the substitution list's lines in a list box
// (a line for a face already listed replaces it in place), the printer's
// default substitutions, and the font manager program, found among the
// driver's files and started from its own folder with nothing but its
// path (no shell).
#pragma once

#include <string>
#include <vector>

#include "ui16/font_sub_table.h"
#include "ui16/model_defaults.h"
#include "ui16/xpi.h"
#include "win/dialog.h"

// The model's resident fonts in font order (face and character set), read
// from their metrics; empty without a model or memory.
std::vector<FaceCharSet> ResidentFaces(const PRNINFO* info, HFILE xpi);
// The display's font families with their character sets.
std::vector<FaceCharSet> DisplayFaces(const FONTLIST* list);
// The display's TrueType families in list order (device fonts left out).
std::vector<std::string> TrueTypeFamilies(const FONTLIST* list);
// The character set of the first display family named `face` (exact
// comparison), -2 when none is.
int FontName2CharSet(const FONTLIST* list, const char* face);
// Fills drop-down list `id` with the resident faces of a character set
// (-1: any), each face once.
void LoadFontComboStrings(HWND hDlg, int id, const PRNINFO* info, HFILE xpi, int charSet);

// The lines of list box `list` (lines longer than FONTSUB_LINE - 1 left out).
std::vector<std::string> FontSubListLines(HWND hDlg, int list);
void ShowFontSubLines(HWND hDlg, int list, const std::vector<std::string>& lines);
// Puts `line` into the list: in place of the line of the same display face,
// else at the end. Answers its index.
LRESULT PutFontSubLine(HWND hDlg, int list, const char* line);
// The printer's default substitutions as lines.
std::vector<std::string> DefaultFontSubLines(LPCSTR printer, const PRNINFO* info, HFILE xpi);

// The font manager's program: the driver file "FontManager", else its
// usual place; empty when it is no regular file.
std::string FontManagerPath(LPCSTR printer);
// Starts it from its own folder (the current folder restored afterwards);
// answers WinExec's result (32 or less: failed), 0 when there is none.
UINT StartFontManager(LPCSTR printer);
