// The cover page's geometry in device pixels: its size from the paper of
// "CoverPagePout" and the printer's vertical resolution, the margins, the
// template unit, the pen unit and how many destinations are listed; and
// the bound beyond which the driver's 16-bit coordinates cannot hold it.
#pragma once

#include "faxrec/records.h"

namespace cover {

struct CoverGeometry {
  int resolution = 0;    // r, dots per inch
  int width = 0, height = 0;  // W, H
  int margin = 0;        // M = 15 * (r / 98)
  int unit = 0;          // d, device pixels per template unit
  int penUnit = 0;       // r / 98
  int maxListed = 0;     // destinations listed in full
  bool landscape = false;
};

// The geometry of the record's paper at r dots per inch. A stored width or
// length of 0 (or less) stands for Letter. False when r is below 98 (the
// pen and margin units would be 0) or the page has no template unit.
bool ComputeGeometry(const FAXCOVERPAGEINFO& cover, int resolution, CoverGeometry* g);

// The too-large bound in 0.1 mm: 32767 * 254 / quality for a print quality
// of 300 to 1200 dpi, else 6900.
int TooLargeBound(int printQuality);

// Whether the page is too large for the driver's coordinates.
bool TooLarge(const CoverGeometry& g, int printQuality);

}  // namespace cover
