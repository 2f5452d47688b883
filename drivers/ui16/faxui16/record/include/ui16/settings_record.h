// The settings record QLDEVMODE of the fax build (the layout the settings
// core is compiled against for faxui16): the 148-byte 16-bit DEVMODE
// followed by the driver's 2321-byte private part DDIGUIINFO, which holds the
// 848-byte GUI block gui_info and the 860-byte maker area behind it.
//
// The record is stored as the printer's "Default DevMode" and handed between
// separately built modules, so its layout is a stored format: packed,
// little-endian, every offset fixed (several 32-bit fields sit at odd
// offsets). Rows that share bytes are unions; only one view is used at a time.
#pragma once

#include <cstddef>

#include "ui16/device_info.h"
#include "ui16/devmode_public.h"
#include "win/types.h"

#pragma pack(push, 1)

// --- private part: version and size ------------------------------------

#define QL_DRIVERVERSION 0x0936
#define QL_DRIVEREXTRA 2321

// --- GUI block gui_info (848 bytes) ----------------------------------------

#define QL_OEM_VERSION 1
#define QL_OEM_OFFSET 848  // the maker area begins this far behind gui_info
#define QL_OEM_SIZE 860

typedef struct tagOEM_DATA {
  DWORD ulOEMVersion;
  DWORD ulOEMOffset;
  DWORD ulOEMSize;
} OEM_DATA;

// Object-kind bits in the top of sColorCmdLength; none means "general".
#define COLORCMD_TEXT 0x8000
#define COLORCMD_IMAGE 0x4000
#define COLORCMD_GRAPHICS 0x2000

typedef struct tagCOLORCMD {
  SHORT sColorCmdOffset;  // offset in the model's colour command table
  SHORT sColorCmdLength;  // length, with the object-kind bits on top
} COLORCMD;

// Run-time links of a record in use. The slots hold numbers of the platform
// handle table (0 = none), never addresses; they mean nothing once the record
// is stored, and every store, load and merge clears them.
typedef struct tagSTATE {
  DWORD lpPrint;   // job state record while a job runs
  DWORD lpPrompt;  // property-sheet state while a sheet runs
} STATE;

#define QL_COLORCMD_COUNT 16
#define QL_PJLVALUE_COUNT 32
#define QL_INSERTPAGE_COUNT 9
#define QL_EXCEPTIONDATA_SIZE 98

// Offsets every default build puts into the private part (inside gui_info).
#define QL_OVERLAYDIR_OFFSET 204
#define QL_GENCOLORCMD_OFFSET 372
#define QL_EXCEPTIONINFO_OFFSET 572

typedef struct tagGUI_INFO {
  OEM_DATA OEMData;            // 0
  char tcModelName[32];        // 12
  char tcXPIName[160];         // 44: full path of the model description file
  char tcDir[160];             // 204: folder of driver files (overlays)
  DWORD dwColorFormat;         // 364
  SHORT sProfile;              // 368: 2 = use the stored profile name
  SHORT sScreen;               // 370: 1 = use the stored screen name
  COLORCMD ColorCommand[QL_COLORCMD_COUNT];    // 372
  SHORT sPJLValueIndex[QL_PJLVALUE_COUNT];     // 436
  SHORT sOutputPJLsid;         // 500
  SHORT bMetric;               // 502
  SHORT bHTUser;               // 504
  DEVICE_INFO DeviceInfo;      // 506
  SHORT sColorCorrection;      // 522
  SHORT sResolution;           // 524: index of the selected resolution row
  SHORT sScreening;            // 526
  DWORD dwOCMFlags;            // 528
  SHORT sOCMData1;             // 532
  SHORT sOCMData2;             // 534
  SHORT sOCMData3;             // 536
  SHORT sOCMData4;             // 538
  SHORT sTextOption[4];        // 540
  SHORT sGraphicsOption[4];    // 548
  SHORT sImageOption[4];       // 556
  SHORT sGeneralOption[4];     // 564
  union {                      // 572
    SHORT sInsertPages[QL_INSERTPAGE_COUNT];     // page languages other than 3
    BYTE ExceptionData[QL_EXCEPTIONDATA_SIZE];  // page language 3
  };
  BYTE bFuture[156];           // 670
  STATE State;                 // 826
  SHORT sCheckTemp;            // 834
  DWORD ulSource;              // 836: installed sources at default time
  DWORD FaxCoverPageInfo;      // 840: handle slot of a FAXCOVERPAGEINFO block
  DWORD SenderUserInfo;        // 844: handle slot of a USERINFO block
} GUI_INFO, *LPGUI_INFO;

// --- private part DDIGUIINFO (2321 bytes) ----------------------------------

#define QL_PRIVATE_VERSION 0xCACA0001UL
#define QL_WMTYPE_TEXT 0x01
#define QL_WMTYPE_FILE 0x20
#define QL_WMTYPE_VALUE 0x40

typedef struct tagDDIGUIINFO {
  DWORD ulVersion;             // 0 (148)
  DWORD ulNumResFonts;         // 4
  DWORD ulResFontOffset;       // 8
  char wcDefaultFont[32];      // 12
  char wcDefaultPropFont[32];  // 44
  DWORD ulDefaultFontSize;     // 76
  DWORD ulHalftone;            // 80
  DWORD ulHalftoneOffset;      // 84
  DWORD ulHalftoneDim;         // 88
  DWORD ulMemory;              // 92
  DWORD ulResolution;          // 96
  SHORT sRotate180;            // 100
  SHORT sCollate;              // 102
  SHORT sScale;                // 104
  union {                      // 106
    SHORT sScaleTarget;
    SHORT sScaleZoom;
  };
  SHORT sTargetLength;         // 108
  SHORT sTargetWidth;          // 110
  SHORT sBookletPrint;         // 112
  SHORT sPageBorders;          // 114
  LONG lPagesPerSheet;         // 116
  LONG lBindLong;              // 120
  LONG lBindShort;             // 124
  DWORD ulWMType;              // 128
  POINT ptlWMPosition;         // 132
  SHORT sWMOnePage;            // 140
  union {                      // 142
    SHORT sWMCharSet;
    SHORT sWMResolution;
  };
  union {                      // 144 (292 in the whole record)
    struct {
      char wcWMString[64];     // 144
      char wcWMFace[32];       // 208: the last 32 bytes of wcWMFileName
    };
    char wcWMFileName[96];
    char wcWMValueName[96];
    char wcOverlayName[96];
  };
  union {                      // 240
    DWORD ulWMPtSize;
    DWORD ulWMWidth;
  };
  union {                      // 244
    DWORD ulWMAngle;
    DWORD ulWMLength;
  };
  DWORD ulWMColor;             // 248
  SHORT sWMBold;               // 252
  SHORT sWMItalic;             // 254
  DWORD ulWMOffset;            // 256
  SIZE szlWMSize;              // 260
  SHORT sFrontCover;           // 268
  SHORT sFrontBin;             // 270
  SHORT sFrontPaperSize;       // 272
  SHORT sFrontLength;          // 274
  SHORT sFrontWidth;           // 276
  SHORT sFrontPPS;             // 278
  SHORT sFrontDuplex;          // 280
  SHORT sBackCover;            // 282
  SHORT sBackBin;              // 284
  SHORT sBackPaperSize;        // 286
  SHORT sBackLength;           // 288
  SHORT sBackWidth;            // 290
  SHORT sSeparators;           // 292
  SHORT sSeparatorBin;         // 294
  SHORT sSeparatorPaper;       // 296
  SHORT sSeparatorLength;      // 298
  SHORT sSeparatorWidth;       // 300
  union {                      // 302: 1 = edge to edge (printing offset 0, 0);
    SHORT sEdgeToEdge;         //      2 = user margins (selector 0x20)
    SHORT sMargins;
  };
  char cCollatePJL[12];        // 304
  char cJobComment[1];         // 316
  char cStartJobPJL[1];        // 317
  char cEndJobPJL[1];          // 318
  DWORD ulColorMode;           // 319 (467: odd)
  union {                      // 323
    char cMediaType[16];
    SHORT sMediaTypeIndex;
  };
  union {                      // 339
    char cFrontMedia[16];
    SHORT sFrontMediaIndex;
  };
  union {                      // 355
    char cBackMedia[16];
    SHORT sBackMediaIndex;
  };
  union {                      // 371
    char cSeparatorMedia[16];
    SHORT sSeparatorMediaIndex;
  };
  SHORT sLanguageLevel;        // 387
  SHORT sMarginLeft;           // 389
  SHORT sMarginTop;            // 391
  SHORT sMarginRight;          // 393
  SHORT sMarginBottom;         // 395
  SHORT sOverlayDirOffset;     // 397
  SHORT sNoPJL;                // 399
  SHORT sBlackText;            // 401
  SHORT sNumColors;            // 403
  SHORT sBackDuplex;           // 405
  SHORT sPageOrder;            // 407
  SHORT sReverseOrder;         // 409
  SHORT sBitmapFonts;          // 411
  SHORT sContrast;             // 413
  SHORT sBrightness;           // 415
  SHORT sHalftoneFrequency;    // 417
  SHORT sHalftoneAngle;        // 419
  SHORT sMaxPSPageFeature;     // 421
  DWORD ulLanguageFeatures;    // 423
  SHORT sOverlay;              // 427
  char wcOverlayFile[13];      // 429
  SHORT sTextHdrOffset;        // 442
  SHORT sTextHdrLength;        // 444
  SHORT sImageHdrOffset;       // 446
  SHORT sImageHdrLength;       // 448
  SHORT sGraphicsHdrOffset;    // 450
  SHORT sGraphicsHdrLength;    // 452
  SHORT sTextOffset;           // 454
  SHORT sTextLength;           // 456
  SHORT sImageOffset;          // 458
  SHORT sImageLength;          // 460
  SHORT sGraphicsOffset;       // 462
  SHORT sGraphicsLength;       // 464
  SHORT sDoNotReportFonts;     // 466
  SHORT sPageBorderWidth;      // 468
  SHORT sInsertPages;          // 470
  union {                      // 472
    SHORT sInsertPageOffset;
    SHORT sExceptionInfoOffset;
  };
  SHORT sInsertPageBin;        // 474
  union {                      // 476
    char cInsertPageMedia[16];
    SHORT sInsertPageMediaIndex;
  };
  WORD usCenterMargin;         // 492
  WORD usOuterMargin;          // 494
  SHORT sInsertPaper;          // 496
  SHORT sInsertLength;         // 498
  SHORT sInsertWidth;          // 500
  char wcOverlayFile2[13];     // 502
  SHORT sGenColorCmdOffset;    // 515
  SHORT sGenColorCmdCount;     // 517
  SHORT sPosterGrowth;         // 519
  DWORD ulReserved0;           // 521
  BYTE bFuture[72];            // 525
  BYTE bGUIReserved[16];       // 597
  union {                      // 613: gui_info, then the maker area
    BYTE bGUIPrivate[1708];
    struct {
      GUI_INFO gui_info;
      BYTE bOEMArea[QL_OEM_SIZE];  // left zero by this build
    };
  };
} DDIGUIINFO, *LPDDIGUIINFO;

typedef struct tagQLDEVMODE {
  DEVMODE dm;
  DDIGUIINFO gui;
} QLDEVMODE, *LPQLDEVMODE;

#pragma pack(pop)

#define QLDEVMODE_SIZE 2469
#define QL_PUBLIC_SIZE 148
#define QL_GUIINFO_POS 761     // gui_info inside the whole record
#define QL_OEMAREA_POS 1609    // maker area inside the whole record

static_assert(sizeof(DEVMODE) == QL_PUBLIC_SIZE);
static_assert(sizeof(OEM_DATA) == 12 && sizeof(COLORCMD) == 4 && sizeof(STATE) == 8);
static_assert(sizeof(GUI_INFO) == 848);
static_assert(sizeof(DDIGUIINFO) == QL_DRIVEREXTRA);
static_assert(sizeof(QLDEVMODE) == QLDEVMODE_SIZE);
