// The overlay-creation dialog (template 1072) that the job start runs when
// a job is captured as a new overlay: the user names the overlay; the new
// file's path is shown.
#pragma once

#include "ui16/overlay_files.h"
#include "win/dialog.h"

#define IDD_OVERLAY_CREATE 1072

// The dialog's argument.
struct OVERLAYCREATE {
  HINSTANCE hResource;                              // the language module
  char tcHelpFile[MAX_PATH];
  char tcDescription[OVERLAY_DESCRIPTION_SIZE];     // out: the description
  char tcFilename[MAX_PATH];                        // the new file's path
  SHORT bPosition;                                  // place the dialog 60 pixels below its owner's top
};

extern "C" {
// Ends with 0 (the description stored, 1 to 47 characters) or -1 (cancelled).
INT_PTR CALLBACK GUIOVERLAYCREATEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}
