// Exception data of image-language settings records: the 98 bytes at
// ExceptionData of gui_info list exception styles (media, blank, watermark
// pages) and blocks of page numbers they apply to.
//
// Layout: EXCEPTIONINFO, then bStyleCount styles (each EXCEPTIONSTYLE, sized
// by its usSize), then bBlockCount blocks (EXCEPTIONBLOCK and bPageCount
// 16-bit page numbers). The record comes from callers and INI files, so it is
// only ever read and written through the bounded decoder and writer below.
#pragma once

#include "ui16/devmode.h"
#include "win/types.h"

#define EXCEPTION_TYPE_MEDIA 1
#define EXCEPTION_TYPE_BLANK 2
#define EXCEPTION_TYPE_BLANK2 3
#define EXCEPTION_TYPE_WATERMARK 4
#define EXCEPTION_TYPE_PICTURE 6   // a picture watermark of the watermark list on the page

#define EXCEPTION_USAGE_LISTED 0
#define EXCEPTION_USAGE_ODD 1
#define EXCEPTION_USAGE_EVEN 2

#define EXCEPTION_MAX_PAGES 8  // page numbers one block holds at most

#pragma pack(push, 1)
typedef struct tagEXCEPTIONINFO {
  BYTE bStyleCount;
  BYTE bBlockCount;
} EXCEPTIONINFO;

typedef struct tagEXCEPTIONSTYLE {
  WORD usSize;  // size of this style entry in bytes
  BYTE bType;
  BYTE bUsage;
} EXCEPTIONSTYLE;

typedef struct tagEXCEPTIONMEDIA {
  EXCEPTIONSTYLE Style;
  SHORT sBin;
  SHORT sMediaTypeIndex;
} EXCEPTIONMEDIA;

typedef struct tagEXCEPTIONBLANK {
  EXCEPTIONSTYLE Style;
  SHORT sBin;
  SHORT sMediaTypeIndex;
  SHORT sPaperSize;
  SHORT sPaperLength;
  SHORT sPaperWidth;
} EXCEPTIONBLANK;

typedef struct tagEXCEPTIONBLOCK {
  BYTE bStyleIndex;
  BYTE bPageCount;  // followed by bPageCount WORD page numbers
} EXCEPTIONBLOCK;
#pragma pack(pop)

static_assert(sizeof(EXCEPTIONINFO) == 2 && sizeof(EXCEPTIONSTYLE) == 4);
static_assert(sizeof(EXCEPTIONMEDIA) == 8 && sizeof(EXCEPTIONBLANK) == 14);
static_assert(sizeof(EXCEPTIONBLOCK) == 2);

// Most entries that fit in the 98 bytes at all.
#define EXCEPTION_MAX_STYLES 24
#define EXCEPTION_MAX_BLOCKS 48

// One decoded style: the fields of its type, zero where the type has none.
struct ExceptionStyle {
  BYTE bType = 0;
  BYTE bUsage = 0;
  SHORT sBin = 0;
  SHORT sMediaTypeIndex = 0;
  SHORT sPaperSize = 0;
  SHORT sPaperLength = 0;
  SHORT sPaperWidth = 0;
};

struct ExceptionBlock {
  BYTE bStyleIndex = 0;
  BYTE bPageCount = 0;  // at most EXCEPTION_MAX_PAGES
  WORD wPages[EXCEPTION_MAX_PAGES] = {};
};

struct ExceptionSet {
  int nStyles = 0;
  int nBlocks = 0;
  ExceptionStyle styles[EXCEPTION_MAX_STYLES];
  ExceptionBlock blocks[EXCEPTION_MAX_BLOCKS];
  // Set when the counts claimed more than the 98 bytes hold, a style's size
  // was below 4, or a block listed more than 8 pages: what did not fit is
  // left out.
  bool truncated = false;
};

// Decodes the exception data of a record, never reading past its 98 bytes.
void DecodeExceptionData(const BYTE data[QL_EXCEPTIONDATA_SIZE], ExceptionSet* out);

// Builds exception data: all styles first, then the blocks. Each call answers
// false, leaving the data unchanged, when the entry would not fit in the
// 98 bytes (or a block would hold more than 8 pages, or there are already
// 255 entries of its kind).
class ExceptionDataWriter {
 public:
  // Empties `data` (all 98 bytes zero) and writes into it from then on.
  explicit ExceptionDataWriter(BYTE data[QL_EXCEPTIONDATA_SIZE]);
  // A media style (type 1), a blank style (type 2 or 3) or a style of any
  // other type (header only). Fields the type has no room for are ignored.
  bool AddStyle(const ExceptionStyle& style);
  bool AddBlock(BYTE styleIndex, const WORD* pages, int pageCount);
  int Used() const { return used_; }

 private:
  BYTE* data_;
  int used_;
  bool blocksStarted_ = false;
};
