// The model's rows of combinations the device cannot print, tested against
// one kind of sheet the settings produce (main pages, a cover, separators,
// inserted pages). Each build says what its record's sheets are; the rows
// are tested alike.
//
// Indexes that come from the settings record (the chosen value of each PJL
// option) are checked against the model's lists: a value outside its
// option's rows counts as no value.
#pragma once

#include <string>

#include "ui16/xpi.h"

struct COMBOSHEET {
  SHORT paper = 0;          // paper number (the scaling target when the record scales to one)
  SHORT source = 0;         // Windows bin
  DWORD mediaBit = 0;       // the media's bit in the model, 0 for none
  std::string media;        // the media's PJL word (for the trace)
  SHORT duplex = 1;
  SHORT width = 0, length = 0;  // tenths of a millimetre, for papers from `firstCustom` on
};

// What the rows are tested with besides the sheet.
struct COMBOCONTEXT {
  SHORT firstCustom = 256;  // papers from here on share the paper set's bit of number 0
  SHORT lastListed = 256;   // past this number only an exact size matches a row's limits
  DWORD outputBit = 0;      // the chosen output destination's bit
  bool hasValues = false;      // the record chooses PJL option values
  SHORT pjlValueIndex[32] = {};  // the chosen value of each PJL option (a copy: the record is packed)
  DWORD installed = 0;      // the installed options
};

// The bit of a source number (0 for numbers from 2000 on and unknown ones).
DWORD ComboSourceBit(const PRNINFO* info, SHORT source);
// The bit of a media of the given PJL name (0 for none).
DWORD ComboMediaBit(const PRNINFO* info, const std::string& media);
// The bit of the output destination of a PJL string id.
DWORD ComboOutputBit(const PRNINFO* info, SHORT pjlDestination);
// The first row the sheet matches, -1 when none (traced with `check`).
int MatchInvalidCombo(const PRNINFO* info, const COMBOSHEET& sheet, const COMBOCONTEXT& context, int check);
