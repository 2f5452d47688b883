// The model description file (".XPI") as it lies on disk: the 64-byte
// header, the printer information record at the head of its section, the row
// tables behind it and the printer font metrics. Every number is
// little-endian, every record packed. The reader and the project's model
// compiler both build on these declarations.
#pragma once

#include <cstddef>

#include "win/types.h"

#define XPI_VERSION 2
#define XPI_STRING_MAX 127      // characters of a localised string
#define XPI_PJLSTRING_MAX 255   // characters of a PJL string
#define XPI_FONTGROUP_MAX 32767 // bytes of metrics one font group carries

// Page languages (sPDL).
#define PDL_PCL6 0
#define PDL_PCL5 1
#define PDL_POSTSCRIPT 2
#define PDL_IMAGE 3
#define PDL_QUILLON 4  // printer build: a further language that carries exception data too

// Colour modes (sColorMode of a model, ulColorMode of the settings). The
// second colour mode counts as colour where the code names it.
#define COLORMODE_MONO 0
#define COLORMODE_COLOR 1
#define COLORMODE_COLOR_ALT 42

// The build of the user-interface DLL a model is set up with (sBuild).
#define XPI_BUILD_FAX 0      // faxui16
#define XPI_BUILD_PRINTER 1  // drvui16

// Page-language feature bits (dwLanguageFeatures).
#define LANGFEATURE_NO_PJL 0x40  // a PostScript model that takes no PJL

// 16-bit numbers read in place from a loaded section, where tables may
// begin at odd offsets.
typedef SHORT XPI_SHORT __attribute__((aligned(1)));
typedef WORD XPI_WORD __attribute__((aligned(1)));

#pragma pack(push, 1)

typedef struct tagXPIHEADER {
  LONG lVersion;             // 0: must be 2
  LONG lPrinterName;         // 4: model name (not read by the reader)
  LONG lPrinterInfo;         // 8: printer information section
  LONG lLanguageOffsets;     // 12: language table; end of the section above
  LONG lStringOffsets;       // 16
  LONG lStringTable;         // 20
  LONG lPJLStringOffsets;    // 24
  LONG lPJLStringTable;      // 28
  LONG lFontMetricOffsets;   // 32
  LONG lFontMetrics;         // 36
  LONG lBitmapOffsets;       // 40
  LONG lBitmap;              // 44
  LONG lColorCommandTable;   // 48
  LONG lColorCommandLength;  // 52
  LONG lReserved2;           // 56: data offset table (printer build), 4 bytes per data id
  LONG lReserved3;           // 60: data items (printer build), at the offsets of that table
} XPIHEADER;

// Data ids of the printer build's data area: the low 14 bits index the
// offset table.
#define XPI_DATA_ID_MASK 0x3FFF

// The printer information record as stored: every table is a 32-bit offset
// from the start of the section (0 = absent). The reader turns it into the
// in-memory PRNINFO of ui16/xpi.h.
typedef struct tagXPIPRNINFO {
  SHORT sSize;                  // 0
  SHORT sPDL;                   // 2
  SHORT sPDLlevel;              // 4
  SHORT sBuild;                 // 6: XPI_BUILD_*, the user-interface build of the model
  BYTE bPaper[32];              // 8: paper n is bit 0x80 >> (n % 8) of byte n / 8
  SHORT sCustomMinWidth;        // 40
  SHORT sCustomMaxWidth;        // 42
  SHORT sCustomMinLength;       // 44
  SHORT sCustomMaxLength;       // 46
  DWORD lpPaperSource;          // 48
  DWORD lpOutputDest;           // 52
  DWORD lpOptions;              // 56
  DWORD lpPaperSize;            // 60: PAPER_SIZE rows, PRNPAPER for the printer build
  DWORD lpMediaType;            // 64: QLMEDIA_TYPE rows, PRNMEDIA for the printer build
  DWORD dwNativeSrc;            // 68
  DWORD dwNativeDst;            // 72
  DWORD dwNativeOpt;            // 76
  DWORD dwPreSrc;               // 80
  DWORD dwPreDst;               // 84
  DWORD dwPreOpt;               // 88
  DWORD dwAvailSrc;             // 92
  DWORD dwAvailDst;             // 96
  DWORD dwAvailOpt;             // 100
  SHORT sNativeMem;             // 104
  SHORT sPreMem;                // 106
  DWORD lpMemoryCfg;            // 108
  DWORD lpsidCopyright;         // 112
  SHORT sLogoBitmap;            // 116
  SHORT sMainBitmap;            // 118
  SHORT sDefaultWinSource;      // 120
  SHORT sDefaultDstPJLsid;      // 122
  SHORT sDefaultResolution;     // 124
  SHORT sDefaultFontSize;       // 126
  DWORD lpDefaultFont;          // 128
  DWORD lpDefaultPropFont;      // 132
  DWORD lpsFontId;              // 136
  DWORD lpFontSubs;             // 140
  SHORT sNumResidentFonts;      // 144
  SHORT sHalftoneWidth;         // 146
  DWORD lpusHalftone;           // 148
  DWORD lpInvalidCombo;         // 152
  DWORD lpPrinterMargin;        // 156
  DWORD lpResolutions;          // 160: QLRESOLUTION rows, PRNRESOLUTION for the printer build
  SHORT sidResolution;          // 164
  SHORT sidDestination;         // 166
  SHORT sidCollate;             // 168
  SHORT sDiskMemory;            // 170
  DWORD lpPJLOptions;           // 172
  DWORD lpPJLValues;            // 176
  DWORD dwDefaultCorrection;    // 180
  DWORD dwICCManufacturer;      // 184
  DWORD dwICCModel;             // 188
  DWORD dwLanguageFeatures;     // 192
  DWORD lpColorCorrections;     // 196
  DWORD lpTextColorOptions;     // 200
  DWORD lpImageColorOptions;    // 204
  DWORD lpGraphicsColorOptions; // 208
  DWORD lpGeneralColorOptions;  // 212
  DWORD lpColorValues;          // 216
  DWORD lpColorSelections;      // 220
  DWORD dwIntent;               // 224
  SHORT sDefaultColorCorrection;// 228
  SHORT sidLogoURL;             // 230
  DWORD lpScreening;            // 232
  SHORT sDefaultScreening;      // 236
  DWORD dwColorFormats;         // 238
  DWORD dwDefaultColorFormat;   // 242
  SHORT sColorMode;             // 246: COLORMODE_*
  SHORT sPPM;                   // 248
  DWORD dwDefaultIntent;        // 250
  SHORT sidPreview;             // 254
  DWORD lpScaledPapers;         // 256
  SHORT sDefaultMediaTypeIndex; // 260: counted from 1
  DWORD dwGUIFeatures;          // 262
  char cReserved[62];           // 266
} XPIPRNINFO;

// --- row tables ------------------------------------------------------------

typedef struct tagPAPERSOURCE {
  DWORD dwBit;        // 0 ends the list
  SHORT sWinSource;   // Windows bin number
  SHORT sidSource;    // string id of its name
} PAPERSOURCE;

typedef struct tagOUTPUTDEST {
  DWORD dwBit;
  SHORT sidPJLDest;
  SHORT sidDest;
} OUTPUTDEST;

typedef struct tagOPTION {
  DWORD dwBit;
  SHORT sidOption;
  SHORT sReserved;
} OPTION;

typedef struct tagPAPER_SIZE {
  SHORT sidPaper;   // 0 ends the list
  SHORT sPrnPaper;  // paper number; negative = not offered on its own
  SHORT sWidth;     // tenths of a millimetre
  SHORT sLength;
  SHORT sMetric;
} PAPER_SIZE;

typedef struct tagQLMEDIA_TYPE {
  DWORD dwBit;
  SHORT sidMedia;
  char cMedia[32];     // media word used in PJL
  DWORD dwMediaType;   // Windows media type
  char cReserved[6];
} QLMEDIA_TYPE;

// A paper row of a printer-build model (the fax build's rows are
// PAPER_SIZE). The list ends with a row whose sidPaper is 0.
typedef struct tagPRNPAPER {
  SHORT sidPaper;      // 0: string id of its name (non-zero); 0 ends the list
  SHORT sPrnPaper;     // 2: paper number; negative = not offered on its own
  SHORT sWidth;        // 4: tenths of a millimetre
  SHORT sLength;       // 6
  SHORT sMetric;       // 8
  SHORT sEnvelope;     // 10: an envelope (its preview is drawn as one)
  BYTE bReserved[36];  // 12
} PRNPAPER;

// A media row of a printer-build model (the fax build's rows are
// QLMEDIA_TYPE). The list ends with a row whose dwBit is 0.
typedef struct tagPRNMEDIA {
  DWORD dwBit;         // 0: 0 ends the list
  SHORT sidMedia;      // 4: string id of its name
  SHORT sidPJL;        // 6: PJL string id of its media word (0: none)
  char cMedia[32];     // 8: the media word the page records carry
  DWORD dwMediaType;   // 40: Windows media type
} PRNMEDIA;

typedef struct tagMEM_CFG {
  SHORT sTotal;  // 0 ends the list
  SHORT sAvail;
} MEM_CFG;

typedef struct tagINVALIDCOMBO {
  SHORT sSize;  // 0 ends the list
  SHORT sReserved;
  BYTE bPaper[32];
  SHORT sCustomMinWidth;
  SHORT sCustomMaxWidth;
  SHORT sCustomMinLength;
  SHORT sCustomMaxLength;
  DWORD dwSrc;
  DWORD dwDst;
  DWORD dwMedia;
  DWORD dwOpt;
  SHORT sidUser;  // message string
  SHORT sUnused;
} INVALIDCOMBO;

typedef struct tagPRN_MARGIN {
  SHORT sSize;  // 0 ends the list; the end row holds the fallback margins
  BYTE bPaper[32];
  SHORT sCustomMinWidth;
  SHORT sCustomMaxWidth;
  SHORT sCustomMinLength;
  SHORT sCustomMaxLength;
  SHORT sOrientation;  // bit set of orientations
  SHORT sResolution;   // dots per inch of the offsets
  SHORT sLeftOffset;
  SHORT sTopOffset;
  SHORT sRightOffset;
  SHORT sBottomOffset;
} PRN_MARGIN;

typedef struct tagQLRESOLUTION {
  SHORT sidResolution;  // 0 ends the list
  SHORT sWinResolution;
  SHORT sXResolution;
  SHORT sYResolution;
} QLRESOLUTION;

// A resolution row of a printer-build model (the fax build's rows are
// QLRESOLUTION). The list ends with a row whose sResolution is 0.
typedef struct tagPRNRESOLUTION {
  SHORT sidResolution;  // 0: string id of its name
  SHORT sReserved;      // 2
  SHORT sResolution;    // 4: dots per inch; 0 ends the list
  SHORT sidPJL;         // 6: PJL string id of its resolution line
  SHORT sReserved2;     // 8
  SHORT sXResolution;   // 10: dmPrintQuality
  SHORT sYResolution;   // 12: dmYResolution
  SHORT sHalftoneDim;   // 14: the halftone dimension the defaults take
  SHORT sHalftoneId;    // 16: data id of its halftone thresholds
} PRNRESOLUTION;

typedef struct tagPJLOPTION {
  SHORT sidOption;  // 0 ends the list
  SHORT sidPJL;
  DWORD dwOption;
  SHORT sValueIndex;  // first PJLVALUE row of this option
  SHORT sReserved;
} PJLOPTION;

typedef struct tagPJLVALUE {
  SHORT sidUser;
  SHORT sidPJL;
} PJLVALUE;

typedef struct tagCOLOR_CORRECTION {
  DWORD dwColorCorrection;  // 0 ends the list
  SHORT sidCorrection;
  SHORT sSelectionIndex;  // first COLOR_SELECTION row of its preset; negative = none
} COLOR_CORRECTION;

typedef struct tagCOLOR_OPTION {
  SHORT sidOption;  // 0 ends the list
  SHORT sValueIndex;
} COLOR_OPTION;

typedef struct tagCOLOR_VALUE {
  SHORT sidValue;
  union {
    DWORD dwOCMValue;
    struct {
      SHORT sHeaderCommandOffset;
      SHORT sHeaderCommandLength;
    };
  };
  SHORT sDataCommandOffset;
  SHORT sDataCommandLength;
} COLOR_VALUE;

typedef struct tagCOLOR_SELECTION {
  SHORT sObjectType;  // 1 text, 2 image, 3 graphics, 4 general; 0 ends a run
  SHORT sOptionIndex;
  SHORT sValueIndex;
} COLOR_SELECTION;

typedef struct tagOCMVALUE {
  SHORT sidUser;     // 0 ends the list
  SHORT dwOCMValue;  // 16 bits despite the name
} OCMVALUE;

typedef struct tagSCALEDPAPER {
  SHORT sidPaper;  // 0 ends the list
  SHORT dmPaperSize;
  SHORT sScaleTarget;
} SCALEDPAPER;

// The head of a printer font metrics record; the character data follow.
// dfFace and dfDevice are offsets from the start of the record.
typedef struct tagPFMHEADER {
  WORD dfVersion;
  DWORD dfSize;
  char dfCopyright[60];
  WORD dfType;
  WORD dfPoints;
  WORD dfVertRes;
  WORD dfHorizRes;
  WORD dfAscent;
  WORD dfInternalLeading;
  WORD dfExternalLeading;
  BYTE dfItalic;
  BYTE dfUnderline;
  BYTE dfStrikeOut;
  WORD dfWeight;
  BYTE dfCharSet;
  WORD dfPixWidth;
  WORD dfPixHeight;
  BYTE dfPitchAndFamily;
  WORD dfAvgWidth;
  WORD dfMaxWidth;
  BYTE dfFirstChar;
  BYTE dfLastChar;
  BYTE dfDefaultChar;
  BYTE dfBreakChar;
  WORD dfWidthBytes;
  DWORD dfDevice;
  DWORD dfFace;
  DWORD dfBitsPointer;
  DWORD dfBitsOffset;
} PFMHEADER;

#pragma pack(pop)

static_assert(sizeof(XPIHEADER) == 64);
static_assert(sizeof(XPIPRNINFO) == 328);
static_assert(offsetof(XPIPRNINFO, lpPaperSource) == 48 && offsetof(XPIPRNINFO, lpMemoryCfg) == 108);
static_assert(offsetof(XPIPRNINFO, lpsFontId) == 136 && offsetof(XPIPRNINFO, lpResolutions) == 160);
static_assert(offsetof(XPIPRNINFO, lpPJLOptions) == 172 && offsetof(XPIPRNINFO, dwLanguageFeatures) == 192);
static_assert(offsetof(XPIPRNINFO, lpColorSelections) == 220 && offsetof(XPIPRNINFO, lpScreening) == 232);
static_assert(offsetof(XPIPRNINFO, sColorMode) == 246 && offsetof(XPIPRNINFO, lpScaledPapers) == 256);
static_assert(offsetof(XPIPRNINFO, dwGUIFeatures) == 262 && offsetof(XPIPRNINFO, cReserved) == 266);
static_assert(sizeof(PAPERSOURCE) == 8 && sizeof(OUTPUTDEST) == 8 && sizeof(OPTION) == 8);
static_assert(sizeof(PAPER_SIZE) == 10 && sizeof(QLMEDIA_TYPE) == 48 && sizeof(MEM_CFG) == 4);
static_assert(sizeof(INVALIDCOMBO) == 64 && sizeof(PRN_MARGIN) == 54 && sizeof(QLRESOLUTION) == 8);
static_assert(sizeof(PRNRESOLUTION) == 18 && offsetof(PRNRESOLUTION, sResolution) == 4);
static_assert(sizeof(PRNPAPER) == 48 && offsetof(PRNPAPER, sPrnPaper) == 2 && offsetof(PRNPAPER, sLength) == 6);
static_assert(sizeof(PRNMEDIA) == 44 && offsetof(PRNMEDIA, sidPJL) == 6 && offsetof(PRNMEDIA, cMedia) == 8 &&
              offsetof(PRNMEDIA, dwMediaType) == 40);
static_assert(offsetof(PRNRESOLUTION, sidPJL) == 6 && offsetof(PRNRESOLUTION, sXResolution) == 10);
static_assert(offsetof(PRNRESOLUTION, sHalftoneDim) == 14 && offsetof(PRNRESOLUTION, sHalftoneId) == 16);
static_assert(sizeof(PJLOPTION) == 12 && sizeof(PJLVALUE) == 4 && sizeof(COLOR_CORRECTION) == 8);
static_assert(sizeof(COLOR_OPTION) == 4 && sizeof(COLOR_VALUE) == 10 && sizeof(COLOR_SELECTION) == 6);
static_assert(sizeof(OCMVALUE) == 4 && sizeof(SCALEDPAPER) == 6 && sizeof(PFMHEADER) == 117);
static_assert(offsetof(PFMHEADER, dfFace) == 105 && offsetof(PFMHEADER, dfCharSet) == 85);

// The bit of paper number n (0..255) in a 32-byte paper set.
inline bool PaperBit(const BYTE set[32], int n) {
  return n >= 0 && n < 256 && (set[n / 8] & (0x80 >> (n % 8))) != 0;
}
inline void SetPaperBit(BYTE set[32], int n) {
  if (n >= 0 && n < 256) set[n / 8] |= BYTE(0x80 >> (n % 8));
}
