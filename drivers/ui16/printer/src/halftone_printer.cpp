// The printer build's halftone answer: the thresholds of one resolution row
// (its data id) for ulHalftoneDim x ulHalftoneDim cells of 32 bytes.
#include "ui16/halftone_printer.h"

#include <cstdint>
#include <cstring>

#include "ui16/filewrap.h"
#include "ui16/trace.h"
#include "ui16/xpi.h"
#include "win/windowsx.h"

namespace {

BYTE g_halftone[PRINTER_HALFTONE_BUFFER_SIZE];

// The row index a record's sResolution stands for: itself when it is a row
// of the model, else the model's default row, else the first; -1 when the
// model has no printer-build rows.
int RowIndex(const PRNINFO* info, int index) {
  if (info->lpPrnResolutions == nullptr || info->nPrnResolutions <= 0) return -1;
  if (index < 0 || index >= info->nPrnResolutions) index = info->sDefaultResolution;
  if (index < 0 || index >= info->nPrnResolutions) index = 0;
  return index;
}

}  // namespace

LONG_PTR PrinterHalftone(LPCSTR device, const DDIGUIINFO& g) {
  if (g.ulHalftone != 2) return LONG(g.ulHalftone);
  // The dimension comes from the record (an application's or a file's): it
  // is capped, and the size reckoned in 64 bits, so it cannot wrap.
  uint64_t dim = g.ulHalftoneDim;
  if (dim > PRINTER_HALFTONE_DIM_MAX) {
    Tracef(2, "ERROR: halftone dimension %lu capped at %d.\n", g.ulHalftoneDim, PRINTER_HALFTONE_DIM_MAX);
    dim = PRINTER_HALFTONE_DIM_MAX;
  }
  const LONG size = LONG(dim * dim * 32);

  const HFILE file = OpenXPI(device);
  if (file == HFILE_ERROR) return 0;
  LPPRNINFO info = GetXPIinfo(file);
  LONG_PTR answer = 0;
  const int row = info != nullptr ? RowIndex(info, g.gui_info.sResolution) : -1;
  if (row >= 0) {
    const SHORT id = info->lpPrnResolutions[row].sHalftoneId;
    std::memset(g_halftone, 0, sizeof g_halftone);
    if (id > 0 && (size == 0 || GetXPIdata(file, id, g_halftone, size) >= 0))
      answer = reinterpret_cast<LONG_PTR>(g_halftone);
    else
      Tracef(2, "ERROR: halftone data %d of resolution row %d not read.\n", id, row);
  }
  GlobalFreePtr(info);
  ui16::CloseFile16(file);
  return answer;
}
