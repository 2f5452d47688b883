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

// The sample printer made on first use, on a file port under the root.
constexpr const char* kSamplePrinter = "VERANTO P4100";
constexpr const char* kSampleModel = "VERANTOP4100";
constexpr const char* kSamplePort = "C:\\OUT\\MFP-LP.PRN";

// `named` (UTF-8, may be empty) as a printer; false with `error` (one line)
// for an unknown printer or a first set-up that failed.
bool ChoosePrinter(const std::string& named, PrinterChoice* choice, std::string* error);

// The Linux path a file port (a Windows path, not FILE: or a device)
// writes, or "" for any other port.
std::string FilePortPath(const std::string& port);

}  // namespace mfplp
