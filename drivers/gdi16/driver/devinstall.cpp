// DEVINSTALL: a printer of this driver was installed or its port changed.
// The printer is found among the installed ones; a new installation gets
// its default settings stored and the user-interface module's install
// routine run.
#include <cstdio>
#include <cstring>

#include "settings.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/printerdata.h"
#include "win/registry.h"
#include "win/strings.h"

using namespace imgdrv;

namespace {

constexpr DWORD kValueSize = 32;  // "Printer Driver" and "Port" are read so far

bool ReadValue(HKEY key, const char* name, char (&out)[kValueSize + 1]) {
  std::memset(out, 0, sizeof out);
  DWORD type = 0, size = kValueSize;
  return RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(out), &size) == ERROR_SUCCESS;
}

// The stored default settings' size, or 0 when there are none.
DWORD StoredSettingsSize(LPSTR printer) {
  DWORD type = 0, needed = 0;
  return DrvGetPrinterData(printer, INT_PD_DEFAULT_DEVMODE, &type, nullptr, 0, &needed) == ERROR_SUCCESS ? needed : 0;
}

// The installed printer of `model` on `port`, and whether it needs its
// default settings stored.
bool FindInstalledPrinter(LPCSTR model, LPCSTR port, char (&printer)[PATH_SIZE], bool* needDefaults) {
  printer[0] = '\0';
  *needDefaults = false;
  const bool network = port && port[0] == '\\' && port[1] == '\\';
  HKEY printers;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, MFP_PRINTERS_KEY, 0, KEY_READ, &printers) != ERROR_SUCCESS) {
    lstrcpyn(printer, model, sizeof printer);
    *needDefaults = true;
    return true;
  }
  bool found = false;
  char name[PATH_SIZE];
  for (DWORD i = 0; !found && RegEnumKey(printers, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
    HKEY key;
    if (RegOpenKeyEx(printers, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    char driver[kValueSize + 1], itsPort[kValueSize + 1];
    const bool matches = ReadValue(key, PD_PRINTER_DRIVER, driver) && ReadValue(key, "Port", itsPort) &&
                         lstrcmpi(driver, model) == 0 && port && lstrcmpi(itsPort, port) == 0;
    RegCloseKey(key);
    if (!matches) continue;
    if (network) {
      DWORD type = 0, needed = 0, value = 1;
      if (DrvGetPrinterData(name, const_cast<LPSTR>("QLNetworkInstalled"), &type, nullptr, 0, &needed) ==
          ERROR_SUCCESS)
        continue;  // installed before
      DrvSetPrinterData(name, const_cast<LPSTR>("QLNetworkInstalled"), REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                        sizeof value);
    } else if (StoredSettingsSize(name) == DWORD(PUBLIC_SIZE + PrivateSize())) {
      continue;  // set up already
    }
    lstrcpyn(printer, name, sizeof printer);
    *needDefaults = StoredSettingsSize(name) == 0;
    found = true;
  }
  RegCloseKey(printers);
  return found;
}

}  // namespace

extern "C" INT DEVINSTALL(HWND, LPCSTR model, LPCSTR oldPort, LPCSTR newPort) {
  TraceEnter("DEVINSTALL");
  if (!model || (!oldPort && !newPort)) return -1;
  char printer[PATH_SIZE];
  bool needDefaults = false;
  if (!FindInstalledPrinter(model, newPort, printer, &needDefaults) || printer[0] == '\0') {
    Tracef(2, "ERROR: DEVINSTALL: no printer of %s on %s\n", model, newPort ? newPort : "");
    return -1;
  }
  const bool samePort = oldPort && newPort && lstrcmpi(oldPort, newPort) == 0;
  if (samePort) needDefaults = true;
  if (oldPort && !samePort) return 1;  // a port change needs nothing

  UseGuiOfPrinter(printer);
  LPDEVMODE record = AllocWorkingRecord();
  if (!record) return -1;
  if (needDefaults) {
    BuildDefaultDevMode(record, printer, newPort);
    GuiSetPrinterData(printer, record);
  } else {
    GuiGetPrinterData(printer, record);
  }
  GuiGetValue(kValInstall, PrivateOf(record));
  FreeWorkingRecord(record);
  TraceLeave("DEVINSTALL");
  return 1;
}
