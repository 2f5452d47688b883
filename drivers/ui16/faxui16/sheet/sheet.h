// The frame of the settings sheet: GUIPROMPT builds a sheet instance from
// the page table and either runs a property sheet of its own or hands the
// pages to a host's sheet; pages edit working copies of the caller's record
// and SetResult commits once no page holds changes; GUICLEANUPPROMPT ends
// the instance. Also the handlers every page shares (Generic_*), the help
// table, the logo link and the summary.
#pragma once

#include "sheet_state.h"
#include "win/prsht.h"
#include "win/winhelp.h"

#define GUI_ORD_CLEANUPPROMPT 103
#define GUI_ORD_PROMPT 125

// The pages' messages to the sheet.
#define SHEET_CHANGED PSM_CHANGED      // 0x0468
#define SHEET_UNCHANGED PSM_UNCHANGED  // 0x046D

// Controls every page may carry.
#define IDC_LOGO 1023
#define IDC_LAYOUT 3001
#define IDC_SUMMARY 3109
#define IDC_PAPER 3104

// A row of the page table; the table ends with a row whose title id is 0.
struct DIALOGPAGE {
  SHORT sPage;            // slot of the page in the arrays of `prompt`
  SHORT sidTitle;         // tab title in the language module
  SHORT sidDialog;        // template in the language module (0: none)
  SHORT sidDeviceDialog;  // second template (the about row's)
  DLGPROC pfnDlgProc;
  PAGECOMMANDPROC pfnWM_COMMAND;
  PAGECHECKAPPLYPROC pfnCheckApply;
};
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
#define PAGE_NONE (-1)
#define HELP_PAPER 100
#define HELP_SENDER 200
#define HELP_ADDRESS 300

// The host's add-page function.
typedef BOOL(CALLBACK* GUIADDPAGEPROC)(LPVOID page, LPARAM lParam);

extern "C" {
// Answers 1 when its own sheet closed with the settings committed, else 2.
// The sheet instance takes over `record` (a global memory block); it is
// freed when the instance ends.
LONG GUIPROMPT(HWND hwnd, LPVOID record, LPDDIGUIINFO priv, GUIADDPAGEPROC addPage, LPARAM lParam,
               SHORT properties, SHORT mode);
// Ends the sheet instance of the record: 1 when the settings were
// committed, else 2. A record that is not the instance's is left alone (2).
LONG GUICLEANUPPROMPT(LPVOID record, LPDDIGUIINFO priv);
UINT CALLBACK GuiPropSheetCallback(HWND hwnd, UINT message, LPPROPSHEETPAGEA page);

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

// The shared page handlers.
HWND Generic_WM_INITDIALOG(HWND hDlg, LPPROPSHEETPAGEA page, int index);
void Generic_PSN_HELP(HWND hDlg, DWORD context);
BOOL Generic_WM_COMMAND(HWND hDlg, int index, WPARAM wParam, LPARAM lParam);
void Generic_WM_MOUSEMOVE(HWND hDlg, POINT pt);
void Generic_WM_LBUTTONDOWN(HWND hDlg, POINT pt);
void Generic_WM_LBUTTONUP(HWND hDlg, POINT pt);
void Generic_WM_PAINT(HWND hDlg);
void Generic_WM_DESTROY(HWND hDlg, int index);
void Generic_WM_HELP(HWND hDlg, const HELPINFO* info);
void Generic_WM_CONTEXTMENU(HWND hDlg, HWND control);
BOOL CheckDisplayHelpCursor(HWND hDlg, POINT pt, int id);
BOOL CheckDisplayHelp(HWND hDlg, POINT pt, int id);
BOOL Logo_RBUTTONDBLCLK(HWND hDlg, int x, int y);
void InitInfoIcon(HWND hDlg, int id, HICON icon);

// The messages a page leaves to the shared handlers: WM_INITDIALOG (with
// `index`), the help notification (with `helpContext`; 0 for none), WM_HELP,
// WM_CONTEXTMENU, the mouse over the logo and the help hot spots `hotSpots`
// (ended by 0), WM_PAINT and WM_DESTROY. Answers what the page answers.
INT_PTR Generic_PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int index, DWORD helpContext,
                            const int* hotSpots = nullptr);
// The messages a modal dialog of the sheet (page index -1) or a page leaves
// to the shared handlers: WM_DESTROY, WM_HELP and WM_CONTEXTMENU. TRUE
// with the answer when the message was one of them.
BOOL Generic_DialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* answer,
                           int index = PAGE_NONE);
// The notification code of a WM_NOTIFY, 0 for other messages.
UINT NotifyCode(UINT message, LPARAM lParam);

// Whether a point of the page's client area lies in control `id`.
BOOL PointInControl(HWND hDlg, POINT pt, int id);
// Opens the model's logo link in the user's browser; answers the start's
// result (above 32 when started), 0 when there is nothing to open.
UINT OpenLogoLink(PROMPT* prompt);

// Tells the sheet whether page `index` holds changes, and keeps the flag.
void MarkPage(HWND hDlg, PROMPT* prompt, int index, BOOL changed);
