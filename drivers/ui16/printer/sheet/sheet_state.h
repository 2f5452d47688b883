// The printer build's sheet state `prompt`: one per sheet instance,
// reached from every page and dialog through the dialog's user word
// (DWLP_USER, as SHEETBASE) and from the settings record through its GUI
// block (State.lpPrompt, a slot of the handle table). It lives only in
// memory, so its fields are native.
//
// The instance owns, from GUIPROMPT to GUICLEANUPPROMPT, the caller's
// settings record, this record and every block and handle below; FreePrompt
// releases them (the easy-set blocks and the pages' working copy too).
#pragma once

#include "ui16/devmode.h"
#include "ui16/easy_sets.h"
#include "ui16/model_defaults.h"
#include "ui16/overlay_dialogs.h"
#include "ui16/page_preview.h"
#include "ui16/sheet_base.h"
#include "ui16/watermark_record.h"
#include "ui16/watermark_sheet.h"
#include "win/gdi.h"

// Slots of the per-page arrays.
#define SLOT_SETUP 0
#define SLOT_PAPER 1
#define SLOT_FONTS 3
#define SLOT_OPTIONS 4
#define SLOT_ABOUT 5
#define SLOT_COVER 6
#define SLOT_WATERMARKS 7
#define SLOT_CUSTOM_SIZES 8
#define SLOT_OVERLAYS 9
#define SLOT_COMMIT 10  // no window: a command that commits at once
#define SLOT_COLOUR_DIALOGS 12
#define SLOT_COLOUR_DIALOGS2 13
#define SLOT_COLOUR 14
#define SLOT_SETTINGS 15

// bAllowEditDevmode of SHEETBASE ([PrinterDriver] "AllowEditDEVMODE")
// offers the Settings page and the expert editor; bLayoutMetric shows the
// size line in millimetres (1) or inches (0).
struct PROMPT : SHEETBASE {
  char tcPrinterFolder[260] = {};  // settings files and saved settings sets live here
  SHORT bNT = 0;
  SHORT sSubLanguage = 0;

  QLDEVMODE* lpQLDM = nullptr;     // the settings record being edited
  DEVMODE* lpDM = nullptr;         // its public part; freed by GUICLEANUPPROMPT
  DDIGUIINFO* lpGui = nullptr;     // its private part
  GUI_INFO* lpGuiInfo = nullptr;   // its GUI block

  LPSIZE_INFO lpCustomSizes = nullptr;
  // The watermark list with its deleted records (what the watermark
  // dialogs work on), and the overlays dialog's part: both filled from
  // this state by GetPrompt, their working record the pages' copy.
  WATERMARKSHEET watermarks{};
  OverlaySession overlays;

  BYTE AppliedGui[QL_DRIVEREXTRA] = {};  // the private part as last committed
  GUI_INFO* lpAppliedGuiInfo = nullptr;
  DEVICE_INFO AppliedDeviceInfo = {};

  char tcRenderLib[260] = {};      // driver file "RenderLib"
  char tcOverlayOcm[260] = {};     // driver file "OverlayOcm"
  SHORT sLayoutPaper = 0;          // paper last shown in the size line
  watermark LayoutWatermark = {};  // the record the previews draw

  // Drawing objects of the previews, made on first use and deleted by
  // FreePrompt.
  HDC hdcPreview = nullptr, hdcMem = nullptr;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOldBitmap = nullptr;
  HPEN hPen3DFACE = nullptr, hPenBlack = nullptr, hPenBlackDot = nullptr, hPenWhite = nullptr;
  HPEN hPenDark = nullptr, hPenMedium = nullptr, hPenLight = nullptr, hPenBlue = nullptr;
  HPEN hPenGreen = nullptr, hPenYellow = nullptr, hPenRed = nullptr;
  HBRUSH hBrush3DFACE = nullptr, hBrushWhite = nullptr, hBrushDark = nullptr, hBrushMedium = nullptr;
  HBRUSH hBrushLight = nullptr, hBrushBlue = nullptr, hBrushGreen = nullptr, hBrushYellow = nullptr;
  HBRUSH hBrushRed = nullptr;
  HBITMAP hBitmapLogo = nullptr, hBitmapPrinter = nullptr;
  LOGFONTA lfSystemFont = {};
  SHORT sFontSize = 0;
  HFONT hFont = nullptr, hFontWM = nullptr;
  PREVIEW_OBJECTS preview;         // the layout preview's own objects

  SHORT sView = 1;                 // 1: summary and preview shown
  char tcEasySetName[128] = {};    // name typed or chosen in the easy-set box
  EASYSETS* lpEasySets = nullptr;  // the six stored values' slots and the mask
  QLDEVMODE* lpPageQLDM = nullptr; // the pages' working copy, the easy-set source record
  SHORT sSaveMode = 0;             // the easy-set save dialog's mode (0, 2, 3, 4)

  // The Settings page's last action for its result box: button and result.
  SHORT sSettingsButton = 0, sSettingsResult = 0;
};

// The sheet a dialog belongs to, or null.
inline PROMPT* PromptOf(HWND dialog) { return static_cast<PROMPT*>(SheetOf(dialog)); }
