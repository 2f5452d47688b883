// The overlays dialog (template 1070) and its properties (1071) and folder
// (1073) dialogs: the overlay mode and files of the settings being edited,
// the overlay files of the folder that belong to the model, deleting them
// (at apply) and changing the folder.
//
// Modes (sOverlay): 0 none; 1 capture the next job into a new overlay; 2
// one overlay over the page, 4 under it; 5 two overlays over the page, 6
// under it.
#pragma once

#include "ui16/devmode.h"
#include "ui16/overlay_files.h"
#include "ui16/xpi.h"
#include "win/dialog.h"

#define IDD_OVERLAYS 1070
#define IDD_OVERLAY_PROPERTIES 1071
#define IDD_OVERLAY_FOLDER 1073

// The overlay part of the printer sheet's state: what the dialogs read of
// the sheet and its model, the settings they choose into (the pages' working
// copy; the Paper page's apply takes the choice into the record), and the
// lists they build. The folder's list lives while the overlays dialog is
// open; the overlays deleted in it are kept until the Paper page's apply
// deletes their files, or the sheet ends without it.
struct OverlaySession {
  HINSTANCE hResource = nullptr;     // the language module
  char tcPrinterName[MAX_PATH] = {};
  char tcPrinterFolder[MAX_PATH] = {};
  QLDEVMODE* lpWorking = nullptr;    // the settings the dialog chooses into
  const PRNINFO* lpPrnInfo = nullptr;
  HFILE hXPI = HFILE_ERROR;
  SHORT sLanguage = 0;
  SHORT bApplicationSettings = 0;
  SHORT bQuickRestore = 0;
  SHORT bBooklet = 0;                // booklet printing is chosen
  HICON hInfoIcon = nullptr;
  LPCSTR lpHelpFile = nullptr;       // the sheet's help file and context-help table
  const DWORD* lpHelpIds = nullptr;

  SHORT bChanged = 0;                // the dialog holds changes
  OVERLAYINFO* lpOverlayHead = nullptr;
  OVERLAYINFO* lpDeletedOverlayHead = nullptr;
  const OVERLAYINFO* lpPtr = nullptr;  // the overlay the properties dialog shows
};

// GetOverlayFlags bits.
#define OVERLAY_FLAG_ONE 0x1      // at least one overlay
#define OVERLAY_FLAG_TWO 0x2      // at least two, and booklet printing not chosen
#define OVERLAY_FLAG_CAPTURE 0x4  // always: capture is allowed

// Rebuilds the session's list from the overlay folder of the settings,
// leaving out the overlays deleted and not yet applied.
void ReadOverlayFolder(OverlaySession* s);
DWORD GetOverlayFlags(const OverlaySession* s);
// Deletes an overlay file of the folder and its picture: only names of the
// system's own pattern ("%08lX.<extension>" in the overlay folder, the
// picture "%08lX.BMP" in the printer folder). False when nothing was deleted.
bool DeleteOverlayFiles(const OverlaySession* s, const OVERLAYINFO* overlay);

extern "C" {
// The argument of all three is the session (the properties dialog shows
// its lpPtr). The overlays dialog ends with 0 (applied) or -1; the folder
// dialog with 0 (a folder stored) or -1; the properties dialog with -1.
INT_PTR CALLBACK GUIOVERLAYSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIOVERLAYPROPERTIESDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GUIOVERLAYDIRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}

// Runs the overlays dialog modally on the session's working record and
// frees the folder's list at its end. OK (0) leaves the choice in the
// working record and the deleted overlays collected; any other end puts
// both back as they were when it opened.
INT_PTR RunOverlaysDialog(HWND owner, OverlaySession* s);

// Deletes the files of the collected overlays (DeleteOverlayFiles) and
// frees their records; without `deleteFiles` only frees them.
void EndDeletedOverlays(OverlaySession* s, bool deleteFiles);

// The overlay choice of a settings record: the mode, both file names, the
// folder and the language-feature bit 0.
void CopyOverlayChoice(DDIGUIINFO* to, const DDIGUIINFO& from);
bool SameOverlayChoice(const DDIGUIINFO& a, const DDIGUIINFO& b);
