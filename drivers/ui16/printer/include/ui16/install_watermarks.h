// The install-time watermarks of the printer build.
#pragma once

#include "win/types.h"

// Reads [Watermarks] of the printer's driver INI and stores it as the
// printer's list, when the printer has no watermarks yet. Records the
// watermark maker renders for the page language `pdl` are marked (their
// text as the monochrome file name, resolution, width and height 1).
// Answers the number stored.
int InstallIniWatermarks(LPCSTR printer, int pdl);
