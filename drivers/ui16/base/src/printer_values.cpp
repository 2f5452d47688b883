// Printer data of the user-interface DLL.
#include "ui16/printer_values.h"

#include <cstring>

#include "ui16/trace.h"
#include "win/errors.h"
#include "win/registry.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

// Shared by the getter and the setter below, so both reach the same stored value.
const char kArbitraryMargins[] = "ArbitraryMargins";

// Drops const without copying, only because the Drv calls take non-const string pointers.
LPSTR Writable(LPCSTR s) { return const_cast<LPSTR>(s); }

}  // namespace

// Both type and needed may be null: a local then takes the answer. The return code of the store is
// passed on unchanged, so callers can tell ERROR_FILE_NOT_FOUND from other failures.
DWORD w9xGetPrinterData(LPCSTR device, LPCSTR name, LPDWORD type, LPBYTE buffer, DWORD size,
                        LPDWORD needed) {
  // Items, "Default DevMode" and the named values of the printer's
  // PrinterDriverData key are one store here: a missing value is reported
  // as missing, never as read.
  DWORD localType = 0, localNeeded = 0;
  return DrvGetPrinterData(Writable(device), Writable(name), type ? type : &localType, buffer, int(size),
                           needed ? needed : &localNeeded);
}

// The buffer at out must hold MODEL_NAME_SIZE bytes; lstrcpyn cuts a longer name and terminates
// it.
void GetModelName(LPCSTR device, LPSTR out) {
  char name[MODEL_NAME_SIZE + 1] = {};
  DWORD type = 0, needed = 0;
  const DWORD rc = w9xGetPrinterData(device, INT_PD_PRINTER_MODEL, &type, reinterpret_cast<LPBYTE>(name),
                                     sizeof name, &needed);
  // A stored but empty name counts as missing, and the device name stands in for it.
  if (rc == ERROR_SUCCESS && name[0] != '\0') {
    lstrcpyn(out, name, MODEL_NAME_SIZE);
  } else {
    Tracef(1, "ERROR: Model name not found for device '%s'\n", device);
    lstrcpyn(out, device, MODEL_NAME_SIZE);
  }
}

DWORD GetArbitraryMargins(LPCSTR device) {
  TraceEnter("GetArbitraryMargins");
  DWORD value = 0, type = 0, needed = 0;
  const DWORD rc = w9xGetPrinterData(device, kArbitraryMargins, &type, reinterpret_cast<LPBYTE>(&value),
                                     sizeof value, &needed);
  if (rc != ERROR_SUCCESS) {
    // A value that was never set is an ordinary case and gives 0 without an error line.
    if (rc != ERROR_FILE_NOT_FOUND)
      Tracef(1, "ERROR: REGISTRY_SET(REG_ARBITRARYMARGINS_VALUE) failed.  error=%ld\n", rc);
    value = 0;
  }
  Tracef(1, "<- GetArbitraryMargins  rc=%ld\n", value);
  return value;
}

void SetArbitraryMargins(LPCSTR device, DWORD flag) {
  const DWORD rc = DrvSetPrinterData(Writable(device), Writable(kArbitraryMargins), REG_DWORD,
                                     reinterpret_cast<LPBYTE>(&flag), sizeof flag);
  if (rc != ERROR_SUCCESS) Tracef(1, "ERROR: REGISTRY_SET(REG_ARBITRARYMARGINS_VALUE) failed.  error=%ld\n", rc);
}

// The list is set to null and the count is 0, so GetDimensions adds no forms to its range check.
int GetForms(LPCSTR, LPVOID* list) {
  if (list != nullptr) *list = nullptr;
  return 0;
}
