// Defaults that come from the driver's files and the locale: the folder for
// driver files, the default custom size and the INI's custom sizes.
#include <cstring>

#include "ui16/model_defaults.h"
#include "ui16/driver_files.h"
#include "ui16/ini_values.h"
#include "ui16/stored_values.h"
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
    // The INI gives defaults: a printer that has custom sizes of its own
    // keeps them (its settings folder may have been made anew).
    LPSIZE_INFO stored = nullptr;
    const int have = GetCustomSizes(printer, nullptr, &stored);
    GlobalFreePtr(stored);
    if (have > 0) {
      Tracef(1, "   keeping the printer's %d custom sizes\n", have);
    } else {
      LPSIZE_INFO sizes = nullptr;
      const int count = ZRB_ReadCustomSizesFromFile(iniPath, INI_PRINTER_SETTINGS, info, &sizes);
      if (count > 0) SetCustomSizes(printer, sizes, count);
      GlobalFreePtr(sizes);
    }
  }
  TraceLeave("GetDefaultsFromINI");
}

void GetDefaultDeviceInfo(LPCSTR printer, const PRNINFO* info, LPDEVICE_INFO out, BOOL useIni) {
  std::memset(out, 0, sizeof *out);
  if (info != nullptr) {
    out->dwSources = info->dwNativeSrc | info->dwPreSrc;
    out->dwDestinations = info->dwNativeDst | info->dwPreDst;
    out->dwOptions = info->dwNativeOpt | info->dwPreOpt;
    out->dwTotalMemory = DWORD(LONG(SHORT(info->sNativeMem + info->sPreMem)));
  }
  if (useIni) {
    char ini[DRIVER_PATH_SIZE] = {};
    if (FindIniFile(printer, ini)) ZRB_ReadDeviceInfoFromFile(ini, INI_PRINTER_SETTINGS, out);
  }
  Tracef(4, "   Sources=0x%08lX  Destinations=0x%08lX  Options=0x%08lX  Memory=%d\n", out->dwSources,
         out->dwDestinations, out->dwOptions, out->dwTotalMemory);
}
