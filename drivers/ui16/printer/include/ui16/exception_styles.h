// The exception data of a printer-build record (page languages 3 and 4):
// the 434 bytes at ExceptionData hold bStyleCount and bBlockCount, then the
// styles, each stepped over by its usSize, then the blocks (style index,
// page count, 16-bit pages).
//
// Style records by bType (4-byte header usSize, bType, bUsage):
//   1       sBin, sMediaTypeIndex                                8 bytes
//   2, 3    sBin, sMediaTypeIndex, sPaperSize, sPaperLength,
//           sPaperWidth                                          14 bytes
//   5       bUnder, the overlay file name (terminated)           18 + name length
//           (with page language 3 no fields                      4 bytes)
//   6       bOver, bPlacement, lPositionX, lPositionY, lWidth,
//           lLength, sResolution, bAlpha, the watermark file
//           name (terminated, at byte 25)                        26 + name length
//   others  no fields                                            4 bytes
//
// The area comes from applications and settings files, so it is decoded
// and encoded only through these bounded functions.
#pragma once

#include <string>
#include <vector>

#include "ui16/devmode.h"
#include "win/types.h"

#define EXCEPTION_STYLE_OVERLAY 5
#define EXCEPTION_STYLE_WATERMARK_FILE 6
#define EXCEPTION_STYLE_NAME_MAX 259  // characters of a style's file name

struct PrinterExceptionStyle {
  BYTE bType = 0;
  BYTE bUsage = 0;
  SHORT sBin = 0, sMediaTypeIndex = 0;                      // types 1, 2, 3
  SHORT sPaperSize = 0, sPaperLength = 0, sPaperWidth = 0;  // types 2, 3
  BYTE bUnder = 0;                                          // type 5
  BYTE bOver = 0, bPlacement = 0, bAlpha = 0;               // type 6
  LONG lPositionX = 0, lPositionY = 0, lWidth = 0, lLength = 0;
  SHORT sResolution = 0;
  std::string name;  // types 5 and 6
};

struct PrinterExceptionBlock {
  BYTE bStyleIndex = 0;
  std::vector<WORD> pages;
};

struct PrinterExceptions {
  std::vector<PrinterExceptionStyle> styles;
  std::vector<PrinterExceptionBlock> blocks;
};

// The bytes a style takes in the area with page language `pdl`.
size_t ExceptionStyleSize(const PrinterExceptionStyle& style, int pdl);

// Decodes the area. Answers false when the counts claim more than the area
// holds, a style's usSize is below 4 or runs past the area, or a name is
// not terminated inside its style; `out` then holds what came before.
bool DecodePrinterExceptions(const BYTE area[QL_EXCEPTIONDATA_SIZE], int pdl, PrinterExceptions* out);

// Encodes into the area (zeroed first). Answers false, leaving the area
// zeroed (no styles, no blocks), when the whole set does not fit: more
// than 255 styles or blocks, more than 255 pages in a block, a name longer
// than EXCEPTION_STYLE_NAME_MAX, or more than the 434 bytes.
bool EncodePrinterExceptions(const PrinterExceptions& set, int pdl, BYTE area[QL_EXCEPTIONDATA_SIZE]);
