// The printer build's settings sheet: GUIPROMPT builds a sheet instance
// from the page table and either runs a property sheet of its own or hands
// the pages to a host's sheet; the pages write each change into the pages'
// working copy and apply into the caller's record, and SetResult commits
// once no page holds changes; GUICLEANUPPROMPT ends the instance. Also the
// build's rules for the shared handlers, the summary, the settings-set list
// and the ids of the language module's templates and strings the frame uses.
#pragma once

#include "sheet_state.h"
#include "ui16/sheet_pages.h"

// Controls every page may carry.
#define IDC_ABOUT 1701
#define IDC_LOAD_SET 1720
#define IDC_SETTINGS_SETS 1349
#define IDC_PREVIEW 1651
#define IDC_LOGO 1655
#define IDC_SIZE_LINE 1920
#define IDC_SUMMARY_FIRST 1925
#define IDC_SUMMARY_LAST 1929
#define IDC_PAGE_TEXT 5001
#define IDC_VIEW_SUMMARY 5705
#define IDC_VIEW_PRINTER 5706
#define IDC_EASY_SETS 5404
#define IDC_EASY_SET_BUTTON 5307

// Templates and page titles of the language module.
#define IDD_SETUP 8001
#define IDS_SETUP 6001
#define IDD_PAPER 1001
#define IDS_PAPER 1001
#define IDD_COLOUR 1060
#define IDS_COLOUR 1060
#define IDD_COLOUR_IMAGE 8003
#define IDS_COLOUR_IMAGE 1061
#define IDD_FONTS 1030
#define IDS_FONTS 1030
#define IDD_FONT_SUB 1032
#define IDD_OPTIONS 1051
#define IDS_OPTIONS 1050
#define IDD_SETTINGS 1080
#define IDS_SETTINGS 1080
#define IDD_ABOUT 1099
#define IDD_MESSAGE 1090

// Strings of the frame.
#define IDS_SETTINGS_EXTENSION 2420
#define IDS_SET_OWN_FILE 2630
#define IDS_SET_FACTORY 2631
#define IDS_INCHES 2455
#define IDS_MILLIMETRES 2456

// The settings-set list's item codes.
#define SET_FACTORY 1
#define SET_OWN_FILE 2
#define SET_PRINTER_FOLDER 3
#define SET_PRINTER_FOLDER_INI 4
#define SET_CORE_FOLDER 5
#define SET_USER_FOLDER 6
#define SET_USER_FOLDER_INI 7

// The page table and the context help table.
extern const DIALOGPAGE Dialog_page[];
extern const DWORD Help_IDs[];
extern const SHEETRULES kPrinterSheetRules;

// Whether a page-table row is offered for this model and display.
bool PageIncluded(const PROMPT* prompt, const DIALOGPAGE& row);

extern "C" {
// The pages (pages/).
INT_PTR CALLBACK GUISETUPDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIPAPERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIOPTIONSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUISETTINGSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The Colour page (slot 14, templates 1060 and 8003) and the Fonts page
// (slot 3, template 1030).
INT_PTR CALLBACK GUICOLORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIFONTSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The Colour page's dialogs (slot 12, modal over the page with the sheet
// as argument; sParam the correction row shown): colour correction
// (templates 1063 and 1064, leaves a 32-byte backup in lpPtr that the page
// frees) and more colour (template 1062). Both end with 1 (OK) or 0.
INT_PTR CALLBACK GUICOLORCORRECTIONDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIMORECOLORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The Fonts page's substitution editor (template 1032, the sheet as
// argument): sParam -1 adds a line, else lpPtr holds the FONTSUB_LINE-byte
// line edited. Ends with 0 (the line at lpPtr) or -1.
INT_PTR CALLBACK GUIEDITFONTSUBDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The cover-sheet dialog (slot 6) and the custom paper sizes dialog
// (slot 8), modal over the Paper page with the sheet as argument.
INT_PTR CALLBACK GUICOVERPAGEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUICUSTOMDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}
// Reloads the paper lists of the open Paper page and cover-sheet dialog
// after the custom sizes changed, keeping each one's selected text.
void RefreshPaperLists(PROMPT* prompt);
// The view switch (5705, 5706) of a page: TRUE when `id` was one of them.
BOOL ViewCommand(HWND page, PROMPT* prompt, int id);
// The switch and the size line (1920) by the sheet's view (sView).
void ShowView(HWND page, const PROMPT* prompt);
// Refills the open Setup page's page-order list for the Paper page's
// orientation, keeping its choice.
void RefillSetupPageOrder(PROMPT* prompt);
BOOL Setup_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM lParam);
BOOL Paper_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM lParam);
BOOL Options_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM lParam);
BOOL Settings_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM lParam);
BOOL Colour_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM lParam);
BOOL Fonts_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM lParam);

// The instance state of a settings record (null when memory is short), and
// its release.
PROMPT* GetPrompt(QLDEVMODE* source, QLDEVMODE* record);
void FreePrompt(PROMPT* prompt);
PROMPT* PromptOfRecord(const QLDEVMODE* record);

// The apply of page `slot` (SLOT_COMMIT from commands that commit at once);
// commits when no page holds changes.
void SetResult(PROMPT* prompt, int slot);
// The combination check of the commit: TRUE (after telling the user) when
// the settings cannot be used together.
BOOL InvalidCombo(HWND page, PROMPT* prompt);
// The check itself: the first matching row of the model, -1 for none, with
// the sheet it matched (0 main pages, 1 front cover, 2 back cover, 3
// separators, 4 inserted pages).
int FindInvalidCombo(const PROMPT* prompt, int* check);

// The size line, the summary lines and, with `draw`, the layout preview.
void UpdateSummary(HWND hDlg, HDC hdc, PROMPT* prompt, BOOL draw);

// The settings-set list (box 1349) of a page, and one folder's files.
void FillSettingsSetCombo(PROMPT* prompt, HWND page);
void AddSettingsSetsFromFolder(PROMPT* prompt, HWND page, int code);
// Loads the set chosen in box 1349 of `page` (command 1720).
void LoadChosenSettingsSet(HWND page, PROMPT* prompt, int slot);
// The per-user folder of saved settings sets (never a shared temporary
// folder): <profile>\Application Data\Velloran Imaging\Settings Sets. Empty
// when the user has no profile folder.
void GetUserSettingsFolder(LPSTR buffer, int size);
