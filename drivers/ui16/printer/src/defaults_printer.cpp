// The printer build's own part of a model's defaults: the transparency of
// the further language, the halftones of monochrome PCL5 models from their
// resolution rows, and the options whose value the user types.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ui16/build_hooks.h"
#include "ui16/xpi_format.h"

namespace {

// A monochrome PCL5 model halftones at the default row's dimension; the
// resident fonts lie behind the halftones of every row.
void ApplyHalftones(DDIGUIINFO& g, const PRNINFO* info) {
  const bool colour = info->sColorMode == COLORMODE_COLOR || info->sColorMode == COLORMODE_COLOR_ALT;
  if (info->sPDL != PDL_PCL5 || colour || info->lpPrnResolutions == nullptr) {
    g.ulResFontOffset = 0;
    return;
  }
  const int row = info->sDefaultResolution;
  const SHORT dim = row >= 0 && row < info->nPrnResolutions ? info->lpPrnResolutions[row].sHalftoneDim : 0;
  g.ulHalftoneDim = DWORD(dim > 0 ? dim : 0);
  if (g.ulHalftoneDim != 0) g.ulHalftone = 2;
  uint64_t sum = 0;
  for (int i = 0; i < info->nPrnResolutions; ++i) {
    const int64_t d = info->lpPrnResolutions[i].sHalftoneDim;
    if (d > 0) sum += uint64_t(d * d * 32);
  }
  g.ulResFontOffset = DWORD(sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : sum);
}

// Walking the option rows, the k-th option whose first value row is a
// user value (name 0) selects user value k (as -k), for the eight user
// values the record holds.
void ApplyUserValues(GUI_INFO& gi, const PRNINFO* info) {
  if (info->lpPJLOptions == nullptr || info->lpPJLValues == nullptr) return;
  // The output-module and the PJL option indexes share their bytes; they
  // are reached by bytes, as the record is packed.
  BYTE* index = reinterpret_cast<BYTE*>(&gi) + offsetof(GUI_INFO, sPJLValueIndex);
  int k = 0;
  for (int i = 0; i < info->nPJLOptions && i < QL_OPTIONVALUE_COUNT; ++i) {
    const int first = info->lpPJLOptions[i].sValueIndex;
    if (first < 0 || first >= info->nPJLValues || info->lpPJLValues[first].sidUser != 0) continue;
    if (k == QL_USERVALUE_COUNT) break;
    const SHORT user = SHORT(-++k);
    std::memcpy(index + sizeof(SHORT) * i, &user, sizeof user);
  }
}

}  // namespace

void ApplyBuildModelDefaults(QLDEVMODE* record, const PRNINFO* info) {
  GUI_INFO& gi = record->gui.gui_info;
  if (info->sPDL == PDL_QUILLON) gi.sWMTransparency = 50;
  ApplyHalftones(record->gui, info);
  ApplyUserValues(gi, info);
}
