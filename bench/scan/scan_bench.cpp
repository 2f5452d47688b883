// A 600 dpi A4 colour scan through the whole session of the TWAIN data
// source, driven as an application drives it through the source-manager
// harness against the simulated scanner: the raw lines read from the
// device, turned a quarter to the right, sharpened, adjusted (brightness
// and contrast tables) and written as a TIFF file transfer. Baseline: `cp`
// of a file of the TIFF's size, in the same run. Goal: the scan within 3x
// of cp. Best of the rounds.
//   scan_bench [--rounds N] [--smoke]
// --smoke: one small scan and one cp, so that it keeps working; it measures
// nothing. Without $MFP_ROOT the run uses a scratch root it removes after.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "twain_harness.h"
#include "win/profile.h"
#include "win/usbscan.h"

namespace {

using mfp::twain::SourceManagerHarness;

TW_FIX32 Fix(double v) {
  const long n = static_cast<long>(v * 65536 + 0.5);
  return {static_cast<TW_INT16>(n >> 16), static_cast<TW_UINT16>(n & 0xFFFF)};
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One scan into `path`; its time in seconds, negative when it failed.
double Scan(const std::string& path, bool smoke) {
  SourceManagerHarness dsm;
  TW_IDENTITY id;
  if (dsm.QueryIdentity(id) != TWRC_SUCCESS) {
    std::fprintf(stderr, "scan_bench: no data source: %s\n", dsm.LoadError().c_str());
    return -1;
  }
  // Turned and sharpened as the scan dialog keeps it.
  WritePrivateProfileStringA(id.ProductName, "Rotation", "1", "UAXXXX.INI");
  WritePrivateProfileStringA(id.ProductName, "Sharp", "1", "UAXXXX.INI");
  const auto start = std::chrono::steady_clock::now();
  bool ok = dsm.OpenSource() == TWRC_SUCCESS &&
            dsm.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB) == TWRC_SUCCESS &&
            dsm.SetCapability(ICAP_XRESOLUTION, TWTY_FIX32, smoke ? 150 : 600) == TWRC_SUCCESS &&
            dsm.SetCapability(ICAP_BRIGHTNESS, TWTY_FIX32, 100) == TWRC_SUCCESS &&
            dsm.SetCapability(ICAP_CONTRAST, TWTY_FIX32, 200) == TWRC_SUCCESS &&
            dsm.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS) == TWRC_SUCCESS;
  if (ok) {
    TW_IMAGELAYOUT layout = {};
    layout.Frame = {Fix(0), Fix(0), Fix(smoke ? 2.54 : 21.0), Fix(smoke ? 1.27 : 29.7)};
    ok = dsm.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout) == TWRC_SUCCESS &&
         dsm.EnableSource(false) == TWRC_SUCCESS && dsm.SetupFileTransfer(path, TWFF_TIFF) == TWRC_SUCCESS &&
         dsm.FileTransfer() == TWRC_XFERDONE;
    TW_PENDINGXFERS pending = {};
    if (dsm.State() >= 6) dsm.EndTransfer(pending);
    if (dsm.State() >= 5) dsm.DisableSource();
  }
  if (!ok) {
    for (const auto& box : mfp::twain::TakeMessageBoxes())
      std::fprintf(stderr, "scan_bench: %s: %s\n", box.caption.c_str(), box.text.c_str());
    std::fprintf(stderr, "scan_bench: the scan failed (condition %u)\n", dsm.Status().ConditionCode);
  }
  dsm.CloseSource();
  return ok ? Seconds(start) : -1;
}

// cp of `from` to `to` as a program of its own; seconds, negative on failure.
double Copy(const std::string& from, const std::string& to) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execlp("cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      smoke = true;
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      rounds = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: scan_bench [--rounds N] [--smoke]\n");
      return 2;
    }
  }
  if (smoke) rounds = 1;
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
  int status = 0;
  std::string problem;
  if (!mfp::usb::ConfigureDevices("0=simulator", &problem)) {
    std::fprintf(stderr, "scan_bench: %s\n", problem.c_str());
    status = 1;
  }
  double scan = 1e9, cp = 1e9;
  for (int round = 0; round < rounds && status == 0; ++round) {
    const double s = Scan(image, smoke);
    if (s < 0) {
      status = 1;
      break;
    }
    scan = std::min(scan, s);
    // The baseline's input is a file as large as the image, written anew
    // each round so that both start from the page cache alike.
    std::error_code ec;
    std::filesystem::remove(source, ec);
    std::filesystem::copy_file(image, source, ec);
    std::filesystem::remove(copy, ec);
    const double c = Copy(source, copy);
    if (ec || c < 0) {
      std::fprintf(stderr, "scan_bench: cp failed\n");
      status = 1;
      break;
    }
    cp = std::min(cp, c);
  }
  if (status == 0) {
    const double megabytes = std::filesystem::file_size(image) / 1e6;
    std::printf("scan: %s colour, turned, sharpened, adjusted, TIFF of %.1f MB, best of %d rounds\n",
                smoke ? "150 dpi 1 x 0.5 inch" : "600 dpi A4", megabytes, rounds);
    std::printf("cp (baseline)   %8.3f s\n", cp);
    std::printf("scan            %8.3f s  %5.2fx cp (goal <= 3x: %s)\n", scan, scan / cp,
                scan <= 3 * cp ? "met" : "NOT met");
  }
  std::error_code ec;
  for (const auto& path : {image, source, copy}) std::filesystem::remove(path, ec);
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
  return status;
}
