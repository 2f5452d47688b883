// Overlay capture at job start.
#include "ui16/overlay_capture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ui16/language_module.h"
#include "ui16/model_defaults.h"
#include "ui16/overlay_create.h"
#include "ui16/overlay_files.h"
#include "ui16/sheet_message.h"
#include "ui16/trace.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/strings.h"
#include "win/system.h"
#include "win/user.h"

namespace {

// The printer cannot make overlays: the user is told in the message
// dialog of the printer's language module.
void TellNoOverlays(LPCSTR device) {
  NLS_CHOICE choice{};
  HINSTANCE nls = LoadNLS(device, &choice);
  if (ShowLanguageMessage(GetActiveWindow(), nls, choice.tcHelpFile, MSG_OVERLAY_REFUSED, 0) < 0)
    Tracef(0, "ERROR: the refused overlay could not be told for %s\n", device);
  if (nls != nullptr) FreeLibrary(nls);
}

}  // namespace

bool RunOverlayCreateDialog(LPCSTR device, LPCSTR path, LPSTR description, SHORT* positioning) {
  OVERLAYCREATE r{};
  NLS_CHOICE choice{};
  r.hResource = LoadNLS(device, &choice);
  lstrcpyn(r.tcHelpFile, choice.tcHelpFile, sizeof r.tcHelpFile);
  if (r.hResource == nullptr) {
    Tracef(0, "ERROR: no language module for %s\n", device);
    return false;
  }
  lstrcpyn(r.tcFilename, path, sizeof r.tcFilename);
  r.bPosition = *positioning;
  const INT_PTR rc = DialogBoxParamA(r.hResource, MAKEINTRESOURCEA(IDD_OVERLAY_CREATE), GetActiveWindow(),
                                     GUIOVERLAYCREATEDLGPROC, reinterpret_cast<LPARAM>(&r));
  FreeLibrary(r.hResource);
  if (rc != 0) return false;
  std::memcpy(description, r.tcDescription, OVERLAY_DESCRIPTION_SIZE);
  description[OVERLAY_DESCRIPTION_SIZE - 1] = '\0';
  return true;
}

int PrepareOverlayCapture(LPCSTR device, const QLDEVMODE* record, MAKEOVL* request) {
  if (request->bPSNoOverlay) {
    Tracef(0, "ERROR: overlays cannot be made for this printer\n");
    TellNoOverlays(device);
    return -1;
  }
  const DDIGUIINFO& g = record->gui;
  std::string folder(g.gui_info.tcOverlayDir, strnlen(g.gui_info.tcOverlayDir, sizeof g.gui_info.tcOverlayDir));
  // Settings that never went through the sheet may name no folder: the
  // default one holds the new overlay, as the sheet would have settled.
  if (folder.empty()) {
    char fallback[MAX_PATH] = {};
    GetDefaultDriverFileDir(device, fallback);
    folder.assign(fallback, strnlen(fallback, sizeof fallback));
  }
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
  const int m = std::snprintf(line, sizeof line, ",%s,%d,%d,%ld,%d,%s", ModelFileName(g.gui_info.tcXPIName, sizeof g.gui_info.tcXPIName).c_str(),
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
