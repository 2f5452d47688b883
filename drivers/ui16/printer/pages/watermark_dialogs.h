// The watermark dialogs of the printer build: the watermarks dialog (the
// list: new, edit, delete, apply), the text and picture editors of one
// record and the type dialog that chooses between them for a new record.
// Each gets a WATERMARKSHEET as its parameter (ui16/watermark_sheet.h).
#pragma once

#include "ui16/watermark_sheet.h"
#include "win/dialog.h"

#define IDD_WATERMARKS 1040
#define IDD_WATERMARK_TEXT 1041
#define IDD_WATERMARK_IMAGE 1043
#define IDD_WATERMARK_TYPE 1045

extern "C" {
INT_PTR CALLBACK GUIWATERMARKSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIEDITWATERMARKDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIEDITIMAGEWATERMARKDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIWATERMARKTYPEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}

// Runs the editor of record i (the template for i == sNumWatermarks: the
// type dialog first): the picture editor for a picture record, the text
// editor otherwise. On OK a record that changed in any byte is marked
// changed and the list is compacted. Answers the editor's answer (0 OK).
INT_PTR EditWatermark(HWND owner, WATERMARKSHEET* state, int i);

// Fills list 1405 (or combo 5402) with the records' names, item data the
// index; with `flag` only records the printer can use without files or
// that have them, else with string 2300 ("none", -1) first.
void FillWatermarkList(HWND window, int control, const WATERMARKSHEET* state, int flag);
