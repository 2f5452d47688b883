// The printer's code tables: paper sources, media and paper sizes.
#pragma once

#include "win/types.h"

namespace ocm {

constexpr int kCustomPaperSize = 101;

int PaperSourceCode(DWORD source);
int MediaCode(const char* mediaName);
// Paper code for a sheet in thousandths of an inch (either orientation);
// kCustomPaperSize when no size is within 100 on both sides.
int PaperSizeCode(LONG width, LONG height);

}  // namespace ocm
