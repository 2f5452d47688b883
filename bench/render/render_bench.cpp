// The image engine on a reference page: mfp-lp's test page (a frame, text
// in three sizes, a gray ramp, filled boxes, circles and lines) printed on
// the sample printer VERANTO P6500 at 600 dpi A4, its record stream kept
// (the printer's MetCapture), then rendered and encoded by the engine and
// ocmprn in a process of its own (ImeRender on the captured stream); beside
// Ghostscript rendering the same page written as PostScript to PBM at 600
// dpi. The two run in pairs, one after the other.
//   render_bench [pairs]   (the engine on one thread unless MFP_ENCODER_THREADS says)
//   render_bench --postscript FILE   (writes the PostScript page, to look at)
// Goals: the engine within 1.5x of Ghostscript's time, and the engine's
// peak memory for the page (its process's largest resident size, less what
// it held before the page) under twice the page raster (the printable
// area at one bit a pixel, the raster the printer's job carries).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "imgengine/ime.h"
#include "paired.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/module.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/spooler.h"

extern char** environ;

namespace {

constexpr const char* kPrinter = "VERANTO P6500";
constexpr const char* kCapture = "C:\\OUT\\PAGE.MET";

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  long maxRssKb = 0;  // the child's largest resident size
  std::string out;    // what it wrote to standard output
};

// Runs `args` to its end; its time, peak memory and standard output.
ChildRun Run(const std::vector<std::string>& args) {
  ChildRun r;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  r.seconds = bench::Seconds([&] {
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      pid = -1;
      return;
    }
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) r.out.append(buffer, size_t(n));
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.maxRssKb = usage.ru_maxrss;
  });
  if (pid < 0) close(pipeFds[1]);
  close(pipeFds[0]);
  posix_spawn_file_actions_destroy(&actions);
  return r;
}

long MaxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

BOOL Count(void* context, const void*, DWORD count) {
  *static_cast<size_t*>(context) += count;
  return TRUE;
}

// The child: the captured stream through ImeRender and ocmprn; prints the
// job's bytes and the peak resident size before and after the page (KB).
int RenderOnce() {
  HMODULE engine = LoadLibraryA("imgengine.dll");
  auto render = engine ? reinterpret_cast<ImeRenderFn>(GetProcAddress(engine, IME_RENDER_EXPORT)) : nullptr;
  HANDLE file = CreateFileA(kCapture, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (!render || file == INVALID_HANDLE_VALUE) return 2;
  const DWORD length = GetFileSize(file, nullptr);
  RenderChannel* channel = ime::CreateRenderChannel();
  LogContext* log = ime::CreateLogContext("C:\\OUT\\imeLog.txt");
  ime::PostDocumentEnd(channel, length);
  RenderOptions options{sizeof(RenderOptions), 0, 4194304, {}};
  size_t bytes = 0;
  const long before = MaxRssKb();
  const DWORD answer = render(kPrinter, 1, channel, "ocmprn.DLL", &options, log, file, &bytes, 0, 0, Count);
  const long after = MaxRssKb();
  CloseHandle(file);
  ime::FreeLogContext(log);
  ime::DestroyRenderChannel(channel);
  std::printf("%zu %ld %ld\n", bytes, before, after);
  return answer == 0 && bytes > 0 ? 0 : 1;
}

// Page coordinates of the test page at 600 dpi (the printable area of the
// printer, 4907 x 7019 pixels, its top left corner 0.1 inch into the sheet)
// in PostScript points from the sheet's bottom left corner.
struct PageSpace {
  int width = 4907, height = 7019, dpi = 600, left = 60, top = 60, sheetHeight = 7016;
  double X(int x) const { return (x + left) * 72.0 / dpi; }
  double Y(int y) const { return 842 - (y + top) * 72.0 / dpi; }
  double D(int d) const { return d * 72.0 / dpi; }
};

// The test page as mfp-lp draws it (tools/mfp-lp/page_drawing.cpp), in
// PostScript: the same text, boxes, circles and lines at the same places.
std::string TestPagePostScript() {
  const PageSpace s;
  const int m = s.dpi / 2, inch = s.dpi;
  std::ostringstream ps;
  ps.setf(std::ios::fixed);
  ps.precision(2);
  ps << "%!PS-Adobe-3.0\n<< /PageSize [595 842] >> setpagedevice\n" << s.D(1) << " setlinewidth\n";
  ps << "/box { 4 dict begin /h exch def /w exch def /y exch def /x exch def newpath x y moveto w 0 rlineto 0 h neg "
        "rlineto w neg 0 rlineto closepath gsave fill grestore 0 setgray stroke end } def\n";
  auto text = [&](const char* font, int points, int x, int y, const std::string& words) {
    ps << "/" << font << " findfont " << points << " scalefont setfont " << s.X(x) << " "
       << s.Y(y) - points * 0.9 << " moveto (" << words << ") show\n";
  };
  ps << "newpath " << s.X(m / 2) << " " << s.Y(m / 2) << " moveto " << s.D(s.width - m) << " 0 rlineto 0 "
     << -s.D(s.height - m) << " rlineto " << -s.D(s.width - m) << " 0 rlineto closepath stroke\n";
  text("Helvetica-Bold", 28, m, m, "mfphost test page");
  text("Helvetica", 12, m, m + inch * 2 / 3, std::string("Printer: ") + kPrinter);
  text("Helvetica", 12, m, m + inch * 2 / 3 + s.dpi / 5, "Page: 4907 x 7019 pixels at 600 x 600 dpi");
  const int rampY = m + inch * 3 / 2, step = (s.width - 2 * m) / 11;
  for (int i = 0; i <= 10; ++i)
    ps << (255 - i * 255 / 10) / 255.0 << " setgray " << s.X(m + i * step) << " " << s.Y(rampY) << " "
       << s.D(step) << " " << s.D(inch / 2) << " box\n";
  const char* colours[] = {"0 1 1", "1 0 1", "1 1 0", "1 0 0", "0 1 0", "0 0 1", "0 0 0"};
  const int boxY = rampY + inch * 3 / 4, boxStep = (s.width - 2 * m) / 7;
  for (int i = 0; i < 7; ++i)
    ps << colours[i] << " setrgbcolor " << s.X(m + i * boxStep) << " " << s.Y(boxY) << " "
       << s.D(boxStep - inch / 10) << " " << s.D(inch / 2) << " box\n";
  const int cx = s.width / 2, cy = boxY + inch * 2;
  ps << "0 setgray\n";
  for (int r = inch / 4; r <= inch; r += inch / 4)
    ps << "newpath " << s.X(cx) << " " << s.Y(cy) << " " << s.D(r) << " 0 360 arc gsave 1 setgray fill grestore stroke\n";  // filled white, as Ellipse does
  const int lineY = cy + inch * 3 / 2;
  for (int i = 0; i <= 8; ++i)
    ps << "newpath " << s.X(m) << " " << s.Y(lineY) << " moveto " << s.X(s.width - m) << " "
       << s.Y(lineY + i * inch / 8) << " lineto stroke\n";
  text("Helvetica", 10, m, lineY + inch * 3 / 2, "The quick brown fox jumps over the lazy dog. 0123456789");
  ps << "showpage\n";
  return ps.str();
}

std::string WindowsToLinux(const char* path) {
  std::string linux;
  mfp::MapPath(path, linux);
  return linux;
}

// The sample printer set up by mfp-lp's first use, told to keep its jobs'
// record streams, and the test page printed once so that one is kept.
bool CapturePage() {
  if (!Run({MFP_LP_PROGRAM, "-q", "-o", "paper=A4", "--test-page"}).ok) return false;
  HANDLE printer = nullptr;
  if (!OpenPrinterA(const_cast<char*>(kPrinter), &printer, nullptr)) return false;
  char target[] = "C:\\OUT\\PAGE.MET";
  const DWORD set = SetPrinterDataA(printer, const_cast<char*>("MetCapture"), REG_SZ, reinterpret_cast<BYTE*>(target),
                                    sizeof target);
  ClosePrinter(printer);
  return set == ERROR_SUCCESS && Run({MFP_LP_PROGRAM, "-q", "-o", "paper=A4", "--test-page"}).ok &&
         std::filesystem::exists(WindowsToLinux(kCapture));
}

bool HaveGhostscript() { return Run({"gs", "--version"}).ok; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--engine") == 0) return RenderOnce();
  if (argc > 2 && std::strcmp(argv[1], "--postscript") == 0) return (std::ofstream(argv[2]) << TestPagePostScript()) ? 0 : 2;
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char root[] = "/tmp/render-bench-XXXXXX";
  if (!mkdtemp(root)) return 2;
  setenv("MFP_ROOT", root, 1);
  // The engine on one thread, as Ghostscript renders (MFP_ENCODER_THREADS
  // set by the caller measures the engine's threads instead).
  setenv("MFP_ENCODER_THREADS", "1", 0);
  const char* threads = std::getenv("MFP_ENCODER_THREADS");
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  if (!CapturePage()) {
    std::fprintf(stderr, "render_bench: the test page could not be printed and kept\n");
    return 2;
  }
  const std::string ps = std::string(root) + "/page.ps", pbm = std::string(root) + "/page.pbm";
  std::ofstream(ps) << TestPagePostScript();
  const bool gs = HaveGhostscript();
  if (!gs) std::fprintf(stderr, "render_bench: no Ghostscript (gs); the engine is measured alone\n");

  std::vector<long> peaks;
  long pageBytes = 0;
  bool failed = false;
  const auto engine = [&] {
    const ChildRun r = Run({self, "--engine"});
    size_t bytes = 0;
    long before = 0, after = 0;
    if (!r.ok || std::sscanf(r.out.c_str(), "%zu %ld %ld", &bytes, &before, &after) != 3) {
      failed = true;
      return 0.0;
    }
    peaks.push_back(after - before);
    return r.seconds;
  };
  const auto ghostscript = [&] {
    const ChildRun r = Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r600",
                            "-sOutputFile=" + pbm, ps});
    if (!r.ok) failed = true;
    return r.ok ? r.seconds : 0.0;
  };
  bench::Paired result;
  if (gs) {
    result = bench::MeasureInPairs(pairs, engine, ghostscript, [](double e, double g) { return e / g; });
  } else {
    for (int i = 0; i < pairs; ++i) result.system.push_back(engine());
  }
  const PageSpace page;
  pageBytes = long((page.width + 7) / 8) * page.height;
  const double peakMb = bench::Median(std::vector<double>(peaks.begin(), peaks.end())) / 1024.0;
  const double rasterMb = pageBytes / 1048576.0;
  std::printf("reference page (mfp-lp's test page), 600 dpi A4, %d pair(s), engine threads %s\n", pairs, threads);
  std::printf("engine and ocmprn %7.3f s\n", result.System());
  if (gs)
    std::printf("Ghostscript       %7.3f s (pbmraw); the engine takes %.2fx its time\n", result.Baseline(),
                result.Ratio());
  std::printf("engine peak memory for the page %.1f MB, %.2fx the page raster (%.1f MB)\n", peakMb,
              peakMb / rasterMb, rasterMb);
  std::printf("goals: within 1.5x of Ghostscript %s; peak memory under 2x the raster %s\n",
              !gs ? "not measured" : result.Ratio() <= 1.5 ? "met" : "missed", peakMb < 2 * rasterMb ? "met" : "missed");
  // RENDER_BENCH_KEEP leaves the scratch root (its captured page) for a
  // profiler: MFP_ROOT=<root> render_bench --engine renders it once.
  if (std::getenv("RENDER_BENCH_KEEP")) std::fprintf(stderr, "render_bench: kept %s\n", root);
  else std::filesystem::remove_all(root);
  return failed || result.failed ? 1 : 0;
}
