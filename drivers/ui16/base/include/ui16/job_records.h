// Records the printer driver hands to the job functions: the job start
// (JOBINFO with its overlay, watermark and colour parts, MAKEOVL), every
// page start (PGINFO) and the job end (ENDINFO).
//
// The driver and this DLL are built apart and the driver reads fields at
// fixed offsets (the watermark count at JOBINFO 32, the layout code at
// PGINFO 58, ...), so the records keep their byte layout: packed,
// little-endian. A far-pointer field is a 32-bit slot of the platform
// handle table (win/handles.h), registered by the driver for its buffer;
// 0 is none. Buffer sizes travel in dwDataSize: on entry the room the driver
// gave, on return the length placed there or the room needed (answer 2).
#pragma once

#include <cstddef>

#include "win/types.h"

// Answers of the job functions.
#define JOB_FAILED 0        // GUISTARTJOB: failure (STARTDOC fails with SP_ERROR)
#define JOB_STARTED 1       // GUISTARTJOB: the job header is in the buffer
#define JOB_GROW_BUFFER 2   // buffer too small: dwDataSize holds the size needed
#define JOB_NO_RECIPIENT (-1)  // GUISTARTJOB: fax job without destination (SP_USERABORT)
#define JOB_DONE 0          // GUISTARTPAGE and GUIENDJOB: done, the data are placed
#define JOB_NO_STATE (-1)   // GUISTARTPAGE and GUIENDJOB without a started job

#define JOB_MEDIA_NAME_SIZE 32

// Bits of a WMINFO type's low byte that the driver reads: the watermark is
// a recorded file named by cWMString, and such a file goes over the page's
// content (without the bit it goes under it). 0x10 of a settings type is
// the outline of a printer-drawn text, which names no file, so the bit is
// free for files.
#define WMINFO_TYPE_FILE 0x20
#define WMINFO_TYPE_OVER_PAGE 0x10

#pragma pack(push, 1)

// Overlay request of a job (the driver reserves 528 bytes for it).
typedef struct tagINCOVL {
  SHORT sId;                 // 0: 1 = an overlay is requested
  SHORT bUnderlay;           // 2: 1 = under the page instead of over it
  WORD usCoverOverlay;       // 4
  DWORD dwReserved;          // 6
  char cFileName[256];       // 10
  SHORT sId2;                // 266: 2 = a second overlay for odd sheets
  char cFileName2[256];      // 268
} INCOVL, *LPINCOVL;

// One watermark of the job; the driver passes an array of them.
typedef struct tagWMINFO {
  SHORT sWMType;             // 0: WMINFO_TYPE_FILE, WMINFO_TYPE_OVER_PAGE
  SHORT bWMOnePage;          // 2
  POINTS ptWMPosition;       // 4
  DWORD lpBitInfo;           // 8: slot of a BITMAPINFO (not filled here)
  DWORD lpBits;              // 12
  SHORT szImage[2];          // 16
  char cWMString[65];        // 20: the text, or the path of the watermark file
  BYTE sWMCharSet;           // 85
  char cWMFace[64];          // 86
  SHORT bWMBold;             // 150
  SHORT bWMItalic;           // 152
  SHORT sWMSize;             // 154
  SHORT sWMAngle;            // 156
  DWORD ulWMColor;           // 158
  WORD usWMWidth;            // 162
  WORD usWMHeight;           // 164
  WORD usWMResolution;       // 166
  BYTE cReserved[26];        // 168: the position code is the first byte
} WMINFO, *LPWMINFO;

typedef struct tagCOLORCMDREF {
  SHORT sColorCmdOffset;
  SHORT sColorCmdLength;
} COLORCMDREF;

// Colour commands of a job. On entry sColorLength is the room of the
// buffer behind lpColorCommands; the model's colour command table is copied
// there only when it fits, and sColorLength then holds its length (else 0).
// A class name rather than a typedef: the printer driver's DDI entry
// COLORINFO shares the name, and a function may hide a class name (the
// driver then writes `struct COLORINFO`) where it could not hide a typedef.
struct COLORINFO {
  DWORD lpColorCommands;     // 0: slot of the driver's buffer
  SHORT sColorLength;        // 4
  SHORT sTextHdrOffset;      // 6
  SHORT sTextHdrLength;
  SHORT sImageHdrOffset;
  SHORT sImageHdrLength;
  SHORT sGraphicsHdrOffset;
  SHORT sGraphicsHdrLength;
  SHORT sTextOffset;
  SHORT sTextLength;
  SHORT sImageOffset;
  SHORT sImageLength;
  SHORT sGraphicsOffset;
  SHORT sGraphicsLength;     // 28
  SHORT sGenColorCmdCnt;     // 30
  COLORCMDREF ccGenColorCmds[64];  // 32
};
typedef struct COLORINFO* LPCOLORINFO;

typedef struct tagJOBINFO {
  SHORT sSize;               // 0
  DWORD lpIO;                // 2: slot of an INCOVL
  DWORD lpWM;                // 6: slot of the WMINFO array (entry 0 is filled)
  DWORD lpFeatures;          // 10
  DWORD lpColorInfo;         // 14: slot of a COLORINFO, or 0
  DWORD dwDataSize;          // 18: in: room of the output buffer; out: length or size needed
  SHORT bWMPattern;          // 22
  BYTE ucWMPattern[8];       // 24
  BYTE cReserved[10];        // 32: the driver keeps its WMINFO count in the first word
} JOBINFO, *LPJOBINFO;

// The overlay-capture request. The driver's block has the same first 514
// bytes (flag, output name, device name); only bMakeOverlay is read here.
typedef struct tagMAKEOVL {
  SHORT bMakeOverlay;        // 0: this job captures an overlay
  char cFileName[256];       // 2
  char cUserName[256];       // 258
  SHORT bPSNoOverlay;        // 514
} MAKEOVL, *LPMAKEOVL;

typedef struct tagENDINFO {
  SHORT sSize;               // 0
  SHORT bBackCover;          // 2
  SHORT sBin;                // 4
  SHORT sPaper;              // 6
  BYTE cReservedMT[16];      // 8
  LONG lPageCount;           // 24
  char cPageSizeName[16];    // 28
  DWORD dwDataSize;          // 44
  char cMediaType[JOB_MEDIA_NAME_SIZE];  // 48
  BYTE cReserved[12];        // 80
} ENDINFO, *LPENDINFO;

// What the driver learns of one page. Before the call sBin and sPaper hold
// the page's own bin and paper and sPPS 1.
typedef struct tagPGINFO {
  SHORT sSize;               // 0
  SHORT sBin;                // 2
  SHORT sPaper;              // 4: negative = scaled width (layout code 2)
  SHORT sPPS;                // 6: pages per sheet; 0 = a blank side
  SHORT bPageBox;            // 8
  SHORT bRepeat;             // 10: the same page follows on the separator sheet
  BYTE cReservedMT[16];      // 12
  SHORT sPageOrder;          // 28
  SHORT sPSNewSheet;         // 30
  DWORD lpPageFeatures;      // 32: slot of the driver's sheet-data buffer
  char cPageSizeName[16];    // 36
  DWORD dwDataSize;          // 52
  SHORT sPosterGrowth;       // 56
  SHORT sTarget;             // 58: layout code (scaling kind)
  char cMediaType[JOB_MEDIA_NAME_SIZE];  // 60
  DWORD dwExceptions;        // 92: bit 0 = a watermark exception page
  BYTE cReserved[8];         // 96: the driver's watermark reference list and count
} PGINFO, *LPPGINFO;

#pragma pack(pop)

static_assert(sizeof(INCOVL) == 524 && offsetof(INCOVL, cFileName) == 10);
static_assert(offsetof(INCOVL, sId2) == 266 && offsetof(INCOVL, cFileName2) == 268);
static_assert(sizeof(WMINFO) == 194 && offsetof(WMINFO, cWMString) == 20);
static_assert(offsetof(WMINFO, sWMCharSet) == 85 && offsetof(WMINFO, cWMFace) == 86);
static_assert(offsetof(WMINFO, ulWMColor) == 158 && offsetof(WMINFO, cReserved) == 168);
static_assert(sizeof(struct COLORINFO) == 288 && offsetof(struct COLORINFO, sGenColorCmdCnt) == 30);
static_assert(sizeof(JOBINFO) == 42 && offsetof(JOBINFO, dwDataSize) == 18);
static_assert(offsetof(JOBINFO, cReserved) == 32);
static_assert(sizeof(MAKEOVL) == 516 && offsetof(MAKEOVL, cUserName) == 258);
static_assert(sizeof(ENDINFO) == 92 && offsetof(ENDINFO, dwDataSize) == 44);
static_assert(offsetof(ENDINFO, cMediaType) == 48);
static_assert(sizeof(PGINFO) == 104 && offsetof(PGINFO, lpPageFeatures) == 32);
static_assert(offsetof(PGINFO, dwDataSize) == 52 && offsetof(PGINFO, sTarget) == 58);
static_assert(offsetof(PGINFO, cMediaType) == 60 && offsetof(PGINFO, dwExceptions) == 92);
