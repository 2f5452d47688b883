// The printer's stored default settings and its model.
#include <cstring>

#include "gui_call.h"
#include "ui16/driver_files.h"
#include "ui16/printer_data.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/gdi.h"
#include "win/messages.h"
#include "win/printerdata.h"
#include "win/registry.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

// A printer name argument, bounded.
struct DeviceArg {
  explicit DeviceArg(LPCSTR device) { lstrcpyn(name, device != nullptr ? device : "", sizeof name); }
  char name[DRIVER_PATH_SIZE];
};

}  // namespace

extern "C" {

LONG GUIGETPRINTERDATA(LPCSTR device, QLDEVMODE* output, LPVOID) {
  const DeviceArg printer(device);
  return GetDevMode(printer.name, output);
}

LONG GUIGETPRINTERMODEL(LPSTR path, LPCSTR device, LPSTR model) {
  const DeviceArg printer(device);
  GetModelName(printer.name, model);
  return FindDependentFile(printer.name, "XPI", ".XPI", path);
}

LONG GUISETPRINTERDATA(LPCSTR device, const QLDEVMODE* record) {
  DeviceArg printer(device);
  // What is stored is read back by other jobs and sheets: the run-time
  // links of this one stay out of it.
  QLDEVMODE stored;
  std::memcpy(&stored, record, sizeof stored);
  ClearRunTimeSlots(&stored);
  const DWORD rc = DrvSetPrinterData(printer.name, INT_PD_DEFAULT_DEVMODE, REG_BINARY,
                                     reinterpret_cast<LPBYTE>(&stored), QLDEVMODE_SIZE);
  if (rc != ERROR_SUCCESS) Tracef(0, "ERROR: Unable to save devmode to the registry.\n");
  // Whether stored or not, GDI keeps the settings as the device's
  // environment and every top-level window hears of the change.
  SetEnvironment(printer.name, &stored, QLDEVMODE_SIZE);
  SendMessage(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(printer.name));
  return rc == ERROR_SUCCESS ? 1 : 0;
}

}  // extern "C"
