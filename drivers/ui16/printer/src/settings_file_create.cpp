// The printer's own settings file: its name in printer data, chosen once
// from the millisecond count, and the record written into a new file.
#include <cstdio>
#include <cstring>
#include <string>

#include "ui16/language_module.h"
#include "ui16/printer_folder.h"
#include "ui16/printer_settings_file.h"
#include "ui16/trace.h"
#include "win/files.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/system.h"

namespace {

#define SETTINGS_EXTENSION_ID 2420
// Used when the language module cannot be loaded.
const char kFallbackExtension[] = "QLS";

std::string SettingsExtension(LPCSTR printer) {
  char extension[16] = {};
  HINSTANCE nls = LoadNLS(printer, nullptr);
  if (nls != nullptr) {
    LoadString(nls, SETTINGS_EXTENSION_ID, extension, sizeof extension);
    FreeLibrary(nls);
  }
  if (extension[0] == '\0') {
    Tracef(2, "ERROR: no settings-file extension in the language module of '%s'.\n", printer);
    return kFallbackExtension;
  }
  return extension;
}

bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A free name "%08lX.<extension>" in `folder` for one of the next 16
// millisecond counts; empty when all are taken (a taken name belongs to
// another printer and is never stored).
std::string FreeName(LPCSTR printer, const std::string& folder) {
  const std::string extension = SettingsExtension(printer);
  const DWORD start = GetTickCount();
  for (DWORD n = start; n - start < 16; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "%08lX.%s", static_cast<unsigned long>(n), extension.c_str());
    if (!Exists(folder + "\\" + name)) return name;
  }
  return "";
}

}  // namespace

int CreateSettingsFile(LPCSTR printer, const QLDEVMODE* record, int pdl) {
  TraceEnter("CreateSettingsFile");
  char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
  GetPrinterFolder(printer, folder, sizeof folder);
  int created = 0;
  if (folder[0] == '\0') {
    Tracef(2, "ERROR: no printer folder for '%s'.\n", printer);
  } else if (!GetSettingsFilePath(printer, path, sizeof path)) {
    const std::string name = FreeName(printer, folder);
    if (name.empty()) {
      Tracef(1, "ERROR: no free settings-file name in '%s'; none is stored.\n", folder);
    } else {
      SetSettingsFileName(printer, name.c_str());
      std::snprintf(path, sizeof path, "%s\\%s", folder, name.c_str());
    }
  }
  if (path[0] != '\0' && !Exists(path)) {
    created = 1;
    if (record != nullptr && !ZRB_WriteDevModeToFile(path, record, pdl)) {
      Tracef(1, "ERROR: settings file '%s' could not be written.\n", path);
      created = 0;
    }
  }
  TraceLeave("CreateSettingsFile");
  return created;
}
