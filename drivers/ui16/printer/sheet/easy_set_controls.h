// The easy-set controls of the Setup, Paper, Colour and Options pages: the
// editable list 5404 of the stored sets (headed by the factory default)
// and the button 5307 that saves the typed name or deletes the chosen set,
// with their two confirmation dialogs. The storage is ui16/easy_sets.h.
#pragma once

#include "sheet_state.h"

#define IDS_EASY_FACTORY 6014
#define IDS_EASY_PROMPT 6015
#define IDS_EASY_SAVE 6016
#define IDS_EASY_DELETE 6017
#define IDS_EASY_SAVE_TITLE 6022
#define IDS_EASY_DELETE_TITLE 6023
#define IDD_EASY_DELETE 8008
#define IDD_EASY_SAVE 8009

// The list and button as the page opens.
void InitEasySetControls(HWND page, PROMPT* prompt);
// The list and button as the page becomes active again, by the easy-set
// state: a set saved, chosen or deleted on another page, or a name typed
// there, is shown here too.
void ActivateEasySetControls(HWND page, PROMPT* prompt);
// A command of 5404 or 5307: TRUE when it was one of them.
BOOL EasySetCommand(HWND page, PROMPT* prompt, int id, int code);

void FillEasySetListByBits(HWND page, PROMPT* prompt);
void FillEasySetListByNames(HWND page, PROMPT* prompt);
void SetEasySetButton(HWND page, PROMPT* prompt, int slot);
void ResetEasySetControls(HWND page, PROMPT* prompt);
BOOL EasySetButtonDeletes(HWND page, PROMPT* prompt);
// Slot -1: the factory defaults and the model's installed options; else
// the stored set (keeping the record's identity). The pages refresh.
void ApplyEasySet(PROMPT* prompt, int slot);

extern "C" {
INT_PTR CALLBACK GUISAVESETSCONFIRMDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIWARNINGCONFIRMDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}
