// The scan dialogs shown while the source is enabled with its user
// interface: the preview window and the automatic or manual settings
// dialog docked to it.
//
// Events reach them in one of two ways. An application that gives a
// window of its own thread as the parent runs a message loop, as Windows
// applications do, and hands each event to MSG_PROCESSEVENT; the dialogs
// are then modeless and MSG_ENABLEDS returns at once. Any other
// application (the Linux convention: no parent, callbacks, no event loop)
// gets the source's own loop inside MSG_ENABLEDS, on the application's
// thread, until Scan has announced the transfer or Close has asked for
// the source to be closed; a UI script (the process's dialog driver)
// plays its statements there. Without one the loop waits for the person
// when the dialogs are shown on a display, and headless it presses the
// default button (Scan). Everything stays on one thread, so the scan state
// needs no locks.
#pragma once

#include "win/types.h"

// Creates the preview window and the settings dialog of the mode, owned by
// `owner`, and shows them. False when either could not be made (nothing is
// left behind).
bool CreateScanDialogs(HWND owner, bool manual);

// Destroys whatever exists (the progress dialog first), hiding each window
// first when asked; timers, the tooltip and the mouse hook go with them.
void DestroyScanDialogs(bool hideFirst);

bool ScanDialogsExist();
bool IsScanDialog(HWND window);

// Whether the application runs a message loop of its own for the dialogs
// (its parent window belongs to the calling thread).
bool ApplicationPumpsEvents(HWND owner);

// The source's own loop (see above); returns when Scan or Close ended it,
// or the dialogs are gone.
void RunScanDialogs();
// Ends the loop after the current message (Scan, Close).
void EndScanDialogLoop();

// Offers an event of the application's loop to the dialogs; true when one
// of them took it.
bool ScanDialogsTakeEvent(void* event);

// While a transfer scans the dialogs are hidden; they show again after.
void HideScanWindows();
void ShowScanWindows();
