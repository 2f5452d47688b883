// The overlay folder of a session: its list, the flags that say which
// modes are offered, and deleting a file of it (ui16/overlay_dialogs.h).
#include <cctype>
#include <cstring>
#include <string>

#include "ui16/overlay_dialogs.h"
#include "ui16/trace.h"
#include "ui16/xpi_format.h"
#include "win/files.h"

namespace {

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// "%08lX.<extension>": eight hexadecimal digits, the extension (without
// regard to case).
bool OwnName(const std::string& name, const std::string& extension) {
  if (name.size() != 9 + extension.size() || name[8] != '.') return false;
  for (int i = 0; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  for (size_t i = 0; i < extension.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[9 + i])) != std::toupper(static_cast<unsigned char>(extension[i])))
      return false;
  return true;
}

}  // namespace

void ReadOverlayFolder(OverlaySession* s) {
  FreeOverlayList(s->lpOverlayHead);
  s->lpOverlayHead = nullptr;
  if (s->lpWorking == nullptr || s->lpPrnInfo == nullptr) return;
  const GUI_INFO& g = s->lpWorking->gui.gui_info;
  s->lpOverlayHead = ReadOverlayFiles(Text(g.tcOverlayDir, sizeof g.tcOverlayDir), OverlayExtension(s->tcPrinterName),
                                      s->lpPrnInfo->sPDL, ModelFileName(g.tcXPIName, sizeof g.tcXPIName),
                                      s->tcPrinterFolder);
}

DWORD GetOverlayFlags(const OverlaySession* s) {
  const int n = CountOverlays(s->lpOverlayHead);
  DWORD flags = OVERLAY_FLAG_CAPTURE;
  if (n >= 1) flags |= OVERLAY_FLAG_ONE;
  if (n >= 2 && !s->bBooklet) flags |= OVERLAY_FLAG_TWO;
  return flags;
}

bool DeleteOverlayFiles(const OverlaySession* s, const OVERLAYINFO* overlay) {
  const GUI_INFO& g = s->lpWorking->gui.gui_info;
  const std::string folder = Text(g.tcOverlayDir, sizeof g.tcOverlayDir);
  const std::string name = Text(overlay->tcFilename, sizeof overlay->tcFilename);
  if (folder.empty() || !OwnName(name, OverlayExtension(s->tcPrinterName))) {
    Tracef(1, "   overlay %s: not deleted (not a name the system made)\n", name.c_str());
    return false;
  }
  const bool deleted = DeleteFileA((folder + "\\" + name).c_str()) != FALSE;
  // The picture only where the system puts it: the printer folder, under
  // the overlay's own name.
  const std::string picture = Text(overlay->tcPicture, sizeof overlay->tcPicture);
  const std::string printerFolder = Text(s->tcPrinterFolder, sizeof s->tcPrinterFolder);
  const std::string expected = printerFolder + "\\" + name.substr(0, name.size() - 3) + "BMP";
  if (!picture.empty() && !printerFolder.empty() && picture == expected) DeleteFileA(picture.c_str());
  return deleted;
}
