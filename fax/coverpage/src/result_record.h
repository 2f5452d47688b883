// COVERPAGERESULT: what the program tells a caller that names a file on
// its command line about the page it printed (728 bytes, little-endian).
#pragma once

#include <cstddef>

#include <cstdint>

#include "win/types.h"

#pragma pack(push, 1)
typedef struct tagCOVERPAGERESULT {
  char PrinterName[256];  // 0: the fax printer's device name
  char OutputPath[260];   // 256: where the page was printed (coverpage.WM)
  BYTE Unused1[160];      // 516
  int32_t PageWidth;        // 676: device pixels
  int32_t PageHeight;       // 680
  BYTE Unused2[24];       // 684
  int32_t Resolution;       // 708: vertical dots per inch
  int32_t TooLarge;         // 712: 1 when the page exceeds the driver's 16-bit coordinates
  BYTE Unused3[12];       // 716
} COVERPAGERESULT;
#pragma pack(pop)

static_assert(sizeof(COVERPAGERESULT) == 728);
static_assert(offsetof(COVERPAGERESULT, OutputPath) == 256 && offsetof(COVERPAGERESULT, PageWidth) == 676 &&
              offsetof(COVERPAGERESULT, PageHeight) == 680 && offsetof(COVERPAGERESULT, Resolution) == 708 &&
              offsetof(COVERPAGERESULT, TooLarge) == 712);

// The cover-page escape: the job becomes a recording of one page of this
// size (device pixels).
namespace cover {
constexpr int ESC_COVERPAGE_ID = 4999;
}
