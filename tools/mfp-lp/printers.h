// Which printer mfp-lp prints on: the one named, else the default of
// WIN.INI's [windows] device, else the first; with no printer at all a
// printer of a sample model is set up on first use.
#pragma once

#include <string>

namespace mfplp {

struct PrinterChoice {
  std::string name;  // Windows-1252
  std::string port;
  bool setUpNow = false;  // made by this run
};

// The sample printer made on first use, on a file port under the root: a
// model of the printer build, whose papers are their own sizes (the fax
// build's models print A4 and Letter on the fax page).
constexpr const char* kSamplePrinter = "VERANTO P6500";
constexpr const char* kSampleModel = "VERANTOP6500";
constexpr const char* kSamplePort = "C:\\OUT\\MFP-LP.PRN";
// The fax printer made on first use of the fax command.
constexpr const char* kSampleFax = "VERANTO 7140";
constexpr const char* kSampleFaxModel = "VERANTO7140";
constexpr const char* kSampleFaxPort = "C:\\OUT\\MFP-FAX.PRN";

// `named` (UTF-8, may be empty) as a printer; false with `error` (one line)
// for an unknown printer or a first set-up that failed.
bool ChoosePrinter(const std::string& named, PrinterChoice* choice, std::string* error);

// `named` (may be empty) as a fax printer (a printer of the fax model):
// the one named, else the first; with none a fax printer of the sample fax
// model is set up. False with `error` for an unknown printer, one that is
// not a fax printer, or a set-up that failed.
bool ChooseFaxPrinter(const std::string& named, PrinterChoice* choice, std::string* error);

// The Linux path a file port (a Windows path, not FILE: or a device)
// writes, or "" for any other port.
std::string FilePortPath(const std::string& port);

}  // namespace mfplp
