// Printer data: the per-printer store of the 16-bit GDI printer-driver
// services, kept in the registry so that the driver and its user-interface
// module read one store.
//
// A printer is the key HKEY_LOCAL_MACHINE\<MFP_PRINTERS_KEY>\<printer>
// (values "Printer Driver", "Port", "Attributes", "Default DevMode" ...).
// Named printer data lives in its subkey "PrinterDriverData". Two integer
// items stand in place of a name (the integer passed as the name pointer):
//   item 1, or the name "Default DevMode" (any case): the printer's default
//     settings record, the binary value "Default DevMode" of the printer key;
//   item 2: the model name, the printer key's "Printer Driver" value (read
//     only; it is set when the printer is installed).
//
// Answers are Windows codes:
//   ERROR_SUCCESS; with a null data pointer only *needed (the stored size) is
//     answered, so a size query comes first and then the read;
//   ERROR_MORE_DATA with *needed when the buffer is too small (buffer
//     untouched);
//   ERROR_FILE_NOT_FOUND for a missing value (*needed = 0);
//   ERROR_INVALID_PRINTER_NAME when no such printer is installed (or the name
//     is empty or holds a backslash);
//   the registry's errors otherwise.
// Strings are stored with their terminator; a write of size 0 stores an
// empty value.
#pragma once

#include <cstdint>

#include "win/types.h"

#define MFP_PRINTERS_KEY "System\\CurrentControlSet\\Control\\Print\\Printers"
#define MFP_DRIVERS_KEY "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows 4.0\\Drivers"
#define MFP_PRINTER_DRIVER_DATA "PrinterDriverData"

// The integer items, passed in place of the value name.
#define MAKEINTPRINTERDATA(n) ((LPSTR)(uintptr_t)(n))
#define IS_INTPRINTERDATA(p) ((uintptr_t)(p) < 0x10000)
#define INT_PD_DEFAULT_DEVMODE MAKEINTPRINTERDATA(1)
#define INT_PD_PRINTER_MODEL MAKEINTPRINTERDATA(2)
#define PD_DEFAULT_DEVMODE "Default DevMode"
#define PD_PRINTER_DRIVER "Printer Driver"

extern "C" {
DWORD DrvGetPrinterData(LPSTR lpPrinter, LPSTR lpProfile, LPDWORD lpType, LPBYTE lpData, int nSize, LPDWORD lpNeeded);
DWORD DrvSetPrinterData(LPSTR lpPrinter, LPSTR lpProfile, DWORD dwType, LPBYTE lpData, DWORD dwSize);
}

namespace mfp {

// The same store by printer name, for the 32-bit GetPrinterData and
// SetPrinterData once the spooler opens printers by handle. Same answers.
DWORD GetPrinterDataByName(const char* printer, const char* valueName, DWORD* type, BYTE* data, DWORD size,
                           DWORD* needed);
DWORD SetPrinterDataByName(const char* printer, const char* valueName, DWORD type, const BYTE* data, DWORD size);

}  // namespace mfp
