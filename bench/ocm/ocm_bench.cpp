// ocmprn beside jbigkit on the same rasters: a 600 dpi A4 text page (one
// plane) and a colour page (four planes), in one run.
//   ocm_bench [pairs]
// Baselines: jbigkit's encoder called in this process with the options
// ocmprn's engine uses (stripes of 128 rows, no resolution layers), and the
// pbmtojbg program with the same options on the PBM file. Each ratio is the
// median of `pairs` (5) pairs of ocmprn and its baseline run one after the
// other. The goal is ocmprn within 1.3x of jbigkit alone for the mono page.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <jbig.h>
}

#include "imodriver/module_driver.h"
#include "paired.h"
#include "win/paths.h"

extern char** environ;

namespace {

constexpr int kWidth = 4958, kHeight = 7017;  // A4 at 600 dpi

double Ms(double seconds) { return seconds * 1000; }

void Count(unsigned char*, size_t length, void* total) { *static_cast<size_t*>(total) += length; }

// jbigkit alone: each plane one image, as the engine codes it.
size_t JbigOnly(const std::vector<const imo::Raster*>& planes) {
  size_t total = 0;
  for (const imo::Raster* plane : planes) {
    std::vector<unsigned char> packed(static_cast<size_t>((plane->width + 7) / 8) * plane->height);
    const int rowBytes = (plane->width + 7) / 8;
    for (int y = 0; y < plane->height; ++y) std::copy_n(plane->Row(y), rowBytes, &packed[static_cast<size_t>(y) * rowBytes]);
    unsigned char* p = packed.data();
    jbg_enc_state state;
    jbg_enc_init(&state, plane->width, plane->height, 1, &p, Count, &total);
    jbg_enc_layers(&state, 0);
    jbg_enc_options(&state, JBG_ILEAVE | JBG_SMID, JBG_TPBON | JBG_TPDON | JBG_DPON, 128, 8, 0);
    jbg_enc_out(&state);
    jbg_enc_free(&state);
  }
  return total;
}

// One job: initialise, document, sheet, the page as one band, job end.
// The module is loaded once, as a render program loads it once per job.
size_t ThroughOcmprn(imo::ModuleDriver& driver, const std::vector<const imo::Raster*>& planes) {
  driver.written.clear();
  if (driver.Initialize("x") != IMO_OK) {
    std::fprintf(stderr, "ocm_bench: ocmprn could not be initialised\n");
    std::exit(2);
  }
  const bool colour = planes.size() == 4;
  driver.DocBegin(colour, 1, nullptr, 0);
  driver.SheetBegin(600, 600, 8268, 11693);
  driver.Band(RECT{0, 0, kWidth, kHeight}, planes);
  driver.SheetEnd();
  driver.DocEnd();
  if (driver.JobEnd() != IMO_OK) {
    std::fprintf(stderr, "ocm_bench: ocmprn failed\n");
    std::exit(2);
  }
  driver.Deinitialize();
  return driver.written.size();
}

void RunPbmtojbg(const std::string& pbm) {
  const char* argv[] = {"pbmtojbg", "-q", "-s", "128", pbm.c_str(), "/dev/null", nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return;
  int status;
  waitpid(pid, &status, 0);
}

double Ratio(double system, double baseline) { return system / baseline; }

void Report(const char* name, const bench::Paired& p, size_t ocmBytes, size_t jbigBytes) {
  std::printf("%-6s ocmprn %8.1f ms (%zu bytes)   jbigkit %8.1f ms (%zu bytes)   ratio %.2f\n", name, Ms(p.System()),
              ocmBytes, Ms(p.Baseline()), jbigBytes, p.Ratio());
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char root[] = "/tmp/ocm-bench-XXXXXX";
  if (!mkdtemp(root)) return 2;
  setenv("MFP_ROOT", root, 1);

  const imo::Raster text = imo::TextLikePage(kWidth, kHeight, 3);
  // The colour page: text in black, blocks of the three colours behind it.
  imo::Raster cyan(kWidth, kHeight), magenta(kWidth, kHeight), yellow(kWidth, kHeight);
  for (int y = 600; y < 2400; ++y)
    for (int x = 400; x < 4500; ++x) {
      if ((x + y) % 3 == 0) cyan.Set(x, y);
      if (y > 1500 && (x * 7 + y) % 5 < 2) magenta.Set(x, y);
      if (x > 2500 && (x ^ y) & 4) yellow.Set(x, y);
    }
  const std::vector<const imo::Raster*> mono = {&text}, colour = {&cyan, &magenta, &yellow, &text};

  imo::ModuleDriver driver;
  if (!driver.Load("ocmprn.dll")) {
    std::fprintf(stderr, "ocm_bench: ocmprn could not be loaded\n");
    return 2;
  }
  size_t ocmBytes = 0, jbigBytes = 0;
  const auto ocm = [&](const std::vector<const imo::Raster*>& planes) {
    return [&, p = &planes] { return bench::Seconds([&] { ocmBytes = ThroughOcmprn(driver, *p); }); };
  };
  const auto jbig = [&](const std::vector<const imo::Raster*>& planes) {
    return [&, p = &planes] { return bench::Seconds([&] { jbigBytes = JbigOnly(*p); }); };
  };
  const bench::Paired monoPairs = bench::MeasureInPairs(pairs, ocm(mono), jbig(mono), Ratio);
  Report("mono", monoPairs, ocmBytes, jbigBytes);
  const bench::Paired colourPairs = bench::MeasureInPairs(pairs, ocm(colour), jbig(colour), Ratio);
  Report("colour", colourPairs, ocmBytes, jbigBytes);

  const std::string pbm = std::string(root) + "/text.pbm";
  if (FILE* f = std::fopen(pbm.c_str(), "wb")) {
    const std::string bytes = imo::ToPbm(text);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const bench::Paired toolPairs = bench::MeasureInPairs(
      pairs, ocm(mono), [&] { return bench::Seconds([&] { RunPbmtojbg(pbm); }); }, Ratio);
  std::printf("pbmtojbg -q -s 128 on the mono page: %.1f ms (program start and PBM reading included); ocmprn/pbmtojbg %.2f\n",
              Ms(toolPairs.Baseline()), toolPairs.Ratio());
  std::printf("goal (mono within 1.3x of jbigkit alone): %s\n", monoPairs.Ratio() <= 1.3 ? "met" : "missed");
  std::filesystem::remove_all(root);
  return 0;
}
