// [Quillon] of a printer's settings file: the names of the colour profile
// ("Profile") and the halftone screen ("Screen") last chosen, as text.
#pragma once

#include "win/types.h"

#define INI_QUILLON "Quillon"

// Read into `buffer` (`size` bytes, terminated; empty when the key, the
// file or the printer's settings-file path is missing).
void GetProfile(LPCSTR printer, LPSTR buffer, int size);
void GetScreen(LPCSTR printer, LPSTR buffer, int size);

// Written into the settings file; nothing is written when the printer has
// no settings-file path. A name holding a line break is refused (it would
// add keys of its own to the file). Answers whether the name was written.
BOOL SetProfile(LPCSTR printer, LPCSTR text);
BOOL SetScreen(LPCSTR printer, LPCSTR text);
