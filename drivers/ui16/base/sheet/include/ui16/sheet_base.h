// What every build's settings sheet shares: the part of the sheet state
// that does not depend on the settings record (language module, help, page
// windows and change flags, cursors, the model), the build's own rules for
// the shared handlers, the page table's rows, and the handlers themselves.
//
// A build's state record derives from SHEETBASE; every page and dialog of
// the sheet keeps the SHEETBASE pointer in its user word (DWLP_USER).
#pragma once

#include "ui16/device_info.h"
#include "ui16/model_defaults.h"
#include "ui16/xpi.h"
#include "win/dialog.h"
#include "win/images.h"
#include "win/prsht.h"
#include "win/winhelp.h"

#define SHEET_SLOTS 20      // page and dialog slots 0 to 19
#define SHEET_TITLE 128     // a caption or tab title, with its terminator
#define SHEET_NO_SLOT (-1)  // a modal dialog that is no page

struct SHEETBASE;

// A page's optional handlers, copied from the page table.
typedef BOOL (*PAGECOMMANDPROC)(HWND hDlg, WPARAM wParam, LPARAM lParam);
typedef BOOL (*PAGECHECKAPPLYPROC)(HWND hDlg);

// What a build decides for the shared handlers. Every member may be null.
struct SHEETRULES {
  const DWORD* helpIds;        // pairs of control id and help topic, ended by 0, 0
  int logoId;                  // the logo control, whose click opens the model's link
  const int* handControls;     // controls the hand cursor shows over, ended by 0
  // WM_PAINT inside the paint cycle.
  void (*paint)(HWND hDlg, HDC hdc, SHEETBASE* sheet);
  // A left click that was not on the logo.
  void (*click)(HWND hDlg, SHEETBASE* sheet, POINT pt);
  // A command the build answers before the page's own handler: TRUE with
  // the answer when it took it.
  BOOL (*command)(HWND hDlg, SHEETBASE* sheet, int slot, WPARAM wParam, LPARAM lParam, BOOL* answer);
  // A page or dialog going away (after its window left hWnd); answers
  // whether the help window closes with it.
  BOOL (*destroy)(HWND hDlg, SHEETBASE* sheet, int slot);
  // The help topic a page's help button opens.
  DWORD (*helpTopic)(const SHEETBASE* sheet, DWORD topic);
};

struct SHEETBASE {
  const SHEETRULES* rules = nullptr;
  char tcDeviceName[260] = {};
  SHORT sButton = 0;               // 1 once the settings were committed
  WORD wMode = 0;                  // the driver's mode flags (bit 0: store the defaults)
  SHORT bProperties = 0;
  SHORT bWin95 = 0;
  SHORT bDefaultSettings = 0;      // the pages went to a host's sheet
  SHORT bApplicationSettings = 0;  // this module runs the sheet itself
  SHORT bDeviceProperties = 0;     // a sheet of the device's properties only
  SHORT sLanguage = 0;
  HINSTANCE hResource = nullptr;   // the language resource module
  char tcHelpFile[260] = {};
  char tcDot[4] = ".";             // the locale's decimal separator

  HFILE hXPI = HFILE_ERROR;        // the model description file
  PRNINFO* lpPrnInfo = nullptr;    // the model description, null when none
  SHORT sParam = 0, sParam2 = 0;   // arguments of a modal dialog

  HWND hWnd[SHEET_SLOTS] = {};
  SHORT bChanged[SHEET_SLOTS] = {};
  SHORT bQuickRestore = 0;
  PAGECOMMANDPROC pfnWM_COMMAND[SHEET_SLOTS] = {};
  char tcTitle[SHEET_TITLE] = {};
  char tcPageTitle[SHEET_SLOTS][SHEET_TITLE] = {};

  HCURSOR hHandCursor = nullptr, hHelpCursor = nullptr;
  HCURSOR hCursor = nullptr;       // the cursor saved while the hand is shown
  HICON hInfoIcon = nullptr;
  WNDPROC pfnOldEditProc = nullptr;  // the subclassed edit fields' own procedure

  // What the printer's stored values and the display give every sheet.
  LPDEVICE_INFO lpDeviceInfo = nullptr;  // installed options read for this printer
  SHORT sNumCustomSizes = 0;
  DWORD sFontSubSize = 0;          // bytes of tcFontSub
  LPVOID lpPtr = nullptr;          // the line the font-substitution editor edits
  LPFONTLIST lpFontList = nullptr;  // the display's fonts
  LPVOID lpForms = nullptr;        // the system's forms (SIZE_INFO records)
  SHORT sNumForms = 0;
  LPVOID lpLogoDIB = nullptr, lpPrinterDIB = nullptr;  // pictures of the model
  LPSTR tcApplyFontSub = nullptr, tcFontSub = nullptr;  // font substitution tables
  SHORT sApplyFontSubCount = 0;
  char tcCurrentScreenName[260] = {}, tcCurrentProfileName[260] = {};
  char tcOldScreenName[260] = {}, tcOldProfileName[260] = {};
  SHORT bAllowEditDevmode = 0, bAllowExtra = 0;
  SHORT bScaled = 0;
  SHORT bLayoutMetric = 0;
  DWORD dwColorCorrections = 0;
};

// The system's hand (else west-east sizing), help and information cursors
// and icon.
void LoadSheetCursors(SHEETBASE* sheet);
// The display's fonts and, with `substitutions`, the printer's font
// substitution table.
void ReadSheetFonts(SHEETBASE* sheet, bool substitutions);
// The model's logo and printer pictures and the union of its colour
// corrections' keys.
void ReadModelPictures(SHEETBASE* sheet);
// A folder field (`size` bytes) settled: made when missing, else the
// printer's default folder of driver files.
void SettleFolderField(LPCSTR printer, char* dir, size_t size);
// Releases every block and handle of SHEETBASE.
void FreeSheetBase(SHEETBASE* sheet);

// The sheet a dialog belongs to, or null.
inline SHEETBASE* SheetOf(HWND dialog) {
  return dialog ? reinterpret_cast<SHEETBASE*>(GetWindowLongPtrA(dialog, DWLP_USER)) : nullptr;
}
inline bool KnownSlot(int slot) { return slot >= 0 && slot < SHEET_SLOTS; }

// Whether a point of the page's client area lies in control `id`.
BOOL PointInControl(HWND hDlg, POINT pt, int id);
// Tells the sheet whether page `slot` holds changes, and keeps the flag.
void MarkPage(HWND hDlg, SHEETBASE* sheet, int slot, BOOL changed);
// Whether any slot still holds changes.
bool AnyPageChanged(const SHEETBASE* sheet);
// The shared part of a page's apply (slot `slot`, or one without a page):
// its change flag cleared; once no page holds changes, the combination
// check `invalid` (with the page's window): a conflict keeps the sheet on
// the page (the apply answered PSNRET_INVALID_NOCHANGEPAGE, the flag set
// again, sButton 0); else the apply is answered PSNRET_NOERROR and sButton
// becomes 1. Answers true when the commit goes on.
bool BeginCommit(SHEETBASE* sheet, int slot, BOOL (*invalid)(HWND page, SHEETBASE* sheet));
// Opens the model's logo link in the user's browser; answers the start's
// result (above 32 when started), 0 when there is nothing to open.
UINT OpenLogoLink(SHEETBASE* sheet);

// The shared page handlers. A page's setup record carries the sheet in its
// lParam; a modal dialog that is no page (slot -1) gets the sheet itself.
HWND Generic_WM_INITDIALOG(HWND hDlg, LPPROPSHEETPAGEA page, int slot);
void Generic_PSN_HELP(HWND hDlg, DWORD context);
BOOL Generic_WM_COMMAND(HWND hDlg, int slot, WPARAM wParam, LPARAM lParam);
void Generic_WM_MOUSEMOVE(HWND hDlg, POINT pt);
void Generic_WM_LBUTTONDOWN(HWND hDlg, POINT pt);
void Generic_WM_LBUTTONUP(HWND hDlg, POINT pt);
void Generic_WM_PAINT(HWND hDlg);
void Generic_WM_DESTROY(HWND hDlg, int slot);
void Generic_WM_HELP(HWND hDlg, const HELPINFO* info);
void Generic_WM_CONTEXTMENU(HWND hDlg, HWND control);
BOOL CheckDisplayHelpCursor(HWND hDlg, POINT pt, int id);
BOOL CheckDisplayHelp(HWND hDlg, POINT pt, int id);
BOOL Logo_RBUTTONDBLCLK(HWND hDlg, int x, int y);
void InitInfoIcon(HWND hDlg, int id, HICON icon);

// The messages a page leaves to the shared handlers: WM_INITDIALOG (with
// `slot`), the help notification (with `helpContext`; 0 for none), WM_HELP,
// WM_CONTEXTMENU, the mouse over the hand controls and the help hot spots
// `hotSpots` (ended by 0), WM_PAINT and WM_DESTROY. Answers what the page
// answers.
INT_PTR Generic_PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int slot, DWORD helpContext,
                            const int* hotSpots = nullptr);
// The messages a modal dialog of the sheet (slot -1) or a page leaves to
// the shared handlers: WM_DESTROY, WM_HELP and WM_CONTEXTMENU. TRUE with the
// answer when the message was one of them.
BOOL Generic_DialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* answer,
                           int slot = SHEET_NO_SLOT);
// The notification code of a WM_NOTIFY, 0 for other messages.
UINT NotifyCode(UINT message, LPARAM lParam);

// A button of a modal dialog of the sheet and the answer it ends the
// dialog with; a table ends with id 0.
struct DIALOGBUTTON {
  int id;
  INT_PTR result;
};
// A modal dialog of the sheet (slot -1, the sheet as its argument): at
// WM_INITDIALOG the shared set-up, then `init` with the sheet (when there
// is one); a command of a button of `buttons` ends the dialog with its
// answer; help, context menu and teardown go to the shared handlers.
// `command`, when given, is asked first about other commands.
INT_PTR ModalSheetDialog(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, void (*init)(HWND, SHEETBASE*),
                         const DIALOGBUTTON* buttons, BOOL (*command)(HWND, WPARAM) = nullptr);
