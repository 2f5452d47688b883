// The printer sheet's modal dialogs: the about box, the one message
// dialog, the Settings page's result box and apply-first question, and the
// expert editor of the settings record. Each gets the sheet (SHEETBASE) as
// its creation parameter.
#pragma once

#include "sheet_state.h"
#include "ui16/sheet_message.h"

#define IDD_SETTINGS_RESULT 1081
#define IDD_SETTINGS_APPLY 1082
#define IDD_EXPERT 3000

// "Printer Version " and the version of this build.
#define ABOUT_VERSION_LINE "Printer Version 1.08"

extern "C" {
INT_PTR CALLBACK GUIABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIERRORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUISETTINGSRESULTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUISETTINGSAPPLYDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIDEVMODEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}

// The about box's texts: caption, close button, the model's notice lines
// and the version line.
void About_WM_INITDIALOG(HWND hDlg);
// Shows the message dialog `message` (with model string `text`, or 0) over
// `owner`; answers its result (1 confirmed or closed, 0 the first button).
int ShowSheetMessage(HWND owner, PROMPT* prompt, int message, int text = 0);
// The Settings page's question whether to apply first: 0 when no page
// holds changes, else (asking when `ask`) 1 yes, 0 no, -1 cancel; on 1 the
// sheet applies now.
int AskApplyFirst(HWND page, BOOL ask);
