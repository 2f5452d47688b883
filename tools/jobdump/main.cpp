// jobdump: reads a job stream of ocmprn or ocmfax, checks its framing,
// decodes every plane of every band and writes the pages as pictures.
//   jobdump [--out DIR] [--pbm] [--planes] JOBFILE
// --out writes page-NNN.png (one per printer band or fax page) into DIR,
// made when missing, --pbm the same pages as PBM, --planes each plane's
// image as band-NNN-plane-I.jbg. Each page is written as soon as it is
// complete and then dropped, so a job needs the memory of one page.
// Exit code: 0 no problem, 1 problems found, 2 bad use, unreadable file or
// pictures that could not be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <system_error>

#include "jobstream.h"

using namespace jobstream;

namespace {

std::string Numbered(const std::string& dir, const char* stem, size_t n, const char* suffix) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03zu%s", stem, n, suffix);
  return dir + "/" + name;
}

int Usage() {
  std::fprintf(stderr, "usage: jobdump [--out DIR] [--pbm] [--planes] JOBFILE\n");
  return 2;
}

std::string Line(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

struct Output {
  std::string dir;  // empty: no pictures
  bool pbm = false, planes = false;
  bool wrote = true;
  std::string lines;  // a line per band or page, printed after the job's summary

  void OnBand(size_t index, const Band& band) {
    const size_t n = index + 1;
    lines += Line("band %zu: %ldx%ld, %d plane(s), paper %ld, orientation %ld, media %ld\n", n, band.width,
                  band.height, static_cast<int>(band.planes.size()), band.paperCode, band.orientation, band.media);
    // A band with no plane decoded has no picture (its problems tell why).
    bool decoded = false;
    for (const Plane& plane : band.planes) decoded |= plane.decoded;
    if (dir.empty() || !decoded) return;
    wrote &= WriteBandPng(Numbered(dir, "page", n, ".png"), band);
    if (pbm && band.planes.size() == 1) wrote &= WritePlanePbm(Numbered(dir, "page", n, ".pbm"), band.planes[0].image);
    if (planes)
      for (const Plane& plane : band.planes)
        wrote &= WriteFile(Numbered(dir, "band", n, ("-plane-" + std::to_string(plane.id) + ".jbg").c_str()),
                           std::string(plane.bie.begin(), plane.bie.end()));
  }

  void OnPage(size_t index, const FaxPage& page) {
    const size_t n = index + 1;
    lines += Line("page %zu: %ldx%ld at %ld dpi, %zu band(s), %zu block(s)\n", n, page.width, page.length,
                  page.resolution, page.bands.size(), page.blockSizes.size());
    if (dir.empty()) return;
    wrote &= WriteFaxPagePng(Numbered(dir, "page", n, ".png"), page);
    if (pbm) wrote &= WriteFaxPagePbm(Numbered(dir, "page", n, ".pbm"), page);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Output out;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) out.dir = argv[++i];
    else if (arg == "--pbm") out.pbm = true;
    else if (arg == "--planes") out.planes = true;
    else if (!arg.empty() && arg[0] != '-' && input.empty()) input = arg;
    else return Usage();
  }
  if (input.empty()) return Usage();
  std::ifstream file(input, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "jobdump: cannot read %s\n", input.c_str());
    return 2;
  }
  if (!out.dir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(out.dir, error);
    if (error || !std::filesystem::is_directory(out.dir)) {
      std::fprintf(stderr, "jobdump: cannot make the folder %s\n", out.dir.c_str());
      return 2;
    }
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<Problem> problems;
  ParseOptions options;
  std::string summary;
  try {
    switch (DetectKind(data, bytes.size())) {
      case Kind::kPrinter: {
        options.onBand = [&](size_t index, const Band& band) { out.OnBand(index, band); };
        PrinterJob job;
        ParsePrinterJob(data, bytes.size(), job, problems, options);
        summary = Line("printer job: %zu bands, copies %ld, resolution %ld\n", job.bands.size(), job.copies,
                       job.resolution);
        break;
      }
      case Kind::kFax: {
        options.onPage = [&](size_t index, const FaxPage& page) { out.OnPage(index, page); };
        FaxJob job;
        ParseFaxJob(data, bytes.size(), job, problems, options);
        summary = Line("fax job: %zu destination(s), %zu page(s)%s\n", job.destinations.size(), job.pages.size(),
                       job.cancelled ? ", cancelled" : "");
        for (const std::string& number : job.destinations) summary += "destination: " + number + "\n";
        break;
      }
      default:
        problems.push_back({0, "neither a printer nor a fax job stream"});
    }
  } catch (const std::bad_alloc&) {
    problems.push_back({0, "not enough memory to go on reading the job"});
  }
  std::fputs(summary.c_str(), stdout);
  std::fputs(out.lines.c_str(), stdout);
  for (const Problem& problem : problems) std::printf("problem at %zu: %s\n", problem.offset, problem.text.c_str());
  if (!out.wrote) {
    std::fprintf(stderr, "jobdump: could not write the pictures into %s\n", out.dir.c_str());
    return 2;
  }
  return problems.empty() ? 0 : 1;
}
