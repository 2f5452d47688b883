// Functions the printer build's module exports by name besides the GUI
// table (with GetXPIheader and GetXPIdata of ui16/xpi.h).
#pragma once

#include "win/types.h"

extern "C" {

// A string of the printer's model in `language` (ids above 0), or string
// -id of the language module `nls` (ids 0 and below; empty without a
// module), into `buffer` of `size` bytes, always terminated.
void GetXPIidStringEx(HFILE file, int language, HINSTANCE nls, int id, LPSTR buffer, int size);

// wvsprintf into `buffer` of `size` bytes: never writes more than `size`
// bytes, the terminator included. Answers the length written.
int FormatText(LPSTR buffer, int size, LPCSTR format, ...);

}  // extern "C"
