// The sheet state record `prompt`: one per sheet instance, reached from
// every page and dialog through the dialog's user word (DWLP_USER) and from
// the settings record through its GUI block (State.lpPrompt, a slot of the
// handle table). It lives only in memory, so its fields are native.
//
// The instance owns, from GUIPROMPT to GUICLEANUPPROMPT, the caller's
// settings record, this record and every block and handle below; FreePrompt
// releases them.
#pragma once

#include "faxrec/records.h"
#include "ui16/model_defaults.h"
#include "ui16/settings_record.h"
#include "ui16/xpi.h"
#include "win/dialog.h"
#include "win/images.h"

struct AddressPageState;

#define PROMPT_PAGES 20     // page indexes 0 to 19
#define PROMPT_TITLE 128    // a caption or tab title, with its terminator

// A page's optional handlers, copied from the page table.
typedef BOOL (*PAGECOMMANDPROC)(HWND hDlg, WPARAM wParam, LPARAM lParam);
typedef BOOL (*PAGECHECKAPPLYPROC)(HWND hDlg);

struct PROMPT {
  char tcDeviceName[260] = {};
  SHORT sButton = 0;               // 1 once the settings were committed
  WORD wMode = 0;                  // the driver's mode flags (bit 0: store the defaults)
  SHORT bProperties = 0;
  SHORT bWin95 = 0;
  SHORT bDefaultSettings = 0;      // the pages went to a host's sheet
  SHORT bApplicationSettings = 0;  // this module runs the sheet itself
  SHORT bDeviceProperties = 0;     // a sheet of the device's properties only (the fonts page shows just
                                   // the substitution table); the fax build's sheets never are
  SHORT sLanguage = 0;
  HINSTANCE hResource = nullptr;   // the language resource module
  char tcHelpFile[260] = {};
  char tcDot[4] = ".";             // the locale's decimal separator

  QLDEVMODE* lpQLDM = nullptr;     // the caller's whole record
  DEVMODE* lpDM = nullptr;         // its public part
  DDIGUIINFO* lpGui = nullptr;     // its private part
  GUI_INFO* lpGuiInfo = nullptr;   // its GUI block
  GUI_INFO* ZRB_lpGuiInfo = nullptr;  // the GUI block of the working copy
  DEVMODE* ZRB_lpDM = nullptr;     // working copy of the public part (148 bytes)
  DDIGUIINFO* ZRB_lpGui = nullptr; // working copy of the private part (2321 bytes)

  LPDEVICE_INFO lpDeviceInfo = nullptr;  // installed options read for this printer
  HFILE hXPI = HFILE_ERROR;        // the model description file
  PRNINFO* lpPrnInfo = nullptr;    // the model description, null when none
  SHORT sNumCustomSizes = 0;
  DWORD sFontSubSize = 0;          // bytes of tcFontSub
  SHORT sParam = 0, sParam2 = 0;   // arguments of a modal dialog
  LPVOID lpPtr = nullptr;
  LPFONTLIST lpFontList = nullptr;  // the display's fonts
  LPVOID lpForms = nullptr;        // the system's forms (SIZE_INFO records)
  SHORT sNumForms = 0;

  HWND hWnd[PROMPT_PAGES] = {};
  SHORT bChanged[PROMPT_PAGES] = {};
  SHORT bQuickRestore = 0;
  PAGECOMMANDPROC pfnWM_COMMAND[PROMPT_PAGES] = {};
  PAGECHECKAPPLYPROC pfnCheckApply[PROMPT_PAGES] = {};
  char tcTitle[PROMPT_TITLE] = {};
  char tcPageTitle[PROMPT_PAGES][PROMPT_TITLE] = {};

  LPVOID lpLogoDIB = nullptr, lpPrinterDIB = nullptr;  // pictures of the model
  LPSTR tcApplyFontSub = nullptr, tcFontSub = nullptr;  // font substitution buffers
  SHORT sApplyFontSubCount = 0;
  HCURSOR hHandCursor = nullptr, hHelpCursor = nullptr;
  HCURSOR hCursor = nullptr;       // the cursor saved while the hand is shown
  HICON hInfoIcon = nullptr;
  char tcCurrentScreenName[260] = {}, tcCurrentProfileName[260] = {};
  char tcOldScreenName[260] = {}, tcOldProfileName[260] = {};
  SHORT bAllowEditDevmode = 0, bAllowExtra = 0;
  SHORT bScaled = 0;
  SHORT bLayoutMetric = 0;
  DWORD dwColorCorrections = 0;
  WNDPROC pfnOldEditProc = nullptr;  // the subclassed edit fields' own procedure

  // Starting values copied from the caller's record.
  SHORT sDuplex = 0, sFrontTray = 0, sBackTray = 0;
  LONG lPaperSize = 0, lNup = 0;
  SHORT sFitPaperSize = 0, sFrontCoverSize = 0, sBackCoverSize = 0;
  // Page-local flags, 0 at start.
  SHORT bCoverpageDialogFlag = 0, bFrontCoverCall = 0, bBackCoverCall = 0, sCheckDlgAP = 0;
  SHORT bZRBCheckFigure = 0, sDlgchkEasyset = 0, sCheckTemp = 0, bCleanFlag = 0;

  // The address book page's state: the book in memory, its list and sort
  // (made by the page; released with the other blocks at the end).
  AddressPageState* lpAddress = nullptr;

  char DriverPath[260] = {};       // the system directory with a trailing backslash

  // Drawing objects of the pictures, made on first use (previews.h).
  HDC hdcMem = nullptr;            // keeps the layout bitmap selected
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOldBitmap = nullptr;    // what hdcMem held before it
  HPEN hPen3DFACE = nullptr, hPenBlack = nullptr;
  HBRUSH hBrush3DFACE = nullptr;
  HBITMAP hBitmapLogo = nullptr, hBitmapPrinter = nullptr;
  HBITMAP hSAMPLEDOCPM = nullptr, hSAMPLEDOCLM = nullptr, hPSMALLSCAL = nullptr, hLSMALLSCAL = nullptr;
  HFONT hFontWM = nullptr;
  BYTE LayoutWatermark[675] = {};  // the watermark record hFontWM was made for
};

// The record of the sheet a dialog belongs to, or null.
inline PROMPT* PromptOf(HWND dialog) {
  return dialog ? reinterpret_cast<PROMPT*>(GetWindowLongPtrA(dialog, DWLP_USER)) : nullptr;
}

// The cover-page block a GUI block points to (null when none).
FAXCOVERPAGEINFO* CoverPageOf(const GUI_INFO* gui);
