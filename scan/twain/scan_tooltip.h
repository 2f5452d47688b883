// The tooltip over the manual dialog's adjustment buttons: shown after the
// cursor rests 600 ms on a button, removed when it leaves, when another
// window is active or when a mouse button is pressed.
//
// The button presses are seen by a mouse hook of the dialogs' own thread
// (MouseFilter), installed while the dialogs are up: no hook ever reaches
// other threads or processes.
#pragma once

#include "win/user.h"

struct TooltipState {
  HWND window = nullptr;  // the tip shown, or null
  int index = -1;         // its entry of the button table
  bool hovering = false;
  DWORD hoverStart = 0;
  bool buttonDown = false;  // kept by the mouse hook
  HFONT font = nullptr;
};
TooltipState& Tooltip();

// Every 100 ms on the visible settings dialog.
void TrackTooltip(HWND dialog);
// The same at time `now` with the cursor at `cursor` (screen), and
// `active` telling whether one of the scan dialogs is the active window.
void TrackTooltipAt(HWND dialog, DWORD now, POINT cursor, bool active);

// A yellow label with a black border 8 pixels right of and 18 below
// `point` (dialog client), left of it when it would pass the dialog's
// right border.
HWND ShowTooltip(HWND dialog, POINT point, const char* text);
void HideTooltip(HWND tooltip);
// Hides the tooltip when there is one.
void RemoveTooltip();

// The WH_MOUSE hook of the dialogs' thread.
LRESULT CALLBACK MouseFilter(int code, WPARAM wParam, LPARAM lParam);
// Installs and removes it for the calling thread.
void InstallMouseFilter();
void RemoveMouseFilter();

// The version code of the system (1400, 1410, 1490 for Windows 9x 4.0,
// 4.10, 4.90; 2400, 2500, 2501, 2502 for NT; 0 when unknown).
int WindowsVersionCode();
// The tooltip font's character set and face for a code page.
BYTE TooltipCharset(UINT codePage);
const char* TooltipFace(UINT codePage, int versionCode);
