// The printer build's stored watermark record (888 bytes, packed): one entry
// of the printer's watermark list, printer-data value "Watermarks". A text
// watermark and an image watermark share bytes 70 to 329.
#pragma once

#include <cstdint>

#include "win/types.h"

#define WM_KIND_TEXT 1
#define WM_KIND_IMAGE 2
#define WM_RECORD_SIZE 888
#define WM_PATH_SIZE 260

#pragma pack(push, 1)
struct watermark {
  DWORD ulWMType;                 // 0: WM_KIND_TEXT or WM_KIND_IMAGE
  char tcWMString[66];            // 4: name in the lists, the text of a text watermark
  union {                         // 70
    struct {
      char tcWMFace[32];          // 70
      BYTE ucWMCharSet;           // 102
      BYTE bReserved1[3];         // 103
      SHORT bWMBold;              // 106
      SHORT bWMItalic;            // 108
      SHORT sWMPtSize;            // 110
      BYTE bReserved2[2];         // 112
      SHORT bOutline;             // 114
      DWORD ulWMColor;            // 116: 0x00BBGGRR
      SHORT bRTL;                 // 120
      BYTE bReserved3[208];       // 122
    };
    char tcImageName[WM_PATH_SIZE];  // 70: source picture of an image watermark
  };
  LONG lScaleX;                   // 330: percent
  LONG lScaleY;                   // 334
  SHORT sWMAngle;                 // 338: tenths of a degree
  SHORT sTransparency;            // 340: percent
  SHORT sPlacement;               // 342
  BYTE bReserved4[2];             // 344
  POINT ptlWMPosition;            // 346
  SHORT sWMResolution;            // 354: of the rendered files
  BYTE bReserved5[2];             // 356
  LONG lWidth;                    // 358
  LONG lHeight;                   // 362
  char tcMonoName[WM_PATH_SIZE];  // 366: rendered monochrome file (".WM")
  char tcColorName[WM_PATH_SIZE]; // 626: rendered colour file (".CWM")
  SHORT bChanged;                 // 886: 1 in a new record
};
#pragma pack(pop)

static_assert(sizeof(watermark) == WM_RECORD_SIZE);

// The new-record template every list carries behind its last entry.
watermark NewWatermarkRecord();

// A record's position (hundredths of a millimetre) in dots at `resolution`
// dots per inch, rounded; callers negate the vertical value, which the
// record counts upwards.
inline LONG WatermarkDots(LONG hundredths, DWORD resolution) {
  return LONG((int64_t(hundredths) * LONG(resolution) + 1270) / 2540);
}
