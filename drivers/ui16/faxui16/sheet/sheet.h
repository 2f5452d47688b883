// The frame of the settings sheet: GUIPROMPT builds a sheet instance from
// the page table and either runs a property sheet of its own or hands the
// pages to a host's sheet; pages edit working copies of the caller's record
// and SetResult commits once no page holds changes; GUICLEANUPPROMPT ends
// the instance. Also the handlers every page shares (Generic_*), the help
// table, the logo link and the summary.
#pragma once

#include "sheet_state.h"
#include "ui16/sheet_pages.h"

// Controls every page may carry.
#define IDC_LOGO 1023
#define IDC_LAYOUT 3001
#define IDC_SUMMARY 3109
#define IDC_PAPER 3104

// The page table.
extern const DIALOGPAGE Dialog_page[];

// Pairs of control id and help context, ended by 0, 0.
extern const DWORD Help_IDs[];

// Page indexes and help contexts of the fax build's pages.
#define PAGE_PAPER 0
#define PAGE_SENDER 2
#define PAGE_ADDRESS 3
#define PAGE_ABOUT 7
#define PAGE_FONTS 16
#define PAGE_DRIVER_ABOUT 19
#define PAGE_NONE SHEET_NO_SLOT
#define HELP_PAPER 100
#define HELP_SENDER 200
#define HELP_ADDRESS 300

extern "C" {
INT_PTR CALLBACK ZRB_GUIPAPERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ZRB_GUISENDERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ZRB_GUIADDRESSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ZRB_GUIABOUTTABDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The error dialog (template 1001); its argument is the sheet state, whose
// sParam names the caption string. Ends with 1 (Close, Cancel) or 0 (OK).
INT_PTR CALLBACK GUIERRORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The driver's about dialog (modal, template 3550; its argument is the
// sheet state) and about tab (page index 19, template 3551).
INT_PTR CALLBACK GUIABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIABOUTTABDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}

// Export ordinals of the dialog procedures.
#define GUI_ORD_ZRB_ABOUTTAB 2
#define GUI_ORD_ERRORDLG 3
#define GUI_ORD_ABOUTDLG 5
#define GUI_ORD_ZRB_PAPER 8
#define GUI_ORD_ABOUTTAB 12
#define IDD_ABOUT 3550
#define IDD_ABOUT_TAB 3551

#define IDD_ERROR 1001
#define IDS_INVALID_COMBO 1072

// The instance state of a settings record (null when none), and its release.
PROMPT* GetPrompt(QLDEVMODE* record);
void FreePrompt(PROMPT* prompt);
PROMPT* PromptOfRecord(const QLDEVMODE* record);
// Releases the blocks the pages hung on the state and on both GUI blocks
// (address book, cover pages, senders).
void ReleaseSheetBlocks(PROMPT* prompt);

// Releases the address book page's state (the book in memory and its list's
// images).
void FreeAddressPage(PROMPT* prompt);

// Called by each page that tracks changes at the end of its apply.
void SetResult(PROMPT* prompt, int page);
// The combination check of the commit: TRUE (after telling the user) when
// the settings cannot be used together.
BOOL InvalidCombo(HWND page, PROMPT* prompt);
// The check itself, without the dialog: TRUE with the number of the first
// matching row and of the kind of sheet it matched (0 main pages, 1 front
// cover, 2 back cover, 3 separators, 4 inserted pages; either may be null).
BOOL FindInvalidCombo(const PROMPT* prompt, int* row, int* check);

// The summary text (control 3109) and, with `draw`, the layout picture.
void UpdateSummary(HWND hDlg, HDC hdc, PROMPT* prompt, BOOL draw);

// The fax build's rules for the shared handlers.
extern const SHEETRULES kFaxSheetRules;
