// The settings record QLDEVMODE of the printer build (the layout drvui16
// works on): the 148-byte 16-bit DEVMODE, the driver's 543-byte device part
// of DDIGUIINFO and the 1708-byte GUI block behind it, which holds the
// 1248-byte gui_info and the 460-byte maker area.
//
// The record is stored as the printer's "Default DevMode" and in the easy
// sets, and handed between separately built modules, so its layout is a
// stored format: packed, little-endian, every offset fixed (many 16- and
// 32-bit fields sit at odd offsets). Rows that share bytes are unions; only
// one view is used at a time.
#pragma once

#include <cstddef>

#include "ui16/device_info.h"
#include "ui16/devmode_public.h"
#include "win/types.h"

#pragma pack(push, 1)

// --- private part: version and size ------------------------------------

#define QL_DRIVERVERSION 0x0A24
#define QL_DRIVEREXTRA 2251

// --- GUI block gui_info (1248 bytes, then the maker area) --------------------

#define QL_OEM_VERSION 1
#define QL_OEM_OFFSET 1248  // the maker area begins this far behind gui_info
#define QL_OEM_SIZE 460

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
#define QL_OPTIONVALUE_COUNT 32  // selected value per model option
#define QL_USERVALUE_COUNT 8     // user-typed option values
#define QL_USERVALUE_SIZE 12
#define QL_INSERTPAGE_COUNT 9    // entries the insert-page list has room for in use
#define QL_EXCEPTIONDATA_SIZE 434
#define QL_OPTIONSTEXT_SIZE 128

// Offsets every default record puts into the private part (inside gui_info).
#define QL_OVERLAYDIR_OFFSET 172
#define QL_GENCOLORCMD_OFFSET 340
#define QL_EXCEPTIONINFO_OFFSET 620
#define QL_STATE_OFFSET 1240

typedef struct tagGUI_INFO {
  OEM_DATA OEMData;            // 0 (691 in the whole record)
  char tcXPIName[160];         // 12: full path of the model description file
  char tcOverlayDir[160];      // 172: overlay folder
  DWORD dwColorFormat;         // 332
  SHORT sProfile;              // 336
  SHORT sScreen;               // 338
  COLORCMD ColorCommand[QL_COLORCMD_COUNT];  // 340
  union {                      // 404: output-module options (page language 3), PJL options otherwise
    SHORT sOCMValueIndex[QL_OPTIONVALUE_COUNT];
    SHORT sPJLValueIndex[QL_OPTIONVALUE_COUNT];
  };
  union {                      // 468
    char cOCMUserValue[QL_USERVALUE_COUNT][QL_USERVALUE_SIZE];
    char cPJLUserValue[QL_USERVALUE_COUNT][QL_USERVALUE_SIZE];
  };
  union {                      // 564
    SHORT sOutputOCMsid;
    SHORT sOutputPJLsid;
  };
  SHORT bMetric;               // 566
  SHORT bHTUser;               // 568
  SHORT sColorCorrection;      // 570
  SHORT sResolution;           // 572: index of the chosen resolution row
  SHORT sScreening;            // 574
  DWORD dwOCMFlags;            // 576
  SHORT sOCMData1;             // 580
  SHORT sOCMData2;             // 582
  SHORT sOCMData3;             // 584
  SHORT sOCMData4;             // 586
  SHORT sTextOption[4];        // 588
  SHORT sGraphicsOption[4];    // 596
  SHORT sImageOption[4];       // 604
  SHORT sGeneralOption[4];     // 612
  union {                      // 620
    SHORT sInsertPages[QL_INSERTPAGE_COUNT];     // page languages 0 to 2
    BYTE ExceptionData[QL_EXCEPTIONDATA_SIZE];  // page languages 3 and 4
  };
  SHORT sWMTransparency;       // 1054
  SIZE szlWMScale;             // 1056
  BYTE bOutputQuality;         // 1064
  BYTE bSeparatorSheet;        // 1065
  BYTE bFuture[22];            // 1066
  SHORT bColorPageCheck;       // 1088: check box 5204 of the Colour page
  SHORT sSetupSelection;       // 1090: list 5402 of the Setup page
  SHORT sEasySetIndex;         // 1092: easy-set slot last chosen, -1 the factory default
  SHORT sEasySetState;         // 1094: 0 nothing chosen, 1 a new name typed, 2 a stored set chosen
  char tcOptionsText[QL_OPTIONSTEXT_SIZE];  // 1096: edit box 5773 of the Options page
  DEVICE_INFO DeviceInfo;      // 1224: installed options when the sheet opened
  STATE State;                 // 1240
} GUI_INFO, *LPGUI_INFO;

// --- private part DDIGUIINFO (2251 bytes) ----------------------------------

#define QL_PRIVATE_VERSION 0xCACA0001UL
// Bit 0 of ulWMType: a text watermark; clear: a picture or a rendered file.
#define QL_WMTYPE_TEXT 0x01
// ulWMType of a watermark whose files the watermark maker rendered is 36
// (0x24): of the values the sheet writes (0, 5, 0x15, 6, 36) only it has
// bit 0x20. Bit 0x40 is taken to mean the same, so a record that carries it
// still has its rendered files' values emptied.
#define QL_WMTYPE_RENDERED_FILE 0x24
#define QL_WMTYPE_RENDERED_BITS (0x20 | 0x40)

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
  union {                      // 142: text watermark / image watermark
    SHORT sWMCharSet;
    SHORT sWMResolution;
  };
  union {                      // 144 (292 in the whole record)
    struct {
      char wcWMString[64];     // 144
      char wcWMFace[32];       // 208: the last 32 bytes of wcWMOverlayName
    };
    char wcWMOverlayName[96];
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
  union {                      // 252
    SHORT sWMBold;
    WORD usWMPlacement;
  };
  SHORT sWMItalic;             // 254
  DWORD ulWMOffset;            // 256: not used by this build, zero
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
  SHORT sMargins;              // 302
  char cCollatePJL[12];        // 304
  char cJobComment[1];         // 316
  char cStartJobPJL[1];        // 317
  char cEndJobPJL[1];          // 318
  DWORD ulColorMode;           // 319 (467: odd)
  SHORT sMediaTypeIndex;       // 323
  SHORT sFrontMediaIndex;      // 325
  SHORT sBackMediaIndex;       // 327
  SHORT sSeparatorMediaIndex;  // 329
  SHORT sLanguageLevel;        // 331
  SHORT sMarginLeft;           // 333
  SHORT sMarginTop;            // 335
  SHORT sMarginRight;          // 337
  SHORT sMarginBottom;         // 339
  SHORT sOverlayDirOffset;     // 341
  SHORT sNoPJL;                // 343
  SHORT sBlackText;            // 345
  SHORT sNumColors;            // 347
  SHORT sBackDuplex;           // 349
  SHORT sPageOrder;            // 351
  SHORT sReverseOrder;         // 353
  SHORT sBitmapFonts;          // 355
  SHORT sContrast;             // 357
  SHORT sBrightness;           // 359
  SHORT sHalftoneFrequency;    // 361
  SHORT sHalftoneAngle;        // 363
  SHORT sMaxPageFeature;       // 365
  DWORD ulLanguageFeatures;    // 367
  SHORT sOverlay;              // 371
  char wcOverlayFile[13];      // 373
  SHORT sTextHdrOffset;        // 386
  SHORT sTextHdrLength;        // 388
  SHORT sImageHdrOffset;       // 390
  SHORT sImageHdrLength;       // 392
  SHORT sGraphicsHdrOffset;    // 394
  SHORT sGraphicsHdrLength;    // 396
  SHORT sTextOffset;           // 398
  SHORT sTextLength;           // 400
  SHORT sImageOffset;          // 402
  SHORT sImageLength;          // 404
  SHORT sGraphicsOffset;       // 406
  SHORT sGraphicsLength;       // 408
  SHORT sDoNotReportFonts;     // 410
  SHORT sPageBorderWidth;      // 412
  SHORT sInsertPages;          // 414: entries of the insert-page list
  union {                      // 416
    SHORT sInsertPageOffset;
    SHORT sExceptionInfoOffset;
  };
  SHORT sInsertPageBin;        // 418
  SHORT sInsertPageMediaIndex; // 420
  WORD usCenterMargin;         // 422
  WORD usOuterMargin;          // 424
  SHORT sInsertPaper;          // 426
  SHORT sInsertLength;         // 428
  SHORT sInsertWidth;          // 430
  char wcOverlayFile2[13];     // 432
  SHORT sGenColorCmdOffset;    // 445
  SHORT sGenColorCmdCount;     // 447
  SHORT sPosterGrowth;         // 449
  DWORD ulReserved0;           // 451
  WORD usBindingMode;          // 455
  LONG lBindLongBack;          // 457
  LONG lBindShortBack;         // 461
  SHORT sPosterX;              // 465
  SHORT sPosterY;              // 467
  SHORT sPosterOrient;         // 469
  SHORT sPageBorderLength;     // 471
  BYTE bFuture[54];            // 473
  BYTE bGUIReserved[16];       // 527
  union {                      // 543: gui_info, then the maker area
    BYTE bGUIPrivate[1708];
    struct {
      GUI_INFO gui_info;
      BYTE bOEMArea[QL_OEM_SIZE];  // carried unchanged, left zero by this build
    };
  };
} DDIGUIINFO, *LPDDIGUIINFO;

typedef struct tagQLDEVMODE {
  DEVMODE dm;
  DDIGUIINFO gui;
} QLDEVMODE, *LPQLDEVMODE;

#pragma pack(pop)

#define QLDEVMODE_SIZE 2399
#define QL_PUBLIC_SIZE 148
#define QL_GUIINFO_POS 691     // gui_info inside the whole record
#define QL_OEMAREA_POS 1939    // maker area inside the whole record

static_assert(sizeof(DEVMODE) == QL_PUBLIC_SIZE);
static_assert(sizeof(OEM_DATA) == 12 && sizeof(COLORCMD) == 4 && sizeof(STATE) == 8);
static_assert(sizeof(GUI_INFO) == QL_OEM_OFFSET);
static_assert(sizeof(DDIGUIINFO) == QL_DRIVEREXTRA);
static_assert(sizeof(QLDEVMODE) == QLDEVMODE_SIZE);
