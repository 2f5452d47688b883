// [Quillon] of a printer's settings file.
#include "ui16/quillon_section.h"

#include <cstring>

#include "ui16/printer_folder.h"
#include "ui16/trace.h"
#include "win/profile.h"

namespace {

void ReadName(LPCSTR printer, LPCSTR key, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  char path[MAX_PATH] = {};
  if (GetSettingsFilePath(printer, path, sizeof path))
    GetPrivateProfileString(INI_QUILLON, key, "", buffer, DWORD(size), path);
}

BOOL WriteName(LPCSTR printer, LPCSTR key, LPCSTR text) {
  char path[MAX_PATH] = {};
  if (text == nullptr || !GetSettingsFilePath(printer, path, sizeof path)) return FALSE;
  if (std::strpbrk(text, "\r\n") != nullptr) {
    Tracef(2, "ERROR: [%s] %s holds a line break, not written.\n", INI_QUILLON, key);
    return FALSE;
  }
  if (!WritePrivateProfileString(INI_QUILLON, key, text, path)) {
    Tracef(2, "ERROR: [%s] %s not written to %s.\n", INI_QUILLON, key, path);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void GetProfile(LPCSTR printer, LPSTR buffer, int size) { ReadName(printer, "Profile", buffer, size); }
void GetScreen(LPCSTR printer, LPSTR buffer, int size) { ReadName(printer, "Screen", buffer, size); }
BOOL SetProfile(LPCSTR printer, LPCSTR text) { return WriteName(printer, "Profile", text); }
BOOL SetScreen(LPCSTR printer, LPCSTR text) { return WriteName(printer, "Screen", text); }
