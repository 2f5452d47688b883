// Finding, or setting up, the printer of a print.
#include "printers.h"

#include <cctype>
#include <vector>

#include "cp1252_edge.h"
#include "setup.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/spooler.h"

namespace mfplp {
namespace {

struct Installed {
  std::string name, port;
};

std::vector<Installed> InstalledPrinters() {
  DWORD needed = 0, count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  std::vector<Installed> out;
  if (needed == 0 || !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return out;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    out.push_back({info[i].pPrinterName ? info[i].pPrinterName : "", info[i].pPortName ? info[i].pPortName : ""});
  return out;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool SetUpSample(PrinterChoice* choice, std::string* error) {
  mfpprinter::SetupRequest request;
  request.printer = kSamplePrinter;
  request.port = kSamplePort;
  if (!mfpprinter::LoadModel(kSampleModel, &request.model, error)) return false;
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
  *choice = {kSamplePrinter, kSamplePort, true};
  return true;
}

}  // namespace

bool ChoosePrinter(const std::string& named, PrinterChoice* choice, std::string* error) {
  const std::vector<Installed> printers = InstalledPrinters();
  if (!named.empty()) {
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
  if (printers.empty()) return SetUpSample(choice, error);
  char device[256] = {};
  GetProfileStringA("windows", "device", "", device, sizeof device);
  const std::string preferred = std::string(device).substr(0, std::string(device).find(','));
  for (const Installed& p : printers)
    if (!preferred.empty() && SameName(p.name, preferred)) {
      *choice = {p.name, p.port, false};
      return true;
    }
  *choice = {printers.front().name, printers.front().port, false};
  return true;
}

std::string FilePortPath(const std::string& port) {
  // A drive path names a file; ports such as FILE:, LPT1: or a monitor's
  // do not.
  if (port.size() < 3 || port[1] != ':' || (port[2] != '\\' && port[2] != '/')) return "";
  std::string path;
  return mfp::MapPath(port.c_str(), path) ? path : "";
}

}  // namespace mfplp
