// A 600 dpi A4 colour final scan through the whole session of the TWAIN
// data source against the simulated scanner: the device checked, the raw
// lines read into the ring buffers and written by the writer thread into
// the mapped raw file, turned a quarter to the right, sharpened (step 1),
// adjusted by the brightness tables and written as an uncompressed TIFF
// through libtiff, as the file transfer writes it. Baseline: `cp` of a
// file of the TIFF's size, as a program of its own. Goal: the scan within
// 3x of cp. Measured in pairs (5), one right after the other; the ratio is
// the median of the per-pair ratios. The raw file's pages are freed on a
// thread of the source's after the transfer; that is waited for after each
// scan, outside its time (as the removal of each side's last file is), and
// reported on its own.
//   scan_bench [--pairs N] [--smoke]
// --smoke: one pair with a 1 x 0.5 inch scan at 150 dpi, so that it keeps
// working; it measures nothing. Without $MFP_ROOT the run uses a scratch
// root it removes after.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adjust_settings.h"
#include "brightness_contrast.h"
#include "capability_state.h"
#include "image_writers.h"
#include "paired.h"
#include "raw_scan.h"
#include "scan_session.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "transfer_state.h"
#include "win/scansim.h"
#include "win/usbscan.h"

namespace {

bool gSmoke = false;
// The image of the last scan, pixels.
DWORD gWidth = 0, gLines = 0;
// Seconds each scan's raw file took to be freed after it.
std::vector<double> gReleases;

// One final scan into the TIFF at `path`; its seconds, negative on failure.
double Scan(const std::string& path) {
  ScanSettings& s = Settings();
  s = ScanSettings();
  s.mode = 0;  // True Color
  s.resolution = gSmoke ? 150 : 600;
  s.originalSize = kSizeCustom;
  s.left = s.top = 0;
  s.width = s.right = gSmoke ? 100 : 826;    // A4: 210 x 297 mm
  s.length = s.bottom = gSmoke ? 50 : 1170;  // in hundredths of an inch
  s.rotation = 1;
  s.sharp = 1;
  DeriveSettings(s);
  ResetAdjustments(Adjustments());
  IdentityTables(AdjustmentTables());
  ClearHueRecords(AdjustmentTables());
  MakeCapabilityTables(ICAP_BRIGHTNESS, 100, AdjustmentTables());
  Session() = ScanSession();
  Capabilities().indicators = false;

  ScanResult r = ScanResult::kDeviceError;
  const double seconds = bench::Seconds([&] {
    if (!PrepareScan()) {
      r = Session().prepareFailure;
      return;
    }
    r = StartFinalScan();
    gWidth = Geometry().width;
    gLines = Geometry().lines;
    if (r == ScanResult::kDone) r = WriteTiffFile(path);
    EndTransfer();
  });
  gReleases.push_back(bench::Seconds(FinishRawScanRelease));
  if (r != ScanResult::kDone) {
    std::fprintf(stderr, "scan_bench: the scan failed (%d)\n", static_cast<int>(r));
    return -1;
  }
  return seconds;
}

// cp of `from` to `to`; seconds, negative on failure.
double Copy(const std::string& from, const std::string& to) {
  int status = -1;
  const double seconds = bench::Seconds([&] {
    const pid_t child = fork();
    if (child == 0) {
      execlp("cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (child < 0 || waitpid(child, &status, 0) != child) status = -1;
  });
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      gSmoke = true;
    } else if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      pairs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: scan_bench [--pairs N] [--smoke]\n");
      return 2;
    }
  }
  if (gSmoke) pairs = 1;
  std::string scratch;
  if (!getenv("MFP_ROOT")) {
    char folder[] = "/tmp/scan-bench-XXXXXX";
    if (!mkdtemp(folder)) {
      std::perror("scan_bench: scratch root");
      return 1;
    }
    scratch = folder;
    setenv("MFP_ROOT", folder, 1);
  }
  const std::string root = getenv("MFP_ROOT");
  const std::string image = root + "/bench-scan.tif", source = root + "/bench-cp.in", copy = root + "/bench-cp.out";

  mfp::usb::AttachDevice(0, std::make_shared<mfp::usb::ScannerSimulator>(mfp::usb::SimulatorOptions()));
  ProbeScanner(nullptr);
  int status = 0;
  if (Limits().maxXResolution == 0) {
    std::fprintf(stderr, "scan_bench: the simulated scanner did not answer\n");
    status = 1;
  }
  // The baseline's input is a file as large as the last image, written
  // anew before each cp so that both sides start from the page cache alike.
  // Each scan writes a new file, as each cp does: the last one's removal
  // (freeing its pages) is not part of either side's time.
  auto scan = [&] {
    std::error_code ec;
    std::filesystem::remove(image, ec);
    return Scan(image);
  };
  auto cp = [&] {
    std::error_code ec;
    std::filesystem::remove(source, ec);
    std::filesystem::remove(copy, ec);
    std::filesystem::copy_file(image, source, ec);
    return ec ? -1.0 : Copy(source, copy);
  };
  if (status == 0 && scan() < 0) status = 1;  // the first image for cp, and a warm start
  bench::Paired result;
  if (status == 0) {
    result = bench::MeasureInPairs(pairs, scan, cp, [](double s, double c) { return s / c; });
    if (result.failed) {
      std::fprintf(stderr, "scan_bench: a scan or cp failed\n");
      status = 1;
    }
  }
  if (status == 0) {
    const double megabytes = std::filesystem::file_size(image) / 1e6;
    std::printf("scan: %s colour, turned to %lu x %lu, sharpened, adjusted, TIFF of %.1f MB; median of %d pairs\n",
                gSmoke ? "150 dpi 1 x 0.5 inch" : "600 dpi A4", static_cast<unsigned long>(gWidth),
                static_cast<unsigned long>(gLines), megabytes, pairs);
    std::printf("cp (baseline)   %8.3f s\n", result.Baseline());
    std::printf("scan            %8.3f s  %5.2fx cp (goal <= 3x: %s)\n", result.System(), result.Ratio(),
                result.Ratio() <= 3 ? "met" : "NOT met");
    // The same pairs with each scan's wait for its raw file to be freed
    // (the first scan, before the pairs, is the warm start).
    std::vector<double> whole;
    for (size_t i = 0; i < result.system.size() && i + 1 < gReleases.size(); ++i)
      whole.push_back((result.system[i] + gReleases[i + 1]) / result.baseline[i]);
    std::printf("raw file freed  %8.3f s  after each scan, outside its time (with it: %.2fx cp)\n",
                bench::Median(gReleases), bench::Median(whole));
  }
  CloseScanner();
  mfp::usb::DetachAllDevices();
  std::error_code ec;
  for (const auto& path : {image, source, copy}) std::filesystem::remove(path, ec);
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
  return status;
}
