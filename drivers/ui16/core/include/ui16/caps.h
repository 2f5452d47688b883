// Device capabilities: what a printer of this driver can do, answered to
// the Windows device-capabilities queries from the model description, the
// installed options, the stored custom sizes and two built-in tables (the
// standard paper sizes and the fax build's paper list, with the paper
// dimension and printable-area lookups in ui16/paper_sizes.h).
//
// Paper numbers: 1 to 118 the Windows papers, 256 the user size, 257 + k
// stored custom size k (ui16/stored_values.h), higher numbers the model's
// own papers (PAPER_SIZE and SCALEDPAPER rows). Bin numbers: the model's
// Windows bins, 1025 automatic selection, 2000 + i the model's media row i.
// Lengths are tenths of a millimetre, resolutions dots per inch.
#pragma once

#include "ui16/paper_sizes.h"
#include "ui16/xpi.h"
#include "win/gdi.h"  // the capability numbers (DC_*)
#include "win/types.h"

// Entry sizes of the list answers.
#define CAPS_BINNAME_SIZE 24
#define CAPS_PAPERNAME_SIZE 64
#define CAPS_PERSONALITY_SIZE 32

// Answers capability `index` of `printer`. A null output asks for the
// count; list answers write that many entries into the output (the caller
// sized it by asking first). Unknown indexes answer 0. Each build's module
// exports it by name too, for the tools that show a printer as its own
// build answers (mfp-printer show).
extern "C" LONG GuiDeviceCapabilities(LPCSTR printer, int index, LPVOID output);
