// The model description file reader.
//
// Every operation takes the model file as an open read-only handle of the
// file wrappers (ui16/filewrap.h), positions it itself and keeps no state
// between calls. Answer blocks belong to the caller (GlobalFreePtr). A corrupt or
// hostile file is traced and answered with the operation's empty value; the
// reader never reads or writes outside what the file and its blocks hold.
#pragma once

#include "ui16/xpi_format.h"
#include "win/types.h"

// The printer description as loaded: the stored record with its table
// offsets turned into pointers into a copy of the printer information
// section, which lies in the same block behind this record. Pointers of
// absent tables are null.
//
// Beyond the stored fields the record carries, for every table, the number
// of rows the loaded section holds (n...): for a list the rows before its end
// row, which the reader has checked is present; for the tables reached by
// index (PJL values, colour values, colour selections) the rows that fit in
// the section. Code that indexes a table checks the index against its count.
typedef struct tagPRNINFO {
  SHORT sSize;
  SHORT sPDL;
  SHORT sPDLlevel;
  SHORT sBuild;  // XPI_BUILD_*
  BYTE bPaper[32];
  SHORT sCustomMinWidth;
  SHORT sCustomMaxWidth;
  SHORT sCustomMinLength;
  SHORT sCustomMaxLength;
  PAPERSOURCE* lpPaperSource;
  OUTPUTDEST* lpOutputDest;
  OPTION* lpOptions;
  PAPER_SIZE* lpPaperSize;
  QLMEDIA_TYPE* lpMediaType;
  DWORD dwNativeSrc;
  DWORD dwNativeDst;
  DWORD dwNativeOpt;
  DWORD dwPreSrc;
  DWORD dwPreDst;
  DWORD dwPreOpt;
  DWORD dwAvailSrc;
  DWORD dwAvailDst;
  DWORD dwAvailOpt;
  SHORT sNativeMem;
  SHORT sPreMem;
  MEM_CFG* lpMemoryCfg;
  XPI_SHORT* lpsidCopyright;      // ended by 0
  SHORT sLogoBitmap;
  SHORT sMainBitmap;
  SHORT sDefaultWinSource;
  SHORT sDefaultDstPJLsid;
  SHORT sDefaultResolution;
  SHORT sDefaultFontSize;
  char* lpDefaultFont;        // terminated inside the section
  char* lpDefaultPropFont;
  XPI_SHORT* lpsFontId;           // font group starts, ended by 0
  char* lpFontSubs;           // pairs of strings, ended by an empty string
  SHORT sNumResidentFonts;
  SHORT sHalftoneWidth;
  XPI_WORD* lpusHalftone;         // sHalftoneWidth x sHalftoneWidth entries
  INVALIDCOMBO* lpInvalidCombo;
  PRN_MARGIN* lpPrinterMargin;
  QLRESOLUTION* lpResolutions;    // both builds: see lpPrnResolutions
  SHORT sidResolution;
  SHORT sidDestination;
  SHORT sidCollate;
  SHORT sDiskMemory;
  PJLOPTION* lpPJLOptions;
  PJLVALUE* lpPJLValues;
  DWORD dwDefaultCorrection;
  DWORD dwICCManufacturer;
  DWORD dwICCModel;
  DWORD dwLanguageFeatures;
  COLOR_CORRECTION* lpColorCorrections;
  COLOR_OPTION* lpTextColorOptions;
  COLOR_OPTION* lpImageColorOptions;
  COLOR_OPTION* lpGraphicsColorOptions;
  COLOR_OPTION* lpGeneralColorOptions;
  COLOR_VALUE* lpColorValues;
  COLOR_SELECTION* lpColorSelections;
  DWORD dwIntent;
  SHORT sDefaultColorCorrection;
  SHORT sidLogoURL;
  OCMVALUE* lpScreening;
  SHORT sDefaultScreening;
  DWORD dwColorFormats;
  DWORD dwDefaultColorFormat;
  SHORT sColorMode;
  SHORT sPPM;
  DWORD dwDefaultIntent;
  SHORT sidPreview;
  SCALEDPAPER* lpScaledPapers;
  SHORT sDefaultMediaTypeIndex;
  DWORD dwGUIFeatures;
  char cReserved[62];

  // Row counts of the tables above (0 for an absent table).
  int nPaperSource;
  int nOutputDest;
  int nOptions;
  int nPaperSize;
  int nMediaType;
  int nMemoryCfg;
  int nCopyright;
  int nFontSubs;          // pairs
  int nFontGroups;
  int nInvalidCombo;
  int nPrinterMargin;     // rows before the end row (which is always there)
  int nResolutions;
  // A printer-build model stores 18-byte resolution rows. They are reached
  // here, and lpResolutions then points at a copy of them in the 8-byte
  // form (dots per inch as sWinResolution) behind the section, so that code
  // of both builds reads one form. Null and 0 for a fax-build model.
  PRNRESOLUTION* lpPrnResolutions;
  int nPrnResolutions;
  // Likewise its 48-byte paper rows and 44-byte media rows, with copies in
  // the PAPER_SIZE and QLMEDIA_TYPE forms at lpPaperSize and lpMediaType
  // (the media word into cMedia).
  PRNPAPER* lpPrnPapers;
  int nPrnPapers;
  PRNMEDIA* lpPrnMedia;
  int nPrnMedia;
  int nPJLOptions;
  int nPJLValues;
  int nColorCorrections;
  int nTextColorOptions;
  int nImageColorOptions;
  int nGraphicsColorOptions;
  int nGeneralColorOptions;
  int nColorValues;
  int nColorSelections;
  int nScreening;
  int nScaledPapers;

  BYTE* lpSection;        // the copy of the printer information section
  DWORD cbSection;
} PRNINFO, *LPPRNINFO;

// Finds the printer's model file among its driver files (value "XPI",
// default ".XPI") and opens it for reading. Answers the handle or -1.
HFILE OpenXPI(LPCSTR printerName);

// Loads the printer description; null when the file cannot be read, is not
// of version 2 or is inconsistent. The caller frees the block (GlobalFreePtr).
LPPRNINFO GetXPIinfo(HFILE file);

// Localised string `id` of `language` (the primary language: the low 10
// bits of the locale) into `buffer` of `size` bytes, always terminated and
// cut to fit (strings hold at most 127 characters). A language the model
// does not list reads the string by its plain identifier. Empty when absent.
void GetXPIidString(HFILE file, int language, int id, LPSTR buffer, int size);

// PJL string `id` into `buffer` of `size` bytes, always terminated and cut
// to fit (PJL strings hold at most 255 characters). Empty when absent.
void GetXPIpjlString(HFILE file, int id, LPSTR buffer, int size);

// Picture `id` as a whole bitmap file image in a new block (GlobalFreePtr), or
// null.
LPVOID GetXPIdib(HFILE file, int id);

// Bytes of metrics of the font group that begins with font `font` (fonts
// are numbered from 1). With a buffer of at least that size the metrics are
// read into it; a smaller buffer answers 0.
WORD GetXPIFontMetric(HFILE file, LPVOID buffer, DWORD size, LONG font);

// Number of font groups; with an array, the first font of each group, as
// far as `capacity` entries reach.
int GetXPIFontList(HFILE file, LONG* groups, int capacity);

// Exported by name by the printer build's module, hence C names (the fax
// build's module carries them too, unused).
extern "C" {

// The model file's 64-byte header in a new block (GlobalFreePtr), or null
// when the block cannot be had or the header cannot be read.
XPIHEADER* GetXPIheader(HFILE file);

// Data item `id` of the printer build's data area: answers its offset (from
// the offset table at lReserved2 + 4 x (id & XPI_DATA_ID_MASK)), and with a
// buffer and a positive size reads `size` bytes from lReserved3 + offset
// into it. Answers -1, with the buffer zeroed, when the model has no such
// item or the bytes do not lie inside its data area.
LONG GetXPIdata(HFILE file, int id, LPVOID buffer, LONG size);

}  // extern "C"

// Memory available to the driver for a printer of `total` memory.
int GetXPIAvailMemory(const PRNINFO* info, int total);

// Length of the colour command table; with a buffer of at least that size,
// the table is read into it (a smaller buffer answers 0).
LONG GetXPIColorCommands(HFILE file, LPVOID buffer, DWORD size);

// The face name of a font metrics record of `size` bytes into `out`
// (terminated, cut to `outSize`); false when dfFace lies outside the record.
bool GetPFMFaceName(const void* pfm, DWORD size, LPSTR out, int outSize);
