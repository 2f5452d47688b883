// GUIGETVALUE: one value of the settings or the model per selector, and the
// DLL's start routine.
#include <algorithm>
#include <cstring>

#include "gui_call.h"
#include "ui16/build_hooks.h"
#include "ui16/defaults.h"
#include "ui16/driver_files.h"
#include "ui16/filewrap.h"
#include "ui16/install.h"
#include "ui16/printer_data.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "ui16/user_locale.h"
#include "win/module.h"
#include "win/windowsx.h"

namespace {

HINSTANCE g_instance = nullptr;

// Buffers whose address the answer hands out: a later call of the same
// selector overwrites them.
char g_scannerPath[DRIVER_PATH_SIZE];
BYTE g_halftone[GUI_HALFTONE_BUFFER_SIZE];

LONG_PTR Pointer(const void* p) { return reinterpret_cast<LONG_PTR>(p); }

// A value of the printer's model description, read for this call.
template <class Get>
LONG_PTR FromModel(const char* device, Get get) {
  const HFILE file = OpenXPI(device);
  LPPRNINFO info = file != HFILE_ERROR ? GetXPIinfo(file) : nullptr;
  const LONG_PTR value = info != nullptr ? get(info) : 0;
  GlobalFreePtr(info);
  if (file != HFILE_ERROR) ui16::CloseFile16(file);
  return value;
}

// The model's halftone matrix in the DLL's buffer. Its length comes from
// the model's own matrix width (the record's may come from anywhere), and
// the copy stays inside the model's section and the buffer.
LONG_PTR Halftone(const char* device) {
  return FromModel(device, [](const PRNINFO* info) -> LONG_PTR {
    if (info->lpusHalftone == nullptr) return 0;
    const DWORD width = DWORD(info->sHalftoneWidth);
    DWORD length = (width * width * 32) & 0xFFFF;
    const DWORD offset = DWORD(reinterpret_cast<const BYTE*>(info->lpusHalftone) - info->lpSection);
    const DWORD inSection = info->cbSection - offset;
    if (length > inSection || length > sizeof g_halftone) {
      Tracef(1, "ERROR: halftone of %ld bytes cut to what the model and the buffer hold\n", length);
      length = std::min<DWORD>(inSection, sizeof g_halftone);
    }
    std::memset(g_halftone, 0, sizeof g_halftone);
    std::memcpy(g_halftone, info->lpusHalftone, length);
    return Pointer(g_halftone);
  });
}

LONG_PTR Group0(DWORD item, const GuiCall& call) {
  const DDIGUIINFO& g = *call.gui;
  switch (item) {
    case 0x0001: return g.sCollate != 0 || g.sBookletPrint != 0 ? 1 : 0;
    case 0x0002: return LONG(g.ulNumResFonts);
    case 0x0010: return FromModel(call.device, [](const PRNINFO* i) { return LONG_PTR(LONG(i->dwICCManufacturer)); });
    case 0x0020: return g.sMargins == 2 ? 1 : 0;  // 2: the user's margins
    case 0x0021: return g.sMarginLeft;
    case 0x0022: return g.sMarginRight;
    case 0x0024: return g.sMarginTop;
    case 0x0028: return g.sMarginBottom;
    case 0x0030: return g.usCenterMargin;
    case 0x0031: return g.usOuterMargin;
    case 0x0040: return FromModel(call.device, [](const PRNINFO* i) { return LONG_PTR(LONG(i->dwICCModel)); });
    case 0x0080: return g.sLanguageLevel;
    case 0x0200: return g.sBitmapFonts;
    case 0x0400: return LONG(g.ulNumResFonts);
    case 0x0800: return LONG(g.ulLanguageFeatures);
    case 0x1000: return g.cCollatePJL[0] != '\0' ? Pointer(g.cCollatePJL) : 0;
    case 0x2000: return g.sBackCover == 2 ? (g.sBackDuplex != 0 ? 1 : 42) : 0;
    case 0x4000: return Pointer(g.wcDefaultFont);
    case 0x8000: return LONG(g.ulDefaultFontSize);
    default: return 0;
  }
}

LONG_PTR Group0100(DWORD item, const GuiCall& call) {
  switch (item) {
    case 0x0002: initialize(call.gui); return 0;
    case 0x0003: GetDefaultDevMode(call.device, call.device, call.record, TRUE); return 1;
    case 0x0004: return call.gui->sPageBorderWidth;
    case 0x0008: return call.gui->sDoNotReportFonts;
    default: return 0;
  }
}

LONG_PTR Group1000(DWORD item, const DDIGUIINFO& g) {
  switch (item) {
    case 0x0001: return g.sContrast;
    case 0x0002: return g.sBrightness;
    case 0x0004: return g.sHalftoneFrequency;
    case 0x0008: return g.sHalftoneAngle;
    default: return 0;
  }
}

// The selectors whose item is 0.
LONG_PTR ItemZero(DWORD group, const GuiCall& call) {
  const DDIGUIINFO& g = *call.gui;
  switch (group) {
    case 0x0001: return g.ulHalftone == 2 ? Halftone(call.device) : LONG(g.ulHalftone);
    case 0x0002: return LONG(g.ulResolution);
    case 0x0004: return GetMemory(call.device);
    case 0x0008: return GetDefaultPaper();
    case 0x0010: return g.sRotate180;
    case 0x0020: return g.sBookletPrint;
    case 0x0080: return LONG(g.ulHalftoneDim);
    case 0x0100: return g.lBindLong;
    case 0x0200: return g.lBindShort;
    case 0x0400: return LONG(GetArbitraryMargins(call.device));
    case 0x0800: return LONG(g.ulColorMode);
    case 0x1000: return g.sNoPJL;
    case 0x2000: return g.sBlackText;
    case 0x4000: return g.sNumColors;
    case 0x8000: return g.sReverseOrder;
    default: return 0;
  }
}

}  // namespace

extern "C" {

BOOL LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
  g_instance = instance;
  return TRUE;
}

LONG_PTR GUIGETVALUE(DWORD selector, LPDDIGUIINFO priv) {
  const DWORD group = selector >> 16, item = selector & 0xFFFF;
  if (selector == GUI_VALUE_PRIVATE_SIZE) return QL_DRIVEREXTRA;
  if (priv == nullptr) return 0;
  if (selector == GUI_VALUE_MODULE_PATH) {
    // The argument is a 260-byte buffer here, not a private part.
    return LONG(GetModuleFileName(g_instance, reinterpret_cast<LPSTR>(priv), DRIVER_PATH_SIZE));
  }
  const GuiCall call(priv);
  LONG_PTR answer = 0;
  if (BuildValue(selector, call.device, *call.gui, &answer)) return answer;
  if (selector == GUI_VALUE_SCANNER_PATH)
    return FindDependentFile(call.device, "QLscan", "SCAN.DLL", g_scannerPath) ? Pointer(g_scannerPath) : 0;
  if (group == 0xFFFF) {
    // A 32-bit value inside the reserved area bFuture (it may run on into
    // the bytes behind it).
    if (item >= sizeof call.gui->bFuture) return 0;
    DWORD value = 0;
    std::memcpy(&value, call.gui->bFuture + item, sizeof value);
    return LONG(value);
  }
  if (group == 0x0000) return Group0(item, call);
  if (group == 0x0100) return item == 0 ? ItemZero(group, call) : Group0100(item, call);
  if (group == 0x1000) return item == 0 ? ItemZero(group, call) : Group1000(item, *call.gui);
  return item == 0 ? ItemZero(group, call) : 0;
}

}  // extern "C"
