// The -o name=value options of mfp-lp onto the printer's settings record:
// paper, orientation, resolution, colour, duplex, pages per sheet, media
// and source. Names are those of CUPS (media, orientation-requested,
// print-color-mode, sides, number-up, media-type, media-source) or short
// ones (paper, orientation, resolution, color, duplex, pages-per-sheet,
// source); values are checked against what the printer offers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win/gdi.h"

namespace mfplp {

// The printer's settings record with the options applied and merged by its
// driver, `copies` among them; false with `error` (one line, UTF-8) for an
// unknown option, a value the printer does not offer, or a printer whose
// driver gives no record.
bool BuildSettings(const std::string& printer, const std::vector<std::pair<std::string, std::string>>& options,
                   int copies, std::vector<BYTE>* record, std::string* error);

// How a settings record puts pages on paper: pages per sheet side and
// whether sheets have two sides.
struct SheetUse {
  int pagesPerSide = 1;
  bool twoSided = false;
  // The sheets `pages` pages fill.
  int Sheets(int pages) const {
    const int sides = (pages + pagesPerSide - 1) / pagesPerSide;
    return twoSided ? (sides + 1) / 2 : sides;
  }
};
SheetUse SheetUseOf(const std::vector<BYTE>& record);

// The option names mfp-lp takes, for the help text.
const char* OptionHelp();

}  // namespace mfplp
