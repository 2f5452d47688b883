// The scan dialogs shown while the source is enabled with its user
// interface: the preview window and the automatic or manual settings
// dialog docked to it.
#pragma once

#include "win/types.h"

// Creates the preview window and the settings dialog of the mode, owned by
// `owner`, and shows the settings dialog. False when either could not be
// made (nothing is left behind).
bool CreateScanDialogs(HWND owner, bool manual);

// Destroys whatever exists, hiding each window first when asked.
void DestroyScanDialogs(bool hideFirst);

bool ScanDialogsExist();

// Offers an event of the application's loop to the dialogs; true when one
// of them took it.
bool ScanDialogsTakeEvent(void* event);
