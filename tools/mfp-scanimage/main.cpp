// mfp-scanimage: scans an image through the scanner's TWAIN data source,
// as SANE's scanimage does through a SANE backend. See ScanUsage().
#include <cstdio>
#include <string>

#include "scan_options.h"
#include "scan_run.h"

int main(int argc, char** argv) {
  ScanOptions options;
  std::string error;
  if (!ParseScanOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "mfp-scanimage: %s\nTry `mfp-scanimage --help'.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(ScanUsage(), stdout);
    return 0;
  }
  if (options.listDevices) return ListDevices(stdout);
  if (!ChooseDevice(options.device, error)) {
    std::fprintf(stderr, "mfp-scanimage: %s\n", error.c_str());
    return 1;
  }
  return RunScan(options);
}
