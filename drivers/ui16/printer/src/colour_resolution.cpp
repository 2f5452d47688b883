// The resolution the Colour page chooses (ui16/colour_dialogs.h).
#include "ui16/colour_dialogs.h"
#include "ui16/rescale.h"
#include "ui16/trace.h"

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
