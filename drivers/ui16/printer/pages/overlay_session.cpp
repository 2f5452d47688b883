// The overlay folder of a session: its list, the flags that say which
// modes are offered, deleting a file of it, and the overlay choice of a
// settings record (ui16/overlay_dialogs.h).
#include <cctype>
#include <cstring>
#include <string>

#include "ui16/overlay_dialogs.h"
#include "ui16/trace.h"
#include "ui16/xpi_format.h"
#include "win/files.h"
#include "win/windowsx.h"

namespace {

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// "%08lX.<extension>": eight hexadecimal digits, the extension (without
// regard to case).
bool OwnName(const std::string& name, const std::string& extension) {
  // The length check comes first and keeps every index below in range. With the extension XYZ a
  // name has 9 + 3 = 12 characters, as in 0000001A.XYZ, with the dot at index 8.
  if (name.size() != 9 + extension.size() || name[8] != '.') return false;
  // Allowing hexadecimal digits alone also rules out a path separator here. The cast is needed
  // because isxdigit is undefined for negative char values other than EOF.
  for (int i = 0; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  for (size_t i = 0; i < extension.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[9 + i])) != std::toupper(static_cast<unsigned char>(extension[i])))
      return false;
  return true;
}

// Whether `o` is one of the overlays deleted and not yet applied.
bool Deleted(const OverlaySession* s, const OVERLAYINFO* o) {
  // Names are compared, not pointers, because a fresh read of the folder makes new entries. The
  // folder counts too, as two folders can hold files of the same name.
  for (const OVERLAYINFO* d = s->lpDeletedOverlayHead; d != nullptr; d = d->lpNext)
    if (Text(d->tcFilename, sizeof d->tcFilename) == Text(o->tcFilename, sizeof o->tcFilename) &&
        Text(d->tcFolder, sizeof d->tcFolder) == Text(o->tcFolder, sizeof o->tcFolder))
      return true;
  return false;
}

}  // namespace

// Replaces the list, so pointers into the old one are no longer valid after this call. The file of
// a deleted overlay stays on disk until the deletion is applied and a plain read would list it
// again, so such entries are taken out here.
void ReadOverlayFolder(OverlaySession* s) {
  FreeOverlayList(s->lpOverlayHead);
  s->lpOverlayHead = nullptr;
  if (s->lpWorking == nullptr || s->lpPrnInfo == nullptr) return;
  const GUI_INFO& g = s->lpWorking->gui.gui_info;
  s->lpOverlayHead = ReadOverlayFiles(Text(g.tcOverlayDir, sizeof g.tcOverlayDir), OverlayExtension(s->tcPrinterName),
                                      s->lpPrnInfo->sPDL, ModelFileName(g.tcXPIName, sizeof g.tcXPIName),
                                      s->tcPrinterFolder);
  for (OVERLAYINFO* o = s->lpOverlayHead; o != nullptr;) {
    OVERLAYINFO* next = o->lpNext;
    if (Deleted(s, o)) {
      if (o->lpPrev != nullptr) o->lpPrev->lpNext = next;
      else s->lpOverlayHead = next;
      if (next != nullptr) next->lpPrev = o->lpPrev;
      GlobalFreePtr(o);
    }
    o = next;
  }
}

DWORD GetOverlayFlags(const OverlaySession* s) {
  const int n = CountOverlays(s->lpOverlayHead);
  DWORD flags = OVERLAY_FLAG_CAPTURE;
  if (n >= 1) flags |= OVERLAY_FLAG_ONE;
  // With no overlays only capture is offered, with one also a single overlay, with two or more
  // also a pair, unless the booklet setting rules that out.
  if (n >= 2 && !s->bBooklet) flags |= OVERLAY_FLAG_TWO;
  return flags;
}

// The result speaks for the overlay file alone; whether the picture went is not reported.
bool DeleteOverlayFiles(const OverlaySession* s, const OVERLAYINFO* overlay) {
  // The folder it was listed in, which a later folder change does not move.
  const std::string folder = Text(overlay->tcFolder, sizeof overlay->tcFolder);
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
  // 0000001A.XYZ gives 0000001A.BMP: the last three characters are exchanged.
  const std::string expected = printerFolder + "\\" + name.substr(0, name.size() - 3) + "BMP";
  if (!picture.empty() && !printerFolder.empty() && picture == expected) DeleteFileA(picture.c_str());
  return deleted;
}

void EndDeletedOverlays(OverlaySession* s, bool deleteFiles) {
  while (OVERLAYINFO* o = s->lpDeletedOverlayHead) {
    // The head moves on before the entry is freed. An entry goes even when its file could not be
    // deleted, so the list ends empty.
    s->lpDeletedOverlayHead = o->lpNext;
    if (deleteFiles) DeleteOverlayFiles(s, o);
    GlobalFreePtr(o);
  }
}

void CopyOverlayChoice(DDIGUIINFO* to, const DDIGUIINFO& from) {
  to->sOverlay = from.sOverlay;
  std::memcpy(to->wcOverlayFile, from.wcOverlayFile, sizeof to->wcOverlayFile);
  std::memcpy(to->wcOverlayFile2, from.wcOverlayFile2, sizeof to->wcOverlayFile2);
  std::memcpy(to->gui_info.tcOverlayDir, from.gui_info.tcOverlayDir, sizeof to->gui_info.tcOverlayDir);
  // Bit 0 alone belongs to the overlay choice: 6 taking it from 5 becomes 7, and the other bits of
  // the target stay.
  to->ulLanguageFeatures = (to->ulLanguageFeatures & ~DWORD(1)) | (from.ulLanguageFeatures & 1);
}

bool SameOverlayChoice(const DDIGUIINFO& a, const DDIGUIINFO& b) {
  // Text stops at the terminator, so bytes left behind it make no difference. The fields are those
  // CopyOverlayChoice copies; a field added to one belongs in the other.
  return a.sOverlay == b.sOverlay && Text(a.wcOverlayFile, sizeof a.wcOverlayFile) == Text(b.wcOverlayFile, sizeof b.wcOverlayFile) &&
         Text(a.wcOverlayFile2, sizeof a.wcOverlayFile2) == Text(b.wcOverlayFile2, sizeof b.wcOverlayFile2) &&
         Text(a.gui_info.tcOverlayDir, sizeof a.gui_info.tcOverlayDir) ==
             Text(b.gui_info.tcOverlayDir, sizeof b.gui_info.tcOverlayDir) &&
         (a.ulLanguageFeatures & 1) == (b.ulLanguageFeatures & 1);
}
