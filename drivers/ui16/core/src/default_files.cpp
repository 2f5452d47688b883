// Defaults that come from the driver's files and the locale: the folder for
// driver files, the default custom size and the INI's custom sizes.
#include <cstring>

#include "ui16/defaults.h"
#include "ui16/driver_files.h"
#include "ui16/ini_settings.h"
#include "ui16/trace.h"
#include "ui16/user_locale.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

bool IsFolder(LPCSTR path, DWORD* attributes) {
  *attributes = GetFileAttributes(path);
  return *attributes != INVALID_FILE_ATTRIBUTES && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void GetDefaultDir(LPSTR buffer) { GetSystemDirectory(buffer, DRIVER_PATH_SIZE); }

void GetDefaultDriverFileDir(LPCSTR printer, LPSTR buffer) {
  TraceEnter("GetDefaultDriverFileDir");
  char fallback[DRIVER_PATH_SIZE] = {}, ini[DRIVER_PATH_SIZE] = {};
  GetDefaultDir(fallback);
  lstrcpyn(buffer, fallback, DRIVER_PATH_SIZE);
  if (FindIniFile(printer, ini)) {
    char dir[DRIVER_PATH_SIZE] = {};
    GetPrivateProfileString(INI_PRINTER_DRIVER, "Overlays", fallback, dir, sizeof dir, ini);
    DWORD attributes = 0;
    if (IsFolder(dir, &attributes)) {
      lstrcpyn(buffer, dir, DRIVER_PATH_SIZE);  // an existing folder is taken as it is
    } else if (!CreateDirectory(dir, nullptr) || !IsFolder(dir, &attributes)) {
      Tracef(2, "ERROR: Unable to create default directory '%s'.  error=%d\n", dir, GetLastError());
    } else if (attributes & FILE_ATTRIBUTE_READONLY) {
      Tracef(1, "ERROR: Unable to write to default directory '%s'.\n", dir);
    } else {
      lstrcpyn(buffer, dir, DRIVER_PATH_SIZE);
    }
  }
  Tracef(1, "   dir='%s'\n", buffer);
  TraceLeave("GetDefaultDriverFileDir");
}

void ZRB_DefaultCustomSize(LPSIZE_INFO size, const PRNINFO* info) {
  std::memset(size, 0, sizeof *size);
  const LONG minWidth = info != nullptr ? info->sCustomMinWidth : 0;
  const LONG minLength = info != nullptr ? info->sCustomMinLength : 0;
  if (MetricLocale()) {
    // The next whole millimetre, in hundredths of a millimetre.
    size->lWidth = 100 * (minWidth / 10 + 1);
    size->lLength = 100 * (minLength / 10 + 1);
    size->bMetric = 1;
  } else {
    // The next whole inch.
    size->lWidth = 2540 * (minWidth / 254 + 1);
    size->lLength = 2540 * (minLength / 254 + 1);
    size->bMetric = 0;
  }
}

void GetDefaultsFromINI(LPCSTR printer, LPCSTR iniPath, HFILE, const PRNINFO* info) {
  TraceEnter("GetDefaultsFromINI");
  if (iniPath == nullptr || iniPath[0] == '\0') {
    Tracef(0, "   No INI file.\n");
  } else {
    LPSIZE_INFO sizes = nullptr;
    const int count = ZRB_ReadCustomSizesFromFile(iniPath, INI_PRINTER_SETTINGS, info, &sizes);
    if (count > 0) SetCustomSizes(printer, sizes, count);
    GlobalFreePtr(sizes);
  }
  TraceLeave("GetDefaultsFromINI");
}
