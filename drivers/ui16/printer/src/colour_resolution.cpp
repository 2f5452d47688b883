// What the Colour page and its dialogs know of the model without windows
// (ui16/colour_dialogs.h): the four-object flag, the colour formats offered,
// and what the page's apply changes beside its own fields: the resolution
// with the lengths counted in dots, and the file of a rendered watermark.
#include <cstring>
#include <string>

#include "ui16/colour_dialogs.h"
#include "ui16/rescale.h"
#include "ui16/trace.h"
#include "ui16/xpi_format.h"

bool HasFourObjects(const PRNINFO* info) {
  return info != nullptr && info->lpGeneralColorOptions != nullptr && info->nGeneralColorOptions > 0;
}

DWORD OfferedColourFormats(const PRNINFO* info, DWORD colorMode) {
  if (info == nullptr) return 0;
  return info->dwColorFormats & (colorMode == 1 ? 0x3F30Fu : 0xF0u);
}

bool SelectResolution(QLDEVMODE* r, const PRNINFO* info, int index) {
  if (info == nullptr || info->lpResolutions == nullptr || index < 0 || index >= info->nResolutions) return false;
  const QLRESOLUTION& row = info->lpResolutions[index];
  if (row.sWinResolution <= 0) return false;
  DDIGUIINFO& g = r->gui;
  const LONG oldRes = LONG(g.ulResolution), newRes = row.sWinResolution;
  // A stored resolution of 0 (or beyond 32 bits signed) cannot be the base of
  // a rescale: the lengths stay as they are.
  if (oldRes != newRes && !RescaleDotLengths(g, newRes, oldRes))
    Tracef(2, "   lengths not rescaled from resolution %ld\n", long(oldRes));
  g.gui_info.sResolution = SHORT(index);
  g.ulResolution = DWORD(newRes);
  r->dm.dmPrintQuality = row.sXResolution;
  r->dm.dmYResolution = row.sYResolution;
  return true;
}

bool FollowRenderedWatermark(QLDEVMODE* r, const PRNINFO* info, const watermark* list, int count) {
  DDIGUIINFO& g = r->gui;
  if (g.ulWMType != QL_WMTYPE_RENDERED_FILE || list == nullptr) return false;
  const size_t named = strnlen(g.wcWMOverlayName, sizeof g.wcWMOverlayName);
  if (named == 0 || named == sizeof g.wcWMOverlayName) return false;
  const std::string current(g.wcWMOverlayName, named);
  for (int i = 0; i < count && list[i].ulWMType != 0; ++i) {
    const watermark& w = list[i];
    const std::string mono(w.tcMonoName, strnlen(w.tcMonoName, sizeof w.tcMonoName));
    const std::string colour(w.tcColorName, strnlen(w.tcColorName, sizeof w.tcColorName));
    if (current != mono && current != colour) continue;
    const bool colourFile = (r->dm.dmColor == 2 || g.ulColorMode == COLORMODE_COLOR_ALT) &&
                            !(info != nullptr && info->sPDL == PDL_IMAGE);
    const std::string& chosen = colourFile ? colour : mono;
    if (chosen.empty() || chosen.size() >= sizeof g.wcWMOverlayName) {
      Tracef(1, "   rendered watermark file '%s' does not fit the settings\n", chosen.c_str());
      return false;
    }
    std::memset(g.wcWMOverlayName, 0, sizeof g.wcWMOverlayName);
    std::memcpy(g.wcWMOverlayName, chosen.c_str(), chosen.size());
    return true;
  }
  return false;
}
