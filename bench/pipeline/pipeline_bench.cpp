// The print road end to end: a text document of 600 dpi A4 pages printed
// with mfp-lp (GDI calls, the driver, the render program, ocmprn, the file
// port) with one band encoder and with one per core, and jbigkit's encoder
// alone coding the same pages' rasters in one process, single threaded.
//   pipeline_bench [pages] [pairs] [--images]
// The document is a plain-text file of pages of word-like lines (mfp-lp
// lays it out with the font engine, TextOut per line); with --images each
// page is a text-like 1-bit picture drawn with StretchDIBits instead. Each
// figure is the median of `pairs` (3) pairs run one after the other; a
// pair's two job streams must be byte for byte the same.
// Goals: one thread within 1.5x of jbigkit alone; all cores at least 4x the
// one-thread rate and above 40 pages/s.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <jbig.h>
}

#include "imodriver/raster.h"
#include "jobstream.h"
#include "paired.h"

extern char** environ;

namespace {

constexpr int kWidth = 4958, kHeight = 7017;  // A4 at 600 dpi

// `pages` pages of word-like lines, a form feed between pages.
std::string TextDocument(int pages) {
  static const char* const kWords[] = {"the",   "device", "prints", "pages",  "of",     "text",   "and",
                                       "faxes", "them",   "over",   "lines",  "with",   "a",      "driver",
                                       "render", "engine", "band",  "plane",  "halftone", "screen"};
  unsigned seed = 5;
  std::string text;
  for (int p = 0; p < pages; ++p) {
    if (p) text += '\f';
    for (int line = 0; line < 62; ++line) {
      std::string l;
      while (l.size() < 75) {
        seed = seed * 1103515245u + 12345u;
        l += kWords[(seed >> 16) % (sizeof kWords / sizeof kWords[0])];
        l += ' ';
      }
      l.pop_back();
      text += l + '\n';
    }
  }
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// mfp-lp on every page file with `threads` encoders; the job stream, or
// "" when the run failed.
std::string Print(const std::string& root, const std::vector<std::string>& pages, int threads) {
  std::vector<std::string> args = {MFP_LP_PROGRAM, "-q", "-o", "paper=A4", "-j", std::to_string(threads)};
  args.insert(args.end(), pages.begin(), pages.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return "";
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return ReadFile(root + "/c/OUT/MFP-LP.PRN");
}

void Count(unsigned char*, size_t length, void* total) { *static_cast<size_t*>(total) += length; }

// jbigkit alone on each raster, with the options of ocmprn's engine.
size_t JbigOnly(const std::vector<imo::Raster>& rasters) {
  size_t total = 0;
  for (const imo::Raster& r : rasters) {
    const int rowBytes = (r.width + 7) / 8;
    std::vector<unsigned char> packed(static_cast<size_t>(rowBytes) * r.height);
    for (int y = 0; y < r.height; ++y) std::copy_n(r.Row(y), rowBytes, &packed[static_cast<size_t>(y) * rowBytes]);
    unsigned char* p = packed.data();
    jbg_enc_state state;
    jbg_enc_init(&state, r.width, r.height, 1, &p, Count, &total);
    jbg_enc_layers(&state, 0);
    jbg_enc_options(&state, JBG_ILEAVE | JBG_SMID, JBG_TPBON | JBG_TPDON | JBG_DPON, 128, 8, 0);
    jbg_enc_out(&state);
    jbg_enc_free(&state);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> numbers;
  bool images = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--images")
      images = true;
    else
      numbers.push_back(argv[i]);
  }
  const int pageCount = numbers.size() > 0 ? std::max(1, std::atoi(numbers[0].c_str())) : 20;
  const int pairs = numbers.size() > 1 ? std::max(1, std::atoi(numbers[1].c_str())) : 3;
  const int cores = std::max(1u, std::thread::hardware_concurrency());
  char root[] = "/tmp/pipeline-bench-XXXXXX";
  if (!mkdtemp(root)) return 2;
  setenv("MFP_ROOT", root, 1);

  std::vector<std::string> pages;
  if (images) {
    for (int p = 0; p < pageCount; ++p) {
      pages.push_back(std::string(root) + "/page" + std::to_string(p) + ".pbm");
      std::ofstream(pages.back(), std::ios::binary) << imo::ToPbm(imo::TextLikePage(kWidth, kHeight, 11 + p));
    }
  } else {
    pages.push_back(std::string(root) + "/document.txt");
    std::ofstream(pages.back(), std::ios::binary) << TextDocument(pageCount);
  }
  // The first run sets the sample printer up.
  const std::string first = Print(root, pages, 1);
  if (first.empty()) {
    std::fprintf(stderr, "pipeline_bench: mfp-lp failed\n");
    return 2;
  }
  // The rasters the job carries, for jbigkit alone.
  jobstream::PrinterJob job;
  std::vector<jobstream::Problem> problems;
  jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(first.data()), first.size(), job, problems);
  std::vector<imo::Raster> rasters;
  for (const jobstream::Band& band : job.bands)
    for (const jobstream::Plane& plane : band.planes) rasters.push_back(plane.image);
  if (!problems.empty() || job.bands.size() != static_cast<size_t>(pageCount)) {
    std::fprintf(stderr, "pipeline_bench: the job reads back with %zu bands (%s)\n", job.bands.size(),
                 problems.empty() ? "no problem" : problems[0].text.c_str());
    return 2;
  }

  bool identical = true;
  std::string serialStream;
  const auto serial = [&] {
    return bench::Seconds([&] { serialStream = Print(root, pages, 1); });
  };
  const auto parallel = [&] {
    std::string stream;
    const double s = bench::Seconds([&] { stream = Print(root, pages, cores); });
    if (stream.empty() || stream != first) identical = false;
    return s;
  };
  const auto speedUp = [](double parallelSeconds, double serialSeconds) { return serialSeconds / parallelSeconds; };
  const bench::Paired road = bench::MeasureInPairs(pairs, parallel, serial, speedUp);
  if (serialStream != first) identical = false;
  const bench::Paired alone = bench::MeasureInPairs(
      pairs, serial, [&] { return bench::Seconds([&] { JbigOnly(rasters); }); },
      [](double serialSeconds, double jbigSeconds) { return serialSeconds / jbigSeconds; });

  const double perSecond1 = pageCount / road.Baseline(), perSecondN = pageCount / road.System();
  std::printf("%d %s pages, %zu bytes of job stream\n", pageCount, images ? "picture" : "text", first.size());
  std::printf("1 thread   %7.2f pages/s (%.2f s)\n", perSecond1, road.Baseline());
  std::printf("%d threads %7.2f pages/s (%.2f s), %.2fx the 1-thread rate\n", cores, perSecondN, road.System(),
              road.Ratio());
  std::printf("jbigkit alone %7.2f pages/s (%.3f s); 1 thread takes %.2fx its time\n",
              pageCount / alone.Baseline(), alone.Baseline(), alone.Ratio());
  std::printf("job streams of 1 and %d threads byte for byte the same: %s\n", cores, identical ? "yes" : "NO");
  std::printf("goals: 1 thread within 1.5x of jbigkit %s; %d threads 4x %s, above 40 pages/s %s\n",
              alone.Ratio() <= 1.5 ? "met" : "missed", cores, road.Ratio() >= 4 ? "met" : "missed",
              perSecondN > 40 ? "met" : "missed");
  std::filesystem::remove_all(root);
  return identical && !road.failed && !alone.failed ? 0 : 1;
}
