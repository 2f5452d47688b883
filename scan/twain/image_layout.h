// DG_IMAGE DAT_IMAGELAYOUT: the frame to scan, in the unit the application
// set with ICAP_UNITS. Edges are converted exactly (rounded to the nearest
// hundredth of an inch one way and to the nearest FIX32 step the other),
// pixels at the current resolution both ways, so a frame read and set back
// stays the same frame.
#pragma once

#include "source_state.h"

TW_UINT16 OnImageLayout(const TripletCall& call);

// An edge in hundredths of an inch as the FIX32 of `unit`, and back;
// `resolution` is the current one of the edge's axis.
TW_FIX32 EdgeToFix32(int hundredths, TW_UINT16 unit, int resolution);
long EdgeFromFix32(TW_FIX32 value, TW_UINT16 unit, int resolution);
