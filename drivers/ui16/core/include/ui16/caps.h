// Device capabilities: what a printer of this driver can do, answered to
// the Windows device-capabilities queries from the model description, the
// installed options, the stored custom sizes and two built-in tables (the
// standard paper sizes and the fax build's paper list). Also the paper
// dimension and printable-area lookups.
//
// Paper numbers: 1 to 118 the Windows papers, 256 the user size, 257 + k
// stored custom size k (ui16/stored_values.h), higher numbers the model's
// own papers (PAPER_SIZE and SCALEDPAPER rows). Bin numbers: the model's
// Windows bins, 1025 automatic selection, 2000 + i the model's media row i.
// Lengths are tenths of a millimetre, resolutions dots per inch.
#pragma once

#include "ui16/xpi.h"
#include "win/gdi.h"  // the capability numbers (DC_*)
#include "win/types.h"

// Entry sizes of the list answers.
#define CAPS_BINNAME_SIZE 24
#define CAPS_PAPERNAME_SIZE 64
#define CAPS_PERSONALITY_SIZE 32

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

// Answers capability `index` of `printer`. A null output asks for the
// count; list answers write that many entries into the output (the caller
// sized it by asking first). Unknown indexes answer 0.
LONG GuiDeviceCapabilities(LPCSTR printer, int index, LPVOID output);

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
