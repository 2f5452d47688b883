// Printers as registry keys (the layout is in win/spooler.h).
#pragma once

#include <string>
#include <vector>

#include "win/registry.h"
#include "win/types.h"

namespace mfp::spool {

struct PrinterRecord {
  std::string name;  // the key's name, in the case it was created with
  std::string driver;
  std::string port;
  std::string printProcessor;
  std::string datatype;
  std::string comment;
  std::string location;
  std::string shareName;
  std::string sepFile;
  std::string parameters;
  DWORD attributes = 0;
  DWORD priority = 1;
  DWORD defaultPriority = 0;
  DWORD startTime = 0;
  DWORD untilTime = 0;
  DWORD dnsTimeout = 15000;
  DWORD txTimeout = 45000;
  bool hasDevMode = false;
  std::vector<BYTE> devMode;
};

// Longest printer name, in bytes.
constexpr size_t kMaxPrinterName = 220;

// Not empty, no backslash or comma, not too long.
bool ValidPrinterName(const char* name);

// Reads a printer; ERROR_INVALID_PRINTER_NAME when there is none.
DWORD LoadPrinter(const std::string& name, PrinterRecord& printer);

// Writes every value of a printer's key; with `create` the key must not
// exist yet (ERROR_PRINTER_ALREADY_EXISTS). A record without a settings
// record leaves the stored one alone.
DWORD StorePrinter(const PrinterRecord& printer, bool create);

// Removes a printer's key with its printer data.
DWORD RemovePrinter(const std::string& name);

// The installed printers, in the registry's key order.
std::vector<std::string> PrinterNames();

// The first printer whose port is `port` (without case), or empty.
std::string PrinterOnPort(const std::string& port);

// A REG_SZ value, or empty; a REG_DWORD value, or `fallback`.
std::string QueryString(HKEY key, const char* value);
DWORD QueryDword(HKEY key, const char* value, DWORD fallback);

}  // namespace mfp::spool
