// metdump: prints every record of a record stream (a spool job of the
// printer driver, a temporary metafile, or a cover-page or overlay
// recording) with its decoded fields, and checks the stream's framing, what
// its drawing records hold and that every object they name is written
// before them in their page.
//   metdump [--quiet] [--bitmap ID PNG] [--glyphs ID PNG] [--pages DIR] FILE
//   metdump [--quiet] [--bitmap ID PNG] [--glyphs ID PNG] [--pages DIR] --job N
// FILE is a Linux path. --job reads job N of the spool queue under the root
// ($MFP_ROOT) and also checks the spooler's page ranges against the page
// records. --quiet prints only the problems and the summary. --bitmap
// writes the first bitmap record with that id (decimal or 0x hex) as a PNG
// picture, --glyphs the glyphs of the first glyph set with that id (in its
// page) side by side; a record that is not there is exit code 2. --pages
// writes every page of a job as the image engine draws it (page-NNN.png,
// the printable area at the job's resolution, before the output module's
// screens), so a person can look at what will print.
// Exit code: 0 no problem, 1 problems found, 2 bad use or unreadable input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jobstream.h"
#include "page_pictures.h"
#include "metstream/pictures.h"
#include "metstream/reader.h"
#include "win/paths.h"
#include "win/spooler.h"
#include "win/strings.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: metdump [--quiet] [--bitmap ID PNG] [--glyphs ID PNG] [--pages DIR] FILE\n"
               "       metdump [--quiet] [--bitmap ID PNG] [--glyphs ID PNG] [--pages DIR] --job N\n");
  return 2;
}

struct PictureWish {
  std::string id, path;
  bool wanted() const { return !path.empty(); }
};

// Writes the picture of the first record of `type` whose id is the wish's.
bool WritePicture(const metstream::Stream& stream, uint16_t type, const PictureWish& wish) {
  char* end = nullptr;
  const uint32_t id = uint32_t(std::strtoul(wish.id.c_str(), &end, 0));
  if (end == wish.id.c_str() || *end) return false;
  for (size_t i = 0; i < stream.records.size(); ++i) {
    const metstream::Record& r = stream.records[i];
    if (r.type != type || r.length < 12) continue;
    uint32_t recordId;
    std::memcpy(&recordId, r.bytes + 8, 4);
    if (recordId != id) continue;
    metstream::Picture picture;
    std::string why;
    const bool decoded = type == metstream::kMetGlyphSet ? metstream::GlyphSetPicture(stream, i, id, &picture, &why)
                                                         : metstream::BitmapPicture(stream, i, &picture, &why);
    if (!decoded) {
      std::fprintf(stderr, "metdump: record %s: %s\n", wish.id.c_str(), why.c_str());
      return false;
    }
    jobstream::RgbImage image{picture.width, picture.height, picture.rgb};
    if (!jobstream::WritePng(wish.path, image)) {
      std::fprintf(stderr, "metdump: cannot write %s\n", wish.path.c_str());
      return false;
    }
    return true;
  }
  std::fprintf(stderr, "metdump: no record with id %s\n", wish.id.c_str());
  return false;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

const char* KindName(metstream::StreamKind kind) {
  switch (kind) {
    case metstream::StreamKind::kJob: return "job";
    case metstream::StreamKind::kRecording: return "recording";
    default: return "unknown stream";
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quiet = false;
  std::string input, job, pages;
  PictureWish bitmap, glyphs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quiet") quiet = true;
    else if (arg == "--bitmap" && i + 2 < argc) bitmap = {argv[i + 1], argv[i + 2]}, i += 2;
    else if (arg == "--glyphs" && i + 2 < argc) glyphs = {argv[i + 1], argv[i + 2]}, i += 2;
    else if (arg == "--job" && i + 1 < argc && job.empty()) job = argv[++i];
    else if (arg == "--pages" && i + 1 < argc && pages.empty()) pages = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && input.empty()) input = arg;
    else return Usage();
  }
  if (input.empty() == job.empty()) return Usage();

  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  if (!job.empty()) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(job.c_str(), &end, 10);
    mfp::SpoolJobInfo info;
    if (end == job.c_str() || *end || !mfp::GetSpoolJob(DWORD(id), info) || !mfp::MapPath(info.dataFile.c_str(), input)) {
      std::fprintf(stderr, "metdump: no spool job %s\n", job.c_str());
      return 2;
    }
    for (const mfp::SpoolPage& page : info.pages) ranges.emplace_back(page.start, page.end);
    // Names as UTF-8, their control bytes escaped.
    std::printf("spool job %lu: document \"%s\", printer \"%s\", datatype %s, %zu spool page(s)\n", id,
                mfp::ShownText(info.document).c_str(), mfp::ShownText(info.printer).c_str(),
                info.datatype.empty() ? "-" : mfp::ShownText(info.datatype).c_str(), info.pages.size());
  }

  std::string bytes;
  if (!ReadFile(input, bytes)) {
    std::fprintf(stderr, "metdump: cannot read %s\n", input.c_str());
    return 2;
  }
  const metstream::Stream stream =
      metstream::ParseStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::vector<metstream::Problem> problems = stream.problems;
  if (!job.empty()) metstream::CheckPageRanges(stream, ranges, problems);

  if (!quiet)
    for (const metstream::Record& r : stream.records) std::printf("%s\n", metstream::DescribeRecord(r).c_str());
  for (const metstream::Problem& p : problems) std::printf("PROBLEM at %08zX: %s\n", p.offset, p.text.c_str());
  std::printf("%s: %zu record(s), %zu page(s), %s, %zu problem(s)\n", KindName(stream.kind), stream.records.size(),
              stream.pages, stream.ended ? "ended" : "not ended", problems.size());
  if (bitmap.wanted() && !WritePicture(stream, metstream::kMetBitmap, bitmap)) return 2;
  if (glyphs.wanted() && !WritePicture(stream, metstream::kMetGlyphSet, glyphs)) return 2;
  if (!pages.empty()) {
    size_t written = 0;
    std::string why;
    if (!metdump::WritePagePictures(bytes, pages, &written, &why)) {
      std::fprintf(stderr, "metdump: the pages cannot be drawn: %s\n", why.c_str());
      return 2;
    }
    std::printf("%zu page picture(s) in %s\n", written, pages.c_str());
  }
  return problems.empty() ? 0 : 1;
}
