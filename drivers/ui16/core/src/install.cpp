// The install routine of a printer of this driver.
#include "ui16/install.h"

#include <cstring>
#include <string>

#include "ui16/defaults.h"
#include "ui16/driver_files.h"
#include "ui16/filewrap.h"
#include "ui16/printer_data.h"
#include "ui16/stored_values.h"
#include "ui16/build_hooks.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/module.h"
#include "win/process.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

const DWORD kKeyListSize = 0x7FFF;
const int kValueSize = 128;

LPSTR Writable(LPCSTR s) { return const_cast<LPSTR>(s); }

// [PrinterDriver]: each key becomes printer data of the same name, holding
// what the build makes of its value (BuildDriverKeyValue).
void CopyDriverKeys(LPCSTR device, LPCSTR ini) {
  LPSTR keys = static_cast<LPSTR>(GlobalAllocPtr(GHND, kKeyListSize));
  if (keys == nullptr) {
    Tracef(1, "ERROR: MALLOC(ini_data) failed.  error=%d\n", GetLastError());
    return;
  }
  GetPrivateProfileString(INI_PRINTER_DRIVER, nullptr, "", keys, kKeyListSize, ini);
  for (LPCSTR key = keys; *key != '\0'; key += std::strlen(key) + 1) {
    char value[kValueSize] = {};
    GetPrivateProfileString(INI_PRINTER_DRIVER, key, "", value, sizeof value, ini);
    if (value[0] == '\0') continue;
    const std::string stored = BuildDriverKeyValue(device, key, value);
    if (stored.empty()) continue;
    Tracef(2, "   INI: '%s' = '%s'\n", key, value);
    if (DrvSetPrinterData(Writable(device), Writable(key), REG_SZ, reinterpret_cast<LPBYTE>(Writable(stored.c_str())),
                          DWORD(stored.size() + 1)) != ERROR_SUCCESS)
      Tracef(2, "ERROR: DrvSetPrinterData(%s=%s) failed\n", key, stored.c_str());
  }
  GlobalFreePtr(keys);
}

// The font installer runs on its own, hidden; nobody waits for it. Its
// path is one word of the command line whatever blanks it holds.
void StartFontInstaller(LPCSTR device) {
  char path[DRIVER_PATH_SIZE] = {};
  if (!FindDependentFile(device, "FontInstaller", "FONT.EXE", path)) return;
  Tracef(1, "   Executing font installer '%s'\n", path);
  const UINT rc = WinExec(mfp::QuoteCommandLineWord(path).c_str(), SW_HIDE);
  if (rc < 32) Tracef(2, "ERROR: WinExec(%s) failed.  rc=%d\n", path, rc);
}

// 1 when any margin row (the end row too) is not symmetric.
DWORD ArbitraryMargins(const PRNINFO* info) {
  if (info->lpPrinterMargin == nullptr) return 0;
  for (int i = 0; i <= info->nPrinterMargin; ++i) {
    const PRN_MARGIN& row = info->lpPrinterMargin[i];
    if (row.sRightOffset != row.sLeftOffset || row.sBottomOffset != row.sTopOffset) return 1;
  }
  return 0;
}

void StoreFontSubs(LPCSTR device, const PRNINFO* info, HFILE file) {
  const DWORD size = GetDefaultFontSubs(device, info, file, nullptr, 0, TRUE);
  LPSTR table = static_cast<LPSTR>(GlobalAllocPtr(GHND, size));
  if (table == nullptr) {
    Tracef(0, "ERROR: MALLOC(font_sub) failed\n");
    return;
  }
  GetDefaultFontSubs(device, info, file, table, size, TRUE);
  SetFontSubs(device, table, size);
  GlobalFreePtr(table);
}

void StoreMemory(LPCSTR device, const PRNINFO* info) {
  if (info->lpMemoryCfg == nullptr) return;
  LONG memory = GetXPIAvailMemory(info, SHORT(info->sNativeMem + info->sPreMem));
  if ((info->dwNativeOpt | info->dwPreOpt) & 0x02) memory += info->sDiskMemory;
  SetMemory(device, memory);
}

// The print processor, registered and set on the printer by the installer
// module of the driver's files.
void InstallProcessor(LPCSTR device) {
  char installer[DRIVER_PATH_SIZE] = {}, processor[DRIVER_PATH_SIZE] = {};
  if (!FindDependentFile(device, "PPInstaller", "INPP.EXE", installer)) return;
  const DWORD module = LoadLibraryEx32W(installer, 0, 0);
  if (module == 0) {
    Tracef(2, "ERROR: LoadLibraryEx32(%s) failed.  error=%d\n", installer, GetLastError());
    return;
  }
  auto install = reinterpret_cast<INSTALLPRINTPROCESSOR>(GetProcAddress32W(module, "InstallPrintProcessor"));
  if (install == nullptr) {
    Tracef(1, "ERROR: GetProcAddress32W() failed.  error=%d\n", GetLastError());
  } else if (FindDependentFile(device, "PrintProcessor", "PPR.DLL", processor)) {
    Tracef(2, "   Calling InstallPrintProcessor(%s,%s)\n", device, processor);
    const int rc = install(device, processor);
    Tracef(0, "   InstallPrintProcessor retuned\n");
    switch (rc) {
      case 0: Tracef(0, "ERROR: InstallPrintProcessor() failed.\n"); break;
      case 1: Tracef(0, "   Print processor successfully installed.\n"); break;
      case 2: Tracef(0, "   Print processor already installed.\n"); break;
      default: Tracef(1, "ERROR: Unknown return code from InstallPrintProcessor().  rc=%d\n", rc); break;
    }
  }
  FreeLibrary32W(module);
}

}  // namespace

void initialize(LPDDIGUIINFO priv) {
  TraceEnter("initialize");
  const QLDEVMODE* record = reinterpret_cast<const QLDEVMODE*>(reinterpret_cast<BYTE*>(priv) - QL_PUBLIC_SIZE);
  char device[CCHDEVICENAME + 1];
  CopyDeviceName(&record->dm, device);
  const GUI_INFO* gi = &priv->gui_info;

  char ini[DRIVER_PATH_SIZE] = {};
  if (FindIniFile(device, ini)) CopyDriverKeys(device, ini);
  StartFontInstaller(device);

  char xpi[sizeof gi->tcXPIName + 1] = {};
  std::memcpy(xpi, gi->tcXPIName, sizeof gi->tcXPIName);
  HFILE file = ui16::OpenFile16(xpi, ui16::kReadAccess, FILE_SHARE_READ, nullptr, ui16::kOpenExisting, 0, nullptr);
  if (file == HFILE_ERROR) file = OpenXPI(device);
  LPPRNINFO info = file != HFILE_ERROR ? GetXPIinfo(file) : nullptr;

  if (info != nullptr) {
    SetArbitraryMargins(device, ArbitraryMargins(info));
    if (info->sNumResidentFonts > 0) StoreFontSubs(device, info, file);
  }
  DEVICE_INFO installed;
  std::memcpy(&installed, &gi->DeviceInfo, sizeof installed);
  SetDeviceInfo(device, &installed);
  if (info != nullptr) StoreMemory(device, info);
  InstallProcessor(device);
  BuildInstallSteps(device, record, info);
  GetDefaultsFromINI(device, ini, file, info);

  GlobalFreePtr(info);
  if (file != HFILE_ERROR) ui16::CloseFile16(file);
  Tracef(2, "   sizeof(DEVMODE)=%d  sizeof(DDIGUIINFO)=%d\n", int(sizeof(DEVMODE)), int(sizeof(DDIGUIINFO)));
  Tracef(2, "   sizeof(GUIINFO)=%d  sizeof(bGuiPrivate)=%d\n", int(sizeof(GUI_INFO)), int(sizeof priv->bGUIPrivate));
  Tracef(2, "   ulOEMOffset=%ld  ulOEMSize=%ld\n", gi->OEMData.ulOEMOffset, gi->OEMData.ulOEMSize);
  TraceLeave("initialize");
}
