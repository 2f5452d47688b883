// The watermark description record that the watermark preview reads
// (675 bytes, packed). Fields named as in the settings record carry the same
// values there.
#pragma once

#include "win/types.h"

#pragma pack(push, 1)
typedef struct tagWATERMARK {
  DWORD ulWMType;            // 0
  char tcWMString[64];       // 4
  char tcWMFace[32];         // 68
  BYTE ucWMCharSet;          // 100
  SHORT bWMBold;             // 101
  SHORT bWMItalic;           // 103
  SHORT sWMPtSize;           // 105
  SHORT bOutline;            // 107
  SHORT sWMAngle;            // 109: tenths of a degree
  DWORD ulWMColor;           // 111
  POINT ptlWMPosition;       // 115
  SHORT bMetric;             // 123
  SHORT bRTL;                // 125
  SHORT sWMResolution;       // 127
  LONG lWidth;               // 129
  LONG lHeight;              // 133
  char tcMonoName[260];      // 137
  char tcColorName[260];     // 397
  SHORT bChanged;            // 657
  char tcComputerName[16];   // 659
} WATERMARK, *LPWATERMARK;
#pragma pack(pop)

static_assert(sizeof(WATERMARK) == 675);
