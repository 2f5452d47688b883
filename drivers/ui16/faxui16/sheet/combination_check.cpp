// The combination check a commit runs. The check against the model's
// invalid combinations, with its error dialog, is not built yet: every
// combination passes, and the commit goes on.
#include "sheet.h"

BOOL InvalidCombo(HWND, PROMPT*) { return FALSE; }
