// The watermark part of the printer build's sheet state (PROMPT holds it):
// the list being edited, what the watermark dialogs read of the printer and
// its model, and the windows they refresh. The watermarks dialog, the text
// and picture editors and the type dialog get it as their dialog parameter
// and keep it in window long 8 (WM_STATE_LONG).
#pragma once

#include <string>
#include <vector>

#include "ui16/devmode.h"
#include "ui16/model_defaults.h"
#include "ui16/watermark_maker.h"
#include "ui16/watermark_record.h"
#include "win/dialog.h"
#include "win/user.h"

#define WM_STATE_LONG 8

struct WATERMARKSHEET {
  // The printer and its model.
  char tcDeviceName[260];
  char tcPrinterFolder[260];
  SHORT sPDL;        // the model's page language
  SHORT sColorMode;  // the model's colour mode: 1 or 42 is a colour model
  const PRNINFO* lpPrnInfo;  // the model (its papers); may be null
  HINSTANCE hResource;  // the language module: templates and strings
  BOOL bApplicationSettings;

  // The list: sNumWatermarks records and the new-record template behind
  // them (a block of GlobalAllocPtr), and the records deleted since the
  // sheet opened.
  watermark* lpWatermarks;
  SHORT sNumWatermarks;
  watermark* lpDeletedWatermarks;
  SHORT sNumDeletedWatermarks;
  SHORT sOldNumWatermarks;
  SHORT sParam;  // the record an editor works on

  // The settings being edited, the pages' working copy, and the last
  // committed GUI block's unit.
  QLDEVMODE* lpQLDM;
  QLDEVMODE* lpPageQLDM;
  SHORT bAppliedMetric;
  BOOL bQuickRestore;

  // The watermarks dialog and its changed flag (the list differs from the
  // stored one, or the choice changed); the Setup page (its combo 5402,
  // first-page box 5756 and preview 1651), when it is open.
  HWND hWndWatermarks;
  BOOL bWatermarksChanged;
  HWND hWndSetup;

  // The sheet's message dialog, which the text editor's warnings (messages
  // 1092 and 1098) use: answers 0 for OK, 1 for Cancel. Null without a
  // sheet (a message box then).
  int (*pfnMessage)(HWND owner, void* sheet, int message);
  void* lpSheet;
  // The sheet's help file and context-help table (null: no help).
  LPCSTR lpHelpFile;
  const DWORD* lpHelpIds;

  // The text editor: the TrueType families offered, the display's font
  // list that gives each face its character set (may be null: the Western
  // set), the colour being chosen, the edit procedure replaced by the
  // number fields'.
  std::vector<std::string> fontFamilies;
  const FONTLIST* lpFontList = nullptr;
  COLORREF rgbWMColor;
  WNDPROC pfnOldEditProc;
  // The unit an editor shows its positions in (1 millimetres, 0 inches),
  // the settings' bMetric only after the editor's OK.
  SHORT bShownMetric;
  // The hand shown over the colour sample (the system's when null), and
  // the cursor it replaced.
  HCURSOR hHandCursor;
  HCURSOR hCursor;
};

// The state of a watermark dialog (window long 8).
WATERMARKSHEET* WatermarkSheetOf(HWND window);

// Runs the watermarks dialog modally over `owner`. OK (0) leaves the edited
// list in the state and the choice in the pages' working copy (sSetupSelection);
// the Setup page's apply stores them (ApplyWatermark). Any other end puts
// the list and the deleted records back as they were when it opened.
INT_PTR RunWatermarksDialog(HWND owner, WATERMARKSHEET* state);

// The maker's target for the state's printer.
WatermarkMakerTarget MakerTargetOf(const WATERMARKSHEET* state);
