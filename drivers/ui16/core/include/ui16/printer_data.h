// Per-printer data of the user-interface DLL: the stored default settings
// record, beside the record-independent values of ui16/printer_values.h.
#pragma once

#include "ui16/devmode.h"
#include "ui16/printer_values.h"
#include "win/types.h"

// The printer's stored default settings into `out`: answers 1 when a whole,
// valid record was stored (its run-time slots cleared), else 0 with `out`
// untouched.
int GetDevMode(LPCSTR device, QLDEVMODE* out);
