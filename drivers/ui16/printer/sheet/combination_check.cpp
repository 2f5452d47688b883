// The combination check of the commit.
#include "sheet.h"

BOOL InvalidCombo(HWND, PROMPT*) { return FALSE; }
