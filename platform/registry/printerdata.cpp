// Printer data over the registry.
#include "win/printerdata.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "win/errors.h"
#include "win/registry.h"

namespace mfp {
namespace {

// Where one printer-data name lives: a value of the printer key itself or
// of its PrinterDriverData subkey.
struct Slot {
  bool inPrinterKey = false;
  // For an ordinary name this is the caller's own pointer, not a copy, so a Slot must not outlive
  // the call that filled it.
  const char* value = nullptr;
  bool readOnly = false;
};

LONG Locate(const char* name, Slot& slot) {
  // The integer test comes first because such a name is a number in place of a pointer, and
  // strcasecmp would read memory at that address.
  if (IS_INTPRINTERDATA(name)) {
    switch (reinterpret_cast<uintptr_t>(name)) {
      case 1:
        slot = {true, PD_DEFAULT_DEVMODE, false};
        return ERROR_SUCCESS;
      // Readable but not settable: SetPrinterDataByName answers ERROR_ACCESS_DENIED. The same name
      // given as a string is an ordinary value of the driver data subkey.
      case 2:
        slot = {true, PD_PRINTER_DRIVER, true};
        return ERROR_SUCCESS;
      default:
        return ERROR_INVALID_PARAMETER;
    }
  }
  if (strcasecmp(name, PD_DEFAULT_DEVMODE) == 0)
    slot = {true, PD_DEFAULT_DEVMODE, false};
  else
    slot = {false, name, false};
  return ERROR_SUCCESS;
}

// Opens the printer's key; a printer name never reaches another key.
LONG OpenPrinterKey(const char* printer, HKEY& key) {
  // The name becomes one path component. A backslash would add another level, and an empty name
  // would leave the path at the printers key itself.
  if (!printer || !*printer || strchr(printer, '\\') || strlen(printer) > MFP_MAX_KEY_NAME)
    return ERROR_INVALID_PRINTER_NAME;
  std::string path = std::string(MFP_PRINTERS_KEY "\\") + printer;
  LONG rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key);
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_PRINTER_NAME : rc;
}

}  // namespace

DWORD GetPrinterDataByName(const char* printer, const char* valueName, DWORD* type, BYTE* data, DWORD size,
                           DWORD* needed) {
  // Cleared before the first possible failure, so an error never leaves a stale count with the
  // caller.
  if (needed) *needed = 0;
  Slot slot;
  if (LONG rc = Locate(valueName, slot); rc != ERROR_SUCCESS) return rc;
  HKEY printerKey;
  if (LONG rc = OpenPrinterKey(printer, printerKey); rc != ERROR_SUCCESS) return rc;
  HKEY key = printerKey;
  LONG rc = ERROR_SUCCESS;
  // Reading opens the subkey without creating it, so a printer with no driver data yet answers
  // with the error from this open.
  if (!slot.inPrinterKey) rc = RegOpenKeyEx(printerKey, MFP_PRINTER_DRIVER_DATA, 0, KEY_READ, &key);
  if (rc == ERROR_SUCCESS) {
    // Without a buffer the capacity counts as 0 whatever size says, which turns the call into a
    // query for the length.
    DWORD cb = data ? size : 0;
    DWORD t = REG_NONE;
    rc = RegQueryValueEx(key, slot.value, nullptr, &t, data, &cb);
    // A short buffer still reports length and type, so the caller can allocate that many bytes and
    // ask again.
    if (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
      if (needed) *needed = cb;
      if (type) *type = t;
    }
    // For a value of the printer key both variables hold one handle, which must be closed only
    // once, below.
    if (key != printerKey) RegCloseKey(key);
  }
  RegCloseKey(printerKey);
  return static_cast<DWORD>(rc);
}

DWORD SetPrinterDataByName(const char* printer, const char* valueName, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  Slot slot;
  if (LONG rc = Locate(valueName, slot); rc != ERROR_SUCCESS) return rc;
  if (slot.readOnly) return ERROR_ACCESS_DENIED;
  HKEY printerKey;
  if (LONG rc = OpenPrinterKey(printer, printerKey); rc != ERROR_SUCCESS) return rc;
  HKEY key = printerKey;
  LONG rc = ERROR_SUCCESS;
  // The first write to a printer's driver data creates the subkey.
  if (!slot.inPrinterKey)
    rc = RegCreateKeyEx(printerKey, MFP_PRINTER_DRIVER_DATA, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr);
  if (rc == ERROR_SUCCESS) {
    rc = RegSetValueEx(key, slot.value, 0, type, data, size);
    if (key != printerKey) RegCloseKey(key);
  }
  RegCloseKey(printerKey);
  return static_cast<DWORD>(rc);
}

}  // namespace mfp

extern "C" DWORD DrvGetPrinterData(LPSTR lpPrinter, LPSTR lpProfile, LPDWORD lpType, LPBYTE lpData, int nSize,
                                   LPDWORD lpNeeded) {
  // Refused before the cast, which would turn -1 into a capacity of 4294967295 bytes.
  if (nSize < 0) {
    if (lpNeeded) *lpNeeded = 0;
    return ERROR_INVALID_PARAMETER;
  }
  return mfp::GetPrinterDataByName(lpPrinter, lpProfile, lpType, lpData, static_cast<DWORD>(nSize), lpNeeded);
}

extern "C" DWORD DrvSetPrinterData(LPSTR lpPrinter, LPSTR lpProfile, DWORD dwType, LPBYTE lpData, DWORD dwSize) {
  return mfp::SetPrinterDataByName(lpPrinter, lpProfile, dwType, lpData, dwSize);
}
