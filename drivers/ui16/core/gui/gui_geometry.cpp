// The page geometry the driver asks for: the physical page size and the
// printable-area offset, in device pixels of the record's resolution.
#include <cstdint>
#include <utility>

#include "gui_call.h"
#include "ui16/build_hooks.h"
#include "ui16/caps.h"
#include "ui16/trace.h"
#include "ui16/user_locale.h"

namespace {

// Tenths of a millimetre to pixels, rounded to nearest.
LONG ToPixels(LONG tenths, DWORD resolution) { return LONG((int64_t(tenths) * resolution + 127) / 254); }

}  // namespace

extern "C" {

LONG GUIGETPHYSPAGESIZE(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT size) {
  if (size == nullptr) return 0;
  GuiCall call(priv);
  const DEVMODE& dm = call.record->dm;
  SHORT width = 0, length = 0;
  if (paper == DMPAPER_USER) {
    if (dm.dmPaperWidth != 0 && dm.dmPaperLength != 0) {
      width = dm.dmPaperWidth;
      length = dm.dmPaperLength;
    } else {
      paper = GetDefaultPaper();
    }
  }
  if (width == 0 && length == 0) {
    CallModel model(call.info(), "GuiGetPhysPageSize", true);
    if (!model.ok()) return 0;
    BuildDimensions(call.device, model.info(), paper, &width, &length);
  }
  if (orientation != DMORIENT_PORTRAIT) std::swap(width, length);
  size->x = ToPixels(width, priv->ulResolution);
  size->y = ToPixels(length, priv->ulResolution);
  return 1;
}

LONG GUIGETPRINTINGOFFSET(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT offset) {
  if (offset == nullptr) return 0;
  if (priv->sMargins == 1) {  // edge to edge: the whole sheet is printable
    offset->x = offset->y = 0;
    return 1;
  }
  GuiCall call(priv);
  CallModel model(call.info(), "GuiGetPrintingOffset", true);
  if (!model.ok()) return 0;
  SHORT margins[2] = {0, 0};
  GetMargins(call.device, model.info(), paper, orientation, LONG(priv->ulResolution), margins);
  offset->x = margins[0];
  offset->y = margins[1];
  return 1;
}

}  // extern "C"
