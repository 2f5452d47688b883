// jobdump: reads a job stream of ocmprn or ocmfax, checks its framing,
// decodes every plane of every band and writes the pages as pictures.
//   jobdump [--out DIR] [--pbm] [--planes] JOBFILE
// --out writes page-NNN.png (one per printer band or fax page), --pbm the
// same pages as PBM, --planes each plane's image as band-NNN-plane-I.jbg.
// Exit code: 0 no problem, 1 problems found, 2 bad use or unreadable file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  std::string out, input;
  bool pbm = false, planes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) out = argv[++i];
    else if (arg == "--pbm") pbm = true;
    else if (arg == "--planes") planes = true;
    else if (!arg.empty() && arg[0] != '-' && input.empty()) input = arg;
    else return Usage();
  }
  if (input.empty()) return Usage();
  std::ifstream file(input, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "jobdump: cannot read %s\n", input.c_str());
    return 2;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<Problem> problems;
  bool wrote = true;

  switch (DetectKind(data, bytes.size())) {
    case Kind::kPrinter: {
      PrinterJob job;
      ParsePrinterJob(data, bytes.size(), job, problems);
      std::printf("printer job: %zu bands, copies %ld, resolution %ld\n", job.bands.size(), job.copies, job.resolution);
      for (size_t b = 0; b < job.bands.size(); ++b) {
        const Band& band = job.bands[b];
        std::printf("band %zu: %ldx%ld, %d plane(s), paper %ld, orientation %ld, media %ld\n", b + 1, band.width,
                    band.height, static_cast<int>(band.planes.size()), band.paperCode, band.orientation, band.media);
        if (out.empty()) continue;
        wrote &= WritePng(Numbered(out, "page", b + 1, ".png"), BandPicture(band));
        if (pbm && band.planes.size() == 1) wrote &= WriteFile(Numbered(out, "page", b + 1, ".pbm"), imo::ToPbm(band.planes[0].image));
        if (planes)
          for (const Plane& plane : band.planes)
            wrote &= WriteFile(Numbered(out, "band", b + 1, ("-plane-" + std::to_string(plane.id) + ".jbg").c_str()),
                               std::string(plane.bie.begin(), plane.bie.end()));
      }
      break;
    }
    case Kind::kFax: {
      FaxJob job;
      ParseFaxJob(data, bytes.size(), job, problems);
      std::printf("fax job: %zu destination(s), %zu page(s)%s\n", job.destinations.size(), job.pages.size(),
                  job.cancelled ? ", cancelled" : "");
      for (const std::string& number : job.destinations) std::printf("destination: %s\n", number.c_str());
      for (size_t p = 0; p < job.pages.size(); ++p) {
        const FaxPage& page = job.pages[p];
        std::printf("page %zu: %ldx%ld at %ld dpi, %zu band(s), %zu block(s)\n", p + 1, page.width, page.length,
                    page.resolution, page.bands.size(), page.blockSizes.size());
        if (out.empty()) continue;
        const imo::Raster picture = FaxPagePicture(page);
        wrote &= WritePng(Numbered(out, "page", p + 1, ".png"), picture);
        if (pbm) wrote &= WriteFile(Numbered(out, "page", p + 1, ".pbm"), imo::ToPbm(picture));
      }
      break;
    }
    default:
      problems.push_back({0, "neither a printer nor a fax job stream"});
  }
  for (const Problem& problem : problems) std::printf("problem at %zu: %s\n", problem.offset, problem.text.c_str());
  if (!wrote) {
    std::fprintf(stderr, "jobdump: could not write the pictures into %s\n", out.c_str());
    return 2;
  }
  return problems.empty() ? 0 : 1;
}
