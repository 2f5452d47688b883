// The paper tables and lookups that do not touch the settings record: the
// standard paper sizes, the fax build's paper list, and the dimension and
// printable-area lookups. Paper numbers as in ui16/caps.h; lengths are
// tenths of a millimetre, resolutions dots per inch.
#pragma once

#include "ui16/xpi.h"
#include "win/types.h"

#define MEDIA_BIN_BASE 2000
#define STANDARD_PAPER_COUNT 119  // numbers 0 to 118; row 0 is all zero

// One row of the standard paper size table.
struct StandardSize {
  SHORT x, y;  // portrait width and length
  SHORT metric;
  SHORT envelope;
};
// The row of a paper number 0 to 118 (row 0 for any other number).
const StandardSize& StandardPaper(int paper);

// One row of the fax build's paper list: the language module's name string
// and the paper number.
struct FaxPaper {
  DWORD dwAllowBit;
  SHORT sIds;
  LONG lValue;
};
// The list in its order (A4, Letter, Legal, A3, B4) and its length.
extern const FaxPaper ZRB_Size_table[];
extern const int ZRB_Size_count;

// Width and length of a paper number; answers its metric flag. A printer
// name is needed for custom sizes, a model for the model's papers; numbers
// that name no paper answer the locale's default paper.
SHORT GetDimensions(LPCSTR printer, const PRNINFO* info, SHORT paper, SHORT* width, SHORT* length);

// The printable-area offsets of a paper in dots at `resolution`: left and
// top for a positive paper number, right and bottom for 0 or a negative one
// (its magnitude names the paper). Answers the second one. Without a model
// or margin rows both are a quarter inch.
SHORT GetMargins(LPCSTR printer, const PRNINFO* info, SHORT paper, SHORT orientation, LONG resolution,
                 SHORT out[2]);
