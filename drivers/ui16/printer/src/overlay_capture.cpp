// Overlay capture at job start.
#include "ui16/overlay_capture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ui16/language_module.h"
#include "ui16/trace.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/system.h"

namespace {

// The file name of the model description: what follows the last backslash.
std::string ModelFileName(const GUI_INFO& gui) {
  const std::string path(gui.tcXPIName, strnlen(gui.tcXPIName, sizeof gui.tcXPIName));
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string OverlayExtension(LPCSTR device) {
  char extension[16] = {};
  if (HINSTANCE nls = LoadNLS(device, nullptr)) {
    LoadStringA(nls, OVERLAY_EXTENSION_STRING, extension, sizeof extension);
    FreeLibrary(nls);
  }
  return extension[0] != '\0' ? extension : "OVL";
}

}  // namespace

bool RunOverlayCreateDialog(LPCSTR, LPCSTR path, LPSTR description, SHORT* positioning) {
  Tracef(1, "   overlay %s: created without a description\n", path);
  description[0] = '\0';
  *positioning = 0;
  return true;
}

int PrepareOverlayCapture(LPCSTR device, const QLDEVMODE* record, MAKEOVL* request) {
  if (request->bPSNoOverlay) {
    Tracef(0, "ERROR: overlays cannot be made for this printer\n");
    return -1;
  }
  const DDIGUIINFO& g = record->gui;
  const std::string folder(g.gui_info.tcOverlayDir, strnlen(g.gui_info.tcOverlayDir, sizeof g.gui_info.tcOverlayDir));
  char path[MAX_PATH];
  const int n = std::snprintf(path, sizeof path, "%s\\%08lX.%s", folder.c_str(), (unsigned long)GetTickCount(),
                              OverlayExtension(device).c_str());
  if (folder.empty() || n < 0 || size_t(n) >= sizeof request->cFileName) {
    Tracef(0, "ERROR: overlay path does not fit\n");
    return 0;
  }
  char description[OVERLAY_DESCRIPTION_SIZE] = {};
  SHORT positioning = 0;
  if (!RunOverlayCreateDialog(device, path, description, &positioning)) return -1;
  description[sizeof description - 1] = '\0';

  char line[sizeof request->cUserName];
  const int m = std::snprintf(line, sizeof line, ",%s,%d,%d,%ld,%d,%s", ModelFileName(g.gui_info).c_str(),
                              record->dm.dmPaperSize, record->dm.dmOrientation, long(LONG(g.ulResolution)),
                              record->dm.dmColor, description);
  if (m < 0 || size_t(m) >= sizeof line) {
    Tracef(0, "ERROR: overlay description line does not fit\n");
    return 0;
  }
  request->bMakeOverlay = 1;
  std::memcpy(request->cFileName, path, size_t(n) + 1);
  std::memcpy(request->cUserName, line, size_t(m) + 1);
  return 1;
}
