// GUIGETVALUE group 1 of the printer build: the halftone thresholds of the
// record's resolution, read from the model's data area.
#pragma once

#include "ui16/devmode.h"
#include "win/types.h"

#define PRINTER_HALFTONE_BUFFER_SIZE 32768
#define PRINTER_HALFTONE_DIM_MAX 32  // 32 x 32 x 32 bytes fill the buffer

// When `ulHalftone` is 2: the DLL's halftone buffer (overwritten by the next
// such call) holding the thresholds of the resolution row at `sResolution`
// (the model's default row when the index is not a row), 0 when the model
// or its data cannot be read. Otherwise `ulHalftone`.
LONG_PTR PrinterHalftone(LPCSTR device, const DDIGUIINFO& priv);
