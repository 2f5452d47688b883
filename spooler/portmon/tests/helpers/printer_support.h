// A printer of the spooler's queue on a given port, for the tests and the
// benchmark that print through the queue.
#pragma once

#include "win/spooler.h"

namespace portmon_test {

// Adds a printer that takes RAW documents on `port`; false when the
// spooler refused it.
inline bool AddPrinterOn(const char* printer, const char* port, DWORD attributes = PRINTER_ATTRIBUTE_LOCAL) {
  PRINTER_INFO_2A info = {};
  info.pPrinterName = const_cast<LPSTR>(printer);
  info.pPortName = const_cast<LPSTR>(port);
  info.pDriverName = const_cast<LPSTR>("Velloran QL Fax");
  info.pPrintProcessor = const_cast<LPSTR>("WinPrint");
  info.pDatatype = const_cast<LPSTR>("RAW");
  info.Attributes = attributes;
  HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!h) return false;
  ClosePrinter(h);
  return true;
}

}  // namespace portmon_test
