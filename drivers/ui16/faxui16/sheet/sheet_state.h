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
#include "ui16/sheet_base.h"
#include "win/images.h"

struct AddressPageState;

#define PROMPT_PAGES SHEET_SLOTS  // page indexes 0 to 19
#define PROMPT_TITLE SHEET_TITLE

// The fax build's sheet state; what every build's sheet shares is in
// SHEETBASE (bDeviceProperties, which makes the fonts page show just the
// substitution table, is never set by the fax build's sheets).
struct PROMPT : SHEETBASE {
  QLDEVMODE* lpQLDM = nullptr;     // the caller's whole record
  DEVMODE* lpDM = nullptr;         // its public part
  DDIGUIINFO* lpGui = nullptr;     // its private part
  GUI_INFO* lpGuiInfo = nullptr;   // its GUI block
  GUI_INFO* ZRB_lpGuiInfo = nullptr;  // the GUI block of the working copy
  DEVMODE* ZRB_lpDM = nullptr;     // working copy of the public part (148 bytes)
  DDIGUIINFO* ZRB_lpGui = nullptr; // working copy of the private part (2321 bytes)


  PAGECHECKAPPLYPROC pfnCheckApply[PROMPT_PAGES] = {};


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
inline PROMPT* PromptOf(HWND dialog) { return static_cast<PROMPT*>(SheetOf(dialog)); }

// The cover-page block a GUI block points to (null when none).
FAXCOVERPAGEINFO* CoverPageOf(const GUI_INFO* gui);
