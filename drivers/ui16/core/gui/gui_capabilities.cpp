// The GUI functions that answer fixed values or hand a capability query to
// GuiDeviceCapabilities for the record's printer.
#include <cstring>

#include "gui_call.h"
#include "ui16/caps.h"
#include "ui16/trace.h"
#include "win/strings.h"

namespace {

LONG Capability(LPDDIGUIINFO priv, int index, LPVOID output) {
  GuiCall call(priv);
  return GuiDeviceCapabilities(call.device, index, output);
}

}  // namespace

extern "C" {

LONG GUIBINADJUST(LPDDIGUIINFO) { return 256; }
LONG GUIBINNAMES(LPDDIGUIINFO priv, LPVOID output) { return Capability(priv, DC_BINNAMES, output); }
LONG GUIBINS(LPDDIGUIINFO priv, LPVOID output) { return Capability(priv, DC_BINS, output); }
LONG GUICOPIES(LPDDIGUIINFO) { return 0x7FFF; }
LONG GUIDEFAULTS(LPVOID, LPVOID) { return 0; }
LONG GUIDUPLEX(LPDDIGUIINFO priv) { return Capability(priv, DC_DUPLEX, nullptr); }
LONG GUIMAXEXTENT(LPDDIGUIINFO priv) { return Capability(priv, DC_MAXEXTENT, nullptr); }
LONG GUIMINEXTENT(LPDDIGUIINFO priv) { return Capability(priv, DC_MINEXTENT, nullptr); }
LONG GUIPAPERNAMES(LPDDIGUIINFO priv, LPVOID output) { return Capability(priv, DC_PAPERNAMES, output); }
LONG GUIPAPERSIZE(LPDDIGUIINFO priv, LPVOID output) { return Capability(priv, DC_PAPERSIZE, output); }
LONG GUIPAPERS(LPDDIGUIINFO priv, LPVOID output) { return Capability(priv, DC_PAPERS, output); }
LONG GUIPRINTERDATA(LPVOID, LPVOID, LPVOID, LPVOID) { return 0; }
LONG GUIENUMRESOLUTIONS(LPDDIGUIINFO priv, LPVOID output) { return Capability(priv, DC_ENUMRESOLUTIONS, output); }
// The pages-per-sheet choices (a list of 32-bit counts), exported by name
// only: the driver asks it for DEVICECAPABILITIES' DC_NUP.
LONG GUINUP(LPDDIGUIINFO priv, LPVOID output) { return Capability(priv, DC_NUP, output); }

// TrueType fonts are downloaded as outlines; with resident fonts they may
// also be replaced by device fonts.
LONG GUITRUETYPE(LPDDIGUIINFO priv) {
  const LONG kDownloadOutline = 8, kSubstituteDevice = 4;
  return kDownloadOutline | (priv->ulNumResFonts != 0 ? kSubstituteDevice : 0);
}

LONG GUIFILEDEPENDENCIES(LPDDIGUIINFO priv, LPSTR output) {
  if (output != nullptr) {
    const std::string path = ModelPath(&priv->gui_info);
    std::memcpy(output, path.c_str(), path.size() + 1);
  }
  return 1;
}

}  // extern "C"
