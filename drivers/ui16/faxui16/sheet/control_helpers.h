// The fax pages' control helpers: the shared ones (ui16/sheet_controls.h)
// and the clamped procedure of the fax pages' integer fields.
#pragma once

#include "sheet_state.h"
#include "ui16/sheet_controls.h"

// The procedure of subclassed integer fields 1010 and 1012 to 1015: End,
// Home, Up and Down set, reset and step the value within the field's range;
// other messages go to prompt->pfnOldEditProc.
LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
