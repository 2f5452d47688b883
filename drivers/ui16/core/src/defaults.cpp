// The default settings record and the default installed options.
#include "ui16/defaults.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ui16/build_hooks.h"
#include "ui16/caps.h"
#include "ui16/driver_files.h"
#include "ui16/filewrap.h"
#include "ui16/ini_settings.h"
#include "ui16/trace.h"
#include "ui16/user_locale.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

const int kNameSize = 260;

void PutText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  lstrcpyn(field, text, int(size));
}

// The model's default media row (counted from 0), -1 when it names none.
int DefaultMediaRow(const PRNINFO* info) {
  const int media = info->sDefaultMediaTypeIndex - 1;  // counted from 1
  return media >= 0 && media < info->nMediaType ? media : -1;
}

// Page-language presets: the exception data's offset, and PostScript's
// font reporting and monochrome colour count.
void ApplyLanguage(QLDEVMODE* r, const PRNINFO* info) {
  DDIGUIINFO& g = r->gui;
  g.sExceptionInfoOffset = QL_EXCEPTIONINFO_OFFSET;
  if (info->sPDL == PDL_POSTSCRIPT) {
    g.sDoNotReportFonts = 0;
    if (info->sColorMode == COLORMODE_MONO) g.sNumColors = 2;
  }
}

// The installed options (duplex turns the duplex field on) and the
// model's language features.
void ApplyDeviceInfo(LPCSTR printer, QLDEVMODE* r, const PRNINFO* info, BOOL useIni) {
  GUI_INFO* gi = GuiInfo(r);
  GetDefaultDeviceInfo(printer, info, &gi->DeviceInfo, useIni);
  if (gi->DeviceInfo.dwOptions & DI_OPTION_DUPLEX) {
    r->dm.dmFields |= DM_DUPLEX;
    r->dm.dmDuplex = DMDUP_SIMPLEX;
  }
  r->gui.ulLanguageFeatures |= info->dwLanguageFeatures;
}

// Halftone data first, the resident fonts behind it (32 bits: a 32 x 32
// halftone must not wrap), then the default faces.
void ApplyHalftoneAndFonts(QLDEVMODE* r, const PRNINFO* info) {
  DDIGUIINFO& g = r->gui;
  const DWORD width = DWORD(info->sHalftoneWidth);
  g.ulHalftoneOffset = 0;
  g.ulHalftoneDim = width;
  if (width != 0) g.ulHalftone = 2;
  g.ulResFontOffset = g.ulHalftoneOffset + width * width * 32;
  g.ulNumResFonts = DWORD(info->sNumResidentFonts);
  g.ulDefaultFontSize = DWORD(info->sDefaultFontSize);
  if (info->lpDefaultFont != nullptr) PutText(g.wcDefaultFont, sizeof g.wcDefaultFont, info->lpDefaultFont);
  if (info->lpDefaultPropFont != nullptr)
    PutText(g.wcDefaultPropFont, sizeof g.wcDefaultPropFont, info->lpDefaultPropFont);
}

// The language level, the installed sources, the default bin of every
// sheet kind and the default media of every sheet kind: its name where the
// build's record keeps names, else its index (counted from 1).
void ApplySourcesAndMedia(QLDEVMODE* r, const PRNINFO* info) {
  DDIGUIINFO& g = r->gui;
  GUI_INFO* gi = GuiInfo(r);
  g.sLanguageLevel = info->sPDLlevel;
  KeepDefaultSources(*gi);
  r->dm.dmDefaultSource = g.sSeparatorBin = g.sFrontBin = g.sBackBin = g.sInsertPageBin = info->sDefaultWinSource;

  const int media = DefaultMediaRow(info);
  if (media < 0) return;
  char word[sizeof info->lpMediaType[0].cMedia + 1] = {};
  std::memcpy(word, info->lpMediaType[media].cMedia, sizeof info->lpMediaType[0].cMedia);
  for (MediaKind kind : {kMediaType, kSeparatorMedia, kFrontMedia, kBackMedia, kInsertPageMedia}) {
    const TextField field = MediaName(g, kind);
    if (field.exists())
      PutWhole(field.text, field.size, word, "media name");
    else
      SetMediaIndex(g, kind, SHORT(media + 1));
  }
}

// The default resolution row, and the default paper with its size.
void ApplyResolutionAndPaper(QLDEVMODE* r, const PRNINFO* info) {
  DEVMODE& dm = r->dm;
  GuiInfo(r)->sResolution = info->sDefaultResolution;
  if (info->sDefaultResolution >= 0 && info->sDefaultResolution < info->nResolutions) {
    const QLRESOLUTION& res = info->lpResolutions[info->sDefaultResolution];
    r->gui.ulResolution = DWORD(res.sWinResolution);
    dm.dmPrintQuality = res.sXResolution;
    dm.dmYResolution = res.sYResolution;
  }

  SHORT width16 = 0, length16 = 0;
  dm.dmPaperSize = GetDefaultPaper();
  BuildDimensions(nullptr, info, dm.dmPaperSize, &width16, &length16);
  dm.dmPaperWidth = width16;
  dm.dmPaperLength = length16;
}

// A colour model's colour defaults: the image language keeps its screening
// and colour format, the others get colour commands and colour matching.
void ApplyColor(QLDEVMODE* r, const PRNINFO* info) {
  DEVMODE& dm = r->dm;
  DDIGUIINFO& g = r->gui;
  GUI_INFO* gi = GuiInfo(r);
  g.ulColorMode = DWORD(info->sColorMode);
  if (info->sColorMode != COLORMODE_COLOR) return;
  dm.dmColor = DMCOLOR_COLOR;
  gi->sColorCorrection = info->sDefaultColorCorrection;
  SetColorSelections(gi, info);
  if (info->sPDL == PDL_IMAGE) {
    dm.dmFields |= DM_COLOR;
    gi->sScreening = info->sDefaultScreening;
    gi->dwColorFormat = info->dwDefaultColorFormat;
    gi->sProfile = 0;
    gi->sScreen = 0;
    return;
  }
  SetColorCommands(&g, info);
  dm.dmFields |= DM_COLOR | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE;
  const int c = info->sDefaultColorCorrection;
  const bool two = c >= 0 && c < info->nColorCorrections && info->lpColorCorrections[c].dwColorCorrection == 2;
  dm.dmICMMethod = two ? 2 : 1;
  dm.dmICMIntent = info->dwDefaultIntent;
  const int media = DefaultMediaRow(info);
  dm.dmMediaType = media >= 0 ? info->lpMediaType[media].dwMediaType : 1;
}

// PJL: none for a PostScript model that takes none, the collation command
// when the model collates, and the default output destination's string.
void ApplyPjl(QLDEVMODE* r, const PRNINFO* info, HFILE file) {
  DDIGUIINFO& g = r->gui;
  GUI_INFO* gi = GuiInfo(r);
  if (info->sPDL == PDL_POSTSCRIPT && (info->dwLanguageFeatures & LANGFEATURE_NO_PJL)) g.sNoPJL = 1;

  if ((gi->DeviceInfo.dwOptions & DI_OPTION_COLLATE) && info->sidCollate != 0) {
    char pjl[XPI_PJLSTRING_MAX + 1] = {};
    GetXPIpjlString(file, info->sidCollate, pjl, sizeof pjl);
    PutWhole(g.cCollatePJL, sizeof g.cCollatePJL, pjl, "collation PJL");
  }
  gi->sOutputPJLsid = info->sDefaultDstPJLsid;
}

// The model's part of the defaults (the template and the build's presets
// are in place), step by step; the driver INI's settings come last.
void ApplyModel(LPCSTR printer, QLDEVMODE* r, const PRNINFO* info, HFILE file, BOOL useIni) {
  ApplyLanguage(r, info);
  ApplyDeviceInfo(printer, r, info, useIni);
  ApplyHalftoneAndFonts(r, info);
  ApplySourcesAndMedia(r, info);
  ApplyResolutionAndPaper(r, info);
  ApplyColor(r, info);
  ApplyPjl(r, info, file);
  ApplyBuildModelDefaults(r, info);
  if (useIni) {
    char ini[kNameSize] = {};
    if (FindIniFile(printer, ini)) ZRB_ReadDevModeFromFile(ini, INI_PRINTER_SETTINGS, r, FALSE, info->sPDL);
  }
}

}  // namespace

void PutWhole(char* field, size_t size, const std::string& text, const char* what) {
  std::memset(field, 0, size);
  if (text.size() < size)
    std::memcpy(field, text.data(), text.size());
  else
    Tracef(2, "ERROR: %s '%s' does not fit, left empty.\n", what, text.c_str());
}

void GetDefaultDevMode(LPCSTR printer, LPCSTR device, QLDEVMODE* record, BOOL useIni) {
  TraceEnter("GetDefaultDevMode");
  // Either name may lie in the record that the template is about to cover.
  char printerName[kNameSize] = {}, deviceName[kNameSize] = {};
  lstrcpyn(printerName, printer, sizeof printerName);
  lstrcpyn(deviceName, device, sizeof deviceName);

  *record = DefaultDevMode;
  DDIGUIINFO& g = record->gui;
  GUI_INFO* gi = GuiInfo(record);
  SetDeviceName(record->dm.dmDeviceName, deviceName, CCHDEVICENAME);
  g.sOverlayDirOffset = QL_OVERLAYDIR_OFFSET;
  g.sGenColorCmdOffset = QL_GENCOLORCMD_OFFSET;

  ApplyBuildPresets(record);

  gi->OEMData.ulOEMVersion = QL_OEM_VERSION;
  gi->OEMData.ulOEMOffset = QL_OEM_OFFSET;
  gi->OEMData.ulOEMSize = QL_OEM_SIZE;
  gi->bMetric = MetricLocale() ? 1 : 0;

  char xpi[kNameSize] = {};
  FindDependentFile(printerName, "XPI", ".XPI", xpi);
  PutWhole(gi->tcXPIName, sizeof gi->tcXPIName, xpi, "model file path");
  const HFILE file = ui16::OpenFile16(gi->tcXPIName, ui16::kReadAccess, FILE_SHARE_READ, nullptr,
                                      ui16::kOpenExisting, 0, nullptr);
  if (file == HFILE_ERROR) Tracef(2, "ERROR: CreateFile(%s) failed.  error=%d\n", gi->tcXPIName, GetLastError());

  LPPRNINFO info = file != HFILE_ERROR ? GetXPIinfo(file) : nullptr;
  if (info != nullptr) ApplyModel(printerName, record, info, file, useIni);
  GlobalFreePtr(info);
  if (file != HFILE_ERROR) ui16::CloseFile16(file);

  FinishBuildDefaults();
  TraceLeave("GetDefaultDevMode");
}
