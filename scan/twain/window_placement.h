// Placing the source's windows on the screen without changing their size.
#pragma once

#include "win/types.h"

// The screen size, read once from the display ("DISPLAY" HORZRES and
// VERTRES).
SIZE ScreenSize();

// Where CenterDialog mode `mode` puts a window of `size` (1 centred, 2 at
// the left edge, 3 the preview window of a docked pair centred with the
// settings dialog of width `settingsWidth` left of it, 4 where mode 3
// last put it, 5 off the screen's left edge); false for any other mode.
// `remembered` keeps mode 3's place for mode 4.
bool CenteredPlace(int mode, SIZE screen, SIZE size, int settingsWidth, POINT& remembered, POINT& place);

// Moves `window` as CenteredPlace says.
void CenterDialog(HWND window, int mode);

// The recorded width of the settings dialog (for modes 3 and 5).
int& SettingsDialogWidth();
