// The printer pages' shared control routines: the source, media and paper
// boxes filled with the choices the model, the installed options and the
// combination allow (through the paper validity table), questions about the
// chosen layout, the decimal and integer edit fields' keys, the signed
// integer check, the printer picture and the colour samples.
#pragma once

#include "number_steps.h"  // the step keys
#include "sheet_state.h"

// Setup and Paper page controls the routines read.
#define IDC_SOURCE 1302
#define IDC_MEDIA 1344
#define IDC_PAPER_SIZE 1301
#define IDC_TARGET_PAPER 1305
#define IDC_PAGES_PER_SHEET 1306
#define IDC_DUPLEX_NONE 1205
#define IDC_DUPLEX_LONG 1206
#define IDC_DUPLEX_SHORT 1207
#define IDC_COLOUR_CHECK 1208
#define IDS_NO_TARGET 2999
#define BOOKLET_PAGES 99

// A row of the paper validity table: the paper and where it may go.
struct PAPERVALIDITY {
  SHORT sPaper;  // 0 ends the table
  BYTE bSource[3];   // sources 256, 257, 258
  BYTE bMedia[4];    // media 1 to 4
  BYTE bDuplex;
};
// The table in its order, ended by the row of paper 0.
extern const PAPERVALIDITY Paper_validity[];
// The row of a paper, or null: a paper without a row may go anywhere.
const PAPERVALIDITY* FindPaperValidity(SHORT paper);

// Whether a row allows the source and media of the boxes of `boxes` (when
// given), else of the record, and duplex when it is on.
BOOL PaperValid(HWND boxes, const PROMPT* prompt, const PAPERVALIDITY* row, int sourceBox, int mediaBox);
// Whether duplex is on: the Setup page's buttons, else dmDuplex.
BOOL DuplexOn(const PROMPT* prompt);
BOOL DuplexBlocked(HWND hDlg, const PROMPT* prompt);
BOOL BookletChosen(const PROMPT* prompt);
BOOL MultiplePagesChosen(const PROMPT* prompt);
void EnableUnlessModal(HWND hDlg, const PROMPT* prompt, int id);

void LoadInputTrays(HWND hDlg, int box, PROMPT* prompt, int label);
void LoadMediaTypes(HWND hDlg, int box, PROMPT* prompt, int label, int sourceBox);
void LoadPaperSizes(HWND hDlg, HWND boxes, PROMPT* prompt, int box, int sourceBox, int mediaBox);
void SyncSourceMedia(HWND hDlg, PROMPT* prompt, int sourceBox, int mediaBox, int mediaLabel);

// The window procedure of the decimal edits (the page keeps the replaced
// one in pfnOldEditProc): Page Up/Down a unit, Up/Down a step, End the
// maximum, Home the Home value, clamped to the field's range.
LRESULT CALLBACK EDITFLOATPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The range and Home value of a decimal edit in hundredths of a
// millimetre; false for another control.
bool DecimalRange(const PROMPT* prompt, HWND page, int id, LONG* min, LONG* home, LONG* max, BOOL* metric);
// The integer edits (1501, 1506, 1508, 1509, 1510, 1515, 1530, 1531,
// 1542): their range and Home value; false for another control.
bool IntegerRange(const PROMPT* prompt, int id, int* min, int* home, int* max);
// Their window procedure: Up and Down a step of 1, Page Up and Page Down
// of 10, End the maximum, Home the Home value, clamped to the range.
LRESULT CALLBACK EDITPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Edit `id` of `page` takes window procedure `proc`; the replaced one is
// kept in pfnOldEditProc the first time.
void SubclassEdit(HWND page, PROMPT* prompt, int id, WNDPROC proc);
// Puts `fallback` back unless the edit holds a signed integer; drops a
// leading "+" and leading zeros.
void CheckSignedInt(HWND hDlg, int edit, int length, int fallback);

// What the pages paint: the summary and preview, or (view switch on the
// printer) the summary lines and the printer picture in the preview's place.
void DrawSampleDOC(HWND hDlg, HDC hdc, PROMPT* prompt);
// The Colour page's colour sample (control 1657): a framed white box with
// three bands, red, green and blue with check 1208 set, else greys.
void DisplayLayout(HWND hDlg, HDC hdc);
// One of the colour samples 7015 to 7022 shown, by type and check 1208.
void ShowColourSample(HWND hDlg, int type);
