// The driver INI's watermarks at install: given to a printer that has none
// yet, so a repeated set-up never replaces the printer's own list.
#include "ui16/install_watermarks.h"

#include <cstring>

#include "ui16/driver_files.h"
#include "ui16/trace.h"
#include "ui16/watermark_list.h"
#include "ui16/xpi_format.h"
#include "win/windowsx.h"

namespace {

// Whether the watermark maker renders the record: every record for page
// language 4, a text watermark without outline for any language but the
// image language. The marker is its text as the monochrome file name.
bool RenderedByMaker(const watermark& w, int pdl) {
  if (pdl == PDL_QUILLON) return true;
  return pdl != PDL_IMAGE && w.ulWMType == WM_KIND_TEXT && w.bOutline == 0;
}

}  // namespace

int InstallIniWatermarks(LPCSTR printer, int pdl) {
  char ini[DRIVER_PATH_SIZE] = {};
  if (!FindIniFile(printer, ini)) return 0;
  watermark* own = nullptr;
  const int have = GetWatermarks(printer, &own);
  GlobalFreePtr(own);
  if (have > 0) {
    Tracef(2, "   '%s' keeps its %d watermarks; the INI's are not installed.\n", printer, have);
    return 0;
  }
  watermark* list = nullptr;
  const int n = ZRB_ReadWatermarksFromFile(ini, &list);
  if (list == nullptr) return 0;
  for (int i = 0; i < n; ++i) {
    watermark& w = list[i];
    if (!RenderedByMaker(w, pdl)) continue;
    std::memset(w.tcMonoName, 0, sizeof w.tcMonoName);
    std::memcpy(w.tcMonoName, w.tcWMString, strnlen(w.tcWMString, sizeof w.tcWMString - 1));
    w.sWMResolution = 1;
    w.lWidth = 1;
    w.lHeight = 1;
  }
  if (n > 0) SetWatermarks(printer, list, n);
  GlobalFreePtr(list);
  return n;
}
