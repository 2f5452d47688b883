// The printer build's part of the settings core: its presets of the
// defaults, its own GUIGETVALUE selectors and
// the lengths only its record has, and its language module.
#include <cstring>
#include <string>

#include "ui16/build_hooks.h"
#include "ui16/rescale.h"
#include "ui16/halftone_printer.h"
#include "ui16/install_watermarks.h"
#include "ui16/job.h"
#include "ui16/job_watermark.h"
#include "ui16/language_module.h"
#include "ui16/printer_settings_file.h"

void ApplyBuildPresets(QLDEVMODE* record) {
  // The sheet's own state starts with nothing chosen.
  GUI_INFO& gi = record->gui.gui_info;
  record->gui.sInsertPageOffset = QL_EXCEPTIONINFO_OFFSET;
  gi.bColorPageCheck = 0;
  gi.sSetupSelection = -1;
  gi.sEasySetIndex = -1;
  gi.sEasySetState = 0;
  std::memset(gi.tcOptionsText, 0, sizeof gi.tcOptionsText);
}

void FinishBuildDefaults() {}

std::string BuildDriverKeyValue(LPCSTR, LPCSTR, LPCSTR value) { return value; }

void BuildInstallSteps(LPCSTR device, const QLDEVMODE* record, const PRNINFO* info) {
  const int pdl = info != nullptr ? info->sPDL : PDL_PCL6;
  CreateSettingsFile(device, record, pdl);
  InstallIniWatermarks(device, pdl);
}

int StartImageRoadJob(LPCSTR, LPCSTR, QLDEVMODE*, const DEVMODE*, PRINTJOB*, ui16::ocm_data*) {
  // The printer build's job start builds its own output-module data
  // (ui16/ocm_job_text.h); the shared image-language road is not taken.
  return JOB_FAILED;
}

void EndImageRoadJob() {}

const BuildPageRules& PageRulesOfBuild() {
  static const BuildPageRules rules{true, true, 0x400000};
  return rules;
}

void FillPictureWatermark(LPCSTR, const QLDEVMODE* record, PRINTJOB*, WMINFO* wm) {
  const DDIGUIINFO& g = record->gui;
  // A file the watermark maker rendered (36): the driver embeds it. A
  // picture the printer draws itself (6) has no recording to embed.
  if (!(g.ulWMType & QL_WMTYPE_RENDERED_BITS)) {
    DropJobWatermark(wm, "a picture the printer draws has no recording");
    return;
  }
  wm->sWMType = SHORT(QL_WMTYPE_RENDERED_FILE);
  if (!SetJobWatermarkFile(wm, g.wcWMOverlayName, sizeof g.wcWMOverlayName)) return;
  wm->usWMWidth = WORD(g.ulWMWidth);
  wm->usWMHeight = WORD(g.ulWMLength);
  wm->usWMResolution = WORD(g.sWMResolution);
  // The position code of the watermark (ui16/job_records.h: byte 168).
  wm->cReserved[0] = BYTE(g.usWMPlacement);
}

bool BuildValue(DWORD selector, LPCSTR device, const DDIGUIINFO& g, LONG_PTR* answer) {
  switch (selector) {
    case 0x00010000: *answer = PrinterHalftone(device, g); return true;
    case 0x00000050: *answer = LONG(g.ulReserved0); return true;
    case 0x00000060: *answer = g.usBindingMode; return true;
    case 0x00000061: *answer = g.lBindLongBack; return true;
    case 0x00000062: *answer = g.lBindShortBack; return true;
    case 0x01000001: *answer = g.sMaxPageFeature; return true;
    case 0x01000014: *answer = g.sPageBorderLength; return true;
    default: return false;
  }
}

HINSTANCE BuildLanguageModule(LPCSTR printer) { return LoadNLS(printer, nullptr); }

void RescaleBuildLengths(DDIGUIINFO& g, LONG newRes, LONG oldRes) {
  g.lBindLongBack = ScaledLength<LONG>(g.lBindLongBack, newRes, oldRes);
  g.lBindShortBack = ScaledLength<LONG>(g.lBindShortBack, newRes, oldRes);
}
