// Printers as registry keys.
#include "printer_registry.h"

#include <cstring>

#include "win/errors.h"
#include "win/printerdata.h"
#include "win/strings.h"

namespace mfp::spool {
namespace {

constexpr const char* kDriver = "Printer Driver";
constexpr const char* kPort = "Port";
constexpr const char* kProcessor = "Print Processor";
constexpr const char* kDatatype = "Datatype";
constexpr const char* kAttributes = "Attributes";

struct OptionalText {
  const char* value;
  std::string PrinterRecord::*field;
};
const OptionalText kOptionalTexts[] = {
    {"Description", &PrinterRecord::comment},   {"Location", &PrinterRecord::location},
    {"Share Name", &PrinterRecord::shareName},  {"Separator File", &PrinterRecord::sepFile},
    {"Parameters", &PrinterRecord::parameters},
};

struct Number {
  const char* value;
  DWORD PrinterRecord::*field;
};
const Number kNumbers[] = {
    {"Priority", &PrinterRecord::priority},     {"Default Priority", &PrinterRecord::defaultPriority},
    {"StartTime", &PrinterRecord::startTime},   {"UntilTime", &PrinterRecord::untilTime},
    {"dnsTimeout", &PrinterRecord::dnsTimeout}, {"txTimeout", &PrinterRecord::txTimeout},
};

LONG SetString(HKEY key, const char* value, const std::string& text) {
  return RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

LONG SetDword(HKEY key, const char* value, DWORD number) {
  return RegSetValueEx(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

std::string KeyPath(const std::string& name) { return std::string(MFP_PRINTERS_KEY "\\") + name; }

}  // namespace

bool ValidPrinterName(const char* name) {
  if (!name || !*name) return false;
  size_t n = strlen(name);
  return n <= kMaxPrinterName && !strchr(name, '\\') && !strchr(name, ',');
}

std::string QueryString(HKEY key, const char* value) {
  DWORD type = 0, size = 0;
  if (RegQueryValueEx(key, value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0 ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return {};
  std::string text(size, '\0');
  if (RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
    return {};
  text.resize(strnlen(text.data(), size));
  return text;
}

DWORD QueryDword(HKEY key, const char* value, DWORD fallback) {
  DWORD type = 0, number = 0, size = sizeof number;
  if (RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof number)
    return fallback;
  return number;
}

DWORD LoadPrinter(const std::string& name, PrinterRecord& p) {
  if (!ValidPrinterName(name.c_str())) return ERROR_INVALID_PRINTER_NAME;
  HKEY key = nullptr;
  LONG rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, KeyPath(name).c_str(), 0, KEY_READ, &key);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
  if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
  p = PrinterRecord{};
  std::string path;
  p.name = RegKeyPath(key, path) == ERROR_SUCCESS ? path.substr(path.rfind('\\') + 1) : name;
  p.driver = QueryString(key, kDriver);
  p.port = QueryString(key, kPort);
  p.printProcessor = QueryString(key, kProcessor);
  p.datatype = QueryString(key, kDatatype);
  if (p.datatype.empty()) p.datatype = "RAW";  // what a printer without the value prints
  p.attributes = QueryDword(key, kAttributes, 0);
  for (const OptionalText& t : kOptionalTexts) p.*t.field = QueryString(key, t.value);
  for (const Number& n : kNumbers) p.*n.field = QueryDword(key, n.value, p.*n.field);
  DWORD type = 0, size = 0;
  if (RegQueryValueEx(key, PD_DEFAULT_DEVMODE, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    p.devMode.resize(size);
    if (RegQueryValueEx(key, PD_DEFAULT_DEVMODE, nullptr, &type, p.devMode.data(), &size) == ERROR_SUCCESS) {
      p.devMode.resize(size);
      p.hasDevMode = true;
    } else {
      p.devMode.clear();
    }
  }
  RegCloseKey(key);
  return ERROR_SUCCESS;
}

DWORD StorePrinter(const PrinterRecord& p, bool create) {
  if (!ValidPrinterName(p.name.c_str())) return ERROR_INVALID_PRINTER_NAME;
  HKEY key = nullptr;
  LONG rc;
  if (create) {
    DWORD disposition = 0;
    rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, KeyPath(p.name).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, &disposition);
    if (rc == ERROR_SUCCESS && disposition == REG_OPENED_EXISTING_KEY) {
      RegCloseKey(key);
      return ERROR_PRINTER_ALREADY_EXISTS;
    }
  } else {
    rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, KeyPath(p.name).c_str(), 0, KEY_ALL_ACCESS, &key);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
  }
  if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
  if (rc == ERROR_SUCCESS) rc = SetString(key, kDriver, p.driver);
  if (rc == ERROR_SUCCESS) rc = SetString(key, kPort, p.port);
  if (rc == ERROR_SUCCESS) rc = SetString(key, kProcessor, p.printProcessor);
  if (rc == ERROR_SUCCESS) rc = SetString(key, kDatatype, p.datatype);
  if (rc == ERROR_SUCCESS) rc = SetDword(key, kAttributes, p.attributes);
  for (const Number& n : kNumbers)
    if (rc == ERROR_SUCCESS) rc = SetDword(key, n.value, p.*n.field);
  for (const OptionalText& t : kOptionalTexts) {
    if (rc != ERROR_SUCCESS) break;
    const std::string& text = p.*t.field;
    if (!text.empty())
      rc = SetString(key, t.value, text);
    else if (RegDeleteValue(key, t.value) == ERROR_FILE_NOT_FOUND)
      rc = ERROR_SUCCESS;
  }
  if (rc == ERROR_SUCCESS && p.hasDevMode)
    rc = RegSetValueEx(key, PD_DEFAULT_DEVMODE, 0, REG_BINARY, p.devMode.data(), static_cast<DWORD>(p.devMode.size()));
  RegCloseKey(key);
  return static_cast<DWORD>(rc);
}

DWORD RemovePrinter(const std::string& name) {
  if (!ValidPrinterName(name.c_str())) return ERROR_INVALID_PRINTER_NAME;
  LONG rc = RegDeleteKey(HKEY_LOCAL_MACHINE, KeyPath(name).c_str());
  return rc == ERROR_FILE_NOT_FOUND ? static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME) : static_cast<DWORD>(rc);
}

std::vector<std::string> PrinterNames() {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, MFP_PRINTERS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  char name[MFP_MAX_KEY_NAME + 1];
  for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
    if (ValidPrinterName(name)) names.push_back(name);
  RegCloseKey(key);
  return names;
}

std::string PrinterOnPort(const std::string& port) {
  for (const std::string& name : PrinterNames()) {
    PrinterRecord p;
    if (LoadPrinter(name, p) == ERROR_SUCCESS && !p.port.empty() && lstrcmpi(p.port.c_str(), port.c_str()) == 0)
      return p.name;
  }
  return {};
}

}  // namespace mfp::spool
