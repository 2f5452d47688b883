// The language resource module: every dialog template, string and picture
// of the user-interface DLL lives in a resource-only module beside the core
// driver file, and the help file beside it.
#pragma once

#include "win/types.h"

// Loads the language module of printer `device`: the core driver file's
// path without its extension, followed by "ML.DLL" ("FAX.DRV" gives
// "FAXML.DLL"); a bare "ML.DLL" along the module search path when no core
// file is found. Answers the module (the caller frees it) or null.
//
// With a help-file buffer the help file's path ("...ML.HLP") goes into it
// (cbHelpFile bytes); with a separator buffer the user's decimal separator
// ([intl] "sDecimal", default ".", at most 3 characters) goes into it.
HINSTANCE LoadNLS(LPCSTR device, LPSTR helpFile = nullptr, int cbHelpFile = 0, LPSTR decimal = nullptr,
                  int cbDecimal = 0);
