// Finding, or setting up, the printer of a print.
#include "printers.h"

#include <cctype>
#include <vector>

#include "cp1252_edge.h"
#include "setup.h"
#include "ui16/xpi_format.h"
#include "win/printerdata.h"
#include "win/registry.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/spooler.h"

namespace mfplp {
namespace {

struct Installed {
  std::string name, port, driver;
};

// The first call is expected to fail and only reports the bytes needed. The names in the records
// are pointers into the buffer, so they are copied into strings before it goes; a null pointer
// becomes an empty string.
std::vector<Installed> InstalledPrinters() {
  DWORD needed = 0, count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  std::vector<Installed> out;
  if (needed == 0 || !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return out;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    out.push_back({info[i].pPrinterName ? info[i].pPrinterName : "", info[i].pPortName ? info[i].pPortName : "",
                   info[i].pDriverName ? info[i].pDriverName : ""});
  return out;
}

// Compares without regard to case. The cast to unsigned char is needed because Windows-1252
// letters above 127 may be negative as char, which tolower does not accept.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Whether the installed driver's model is a fax model: one of the fax
// build speaking the image language, whose jobs are faxes.
bool IsFaxDriver(const std::string& driver) {
  // Goes from the driver's registry key to its "Data File" value, from there to the model file in
  // the system folder, and decides by the loaded model. A failure at any step answers false.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(MFP_DRIVERS_KEY) + "\\" + driver).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return false;
  char file[MAX_PATH] = {};
  // One byte less than the buffer is offered, so the zeroed last byte ends the string even if the
  // stored value has no terminator.
  DWORD size = sizeof file - 1, type = 0;
  const bool read = RegQueryValueExA(key, "Data File", nullptr, &type, reinterpret_cast<BYTE*>(file), &size) ==
                    ERROR_SUCCESS && type == REG_SZ;
  RegCloseKey(key);
  std::string path;
  if (!read || !mfp::MapPath((std::string("C:\\WINDOWS\\SYSTEM\\") + file).c_str(), path)) return false;
  mfpprinter::ModelFile model;
  std::string error;
  return mfpprinter::LoadModel(path, &model, &error) && model.imageLanguage && model.build == XPI_BUILD_FAX;
}

bool SetUpSample(const char* printer, const char* model, const char* port, PrinterChoice* choice, std::string* error) {
  mfpprinter::SetupRequest request;
  request.printer = printer;
  request.port = port;
  // The model is loaded first, so an unreadable one stops the setup before a folder or printer is
  // made.
  if (!mfpprinter::LoadModel(model, &request.model, error)) return false;
  // The file port's folder exists before the first job is written.
  std::string folder;
  if (!mfp::MapPath("C:\\OUT", folder) || !mfp::MakeDirs(folder)) {
    *error = "the folder of the sample printer's file port cannot be made";
    return false;
  }
  std::vector<std::string> notes;
  if (!mfpprinter::SetUpPrinter(request, &notes, error)) {
    *error = "the sample printer could not be set up: " + *error;
    return false;
  }
  *choice = {printer, port, true};
  return true;
}

}  // namespace

// A given name must match an installed printer. Without one the order is: the sample if nothing is
// installed, the default printer of the windows profile section, then the first installed.
bool ChoosePrinter(const std::string& named, PrinterChoice* choice, std::string* error) {
  const std::vector<Installed> printers = InstalledPrinters();
  if (!named.empty()) {
    // Installed names are Windows-1252, so the UTF-8 argument is converted before comparing. The
    // choice takes the installed spelling, not the typed one.
    std::string name;
    if (!mfptool::Utf8ToCp1252(named, name)) {
      *error = "the printer name is not Windows-1252 text";
      return false;
    }
    for (const Installed& p : printers)
      if (SameName(p.name, name)) {
        *choice = {p.name, p.port, false};
        return true;
      }
    *error = "unknown printer " + named + (printers.empty() ? " (no printer is set up yet)" : "");
    return false;
  }
  if (printers.empty()) return SetUpSample(kSamplePrinter, kSampleModel, kSamplePort, choice, error);
  char device[256] = {};
  GetProfileStringA("windows", "device", "", device, sizeof device);
  // The entry starts with the printer's name up to a comma: "Laser,DRV,LPT1:" gives "Laser".
  // Without a comma the whole text is taken.
  const std::string preferred = std::string(device).substr(0, std::string(device).find(','));
  for (const Installed& p : printers)
    if (!preferred.empty() && SameName(p.name, preferred)) {
      *choice = {p.name, p.port, false};
      return true;
    }
  *choice = {printers.front().name, printers.front().port, false};
  return true;
}

bool ChooseFaxPrinter(const std::string& named, PrinterChoice* choice, std::string* error) {
  if (!named.empty()) {
    // The name is not empty here, so ChoosePrinter cannot fall back to setting up the sample. An
    // exact comparison suffices below because choice already holds the installed spelling.
    if (!ChoosePrinter(named, choice, error)) return false;
    for (const Installed& p : InstalledPrinters())
      if (p.name == choice->name && IsFaxDriver(p.driver)) return true;
    *error = "printer " + named + " is not a fax printer";
    return false;
  }
  // Takes the first fax printer found, without asking for the default printer. The sample fax is
  // set up even when other, non-fax printers are installed.
  for (const Installed& p : InstalledPrinters())
    if (IsFaxDriver(p.driver)) {
      *choice = {p.name, p.port, false};
      return true;
    }
  return SetUpSample(kSampleFax, kSampleFaxModel, kSampleFaxPort, choice, error);
}

std::string FilePortPath(const std::string& port) {
  // A drive path names a file; ports such as FILE:, LPT1: or a monitor's
  // do not.
  if (port.size() < 3 || port[1] != ':' || (port[2] != '\\' && port[2] != '/')) return "";
  std::string path;
  // "C:\OUT\a.prn" passes the test above and is mapped to a host path, while "LPT1:" fails on its
  // second character. Callers read an empty result as a port that is no file.
  return mfp::MapPath(port.c_str(), path) ? path : "";
}

}  // namespace mfplp
