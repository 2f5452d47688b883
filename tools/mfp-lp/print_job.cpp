// Running one job through the GDI layer, the driver and the spooler.
#include "print_job.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cp1252_edge.h"
#include "jobstream.h"
#include "lp_command.h"
#include "page_drawing.h"
#include "print_options.h"
#include "printers.h"
#include "win/errors.h"
#include "win/gdi.h"
#include "win/spooler.h"

namespace mfplp {

using mfptool::Cp1252ToUtf8;

bool WritePreview(const std::string& file, const std::string& dir, int* pages, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<jobstream::Problem> problems;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  auto name = [&](int n) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "/page-%03d.png", n);
    return dir + tail;
  };
  bool wrote = true;
  *pages = 0;
  jobstream::ParseOptions options;
  options.onBand = [&](size_t, const jobstream::Band& band) { wrote &= jobstream::WriteBandPng(name(++*pages), band); };
  options.onPage = [&](size_t, const jobstream::FaxPage& page) {
    wrote &= jobstream::WriteFaxPagePng(name(++*pages), page);
  };
  switch (jobstream::DetectKind(data, bytes.size())) {
    case jobstream::Kind::kPrinter: {
      jobstream::PrinterJob job;
      jobstream::ParsePrinterJob(data, bytes.size(), job, problems, options);
      break;
    }
    case jobstream::Kind::kFax: {
      jobstream::FaxJob job;
      jobstream::ParseFaxJob(data, bytes.size(), job, problems, options);
      break;
    }
    case jobstream::Kind::kUnknown:
      *error = "the job stream is not one the previews read";
      return false;
  }
  if (!problems.empty()) {
    *error = "the job stream reads back with a problem at byte " + std::to_string(problems[0].offset) + ": " +
             problems[0].text;
    return false;
  }
  if (!wrote) *error = "cannot write the previews into " + dir;
  return wrote;
}

namespace {

// Bytes the job being spooled to `printer` holds so far: what the driver
// has handed on (the newest such job is this process's).
// The newest job of `printer` (this process's), spooling or any.
bool NewestJob(const std::string& printer, bool spooling, mfp::SpoolJobInfo* job) {
  std::vector<mfp::SpoolJobInfo> jobs;
  if (!mfp::ListSpoolJobs(jobs)) return false;
  const mfp::SpoolJobInfo* newest = nullptr;
  for (const mfp::SpoolJobInfo& j : jobs)
    if ((!spooling || j.state == mfp::SpoolJobState::Spooling) && j.printer == printer && (!newest || j.id > newest->id))
      newest = &j;
  if (newest) *job = *newest;
  return newest != nullptr;
}

uint64_t JobBytes(const std::string& printer) {
  mfp::SpoolJobInfo job;
  return NewestJob(printer, true, &job) ? job.size : 0;
}

// Why the job did not reach the port: the error EndDoc left, else the
// one the spooler kept with the job (a delivery that failed part way).
std::string DeliveryError(const std::string& printer, DWORD why) {
  mfp::SpoolJobInfo job;
  if (!why && NewestJob(printer, false, &job) && job.lastError)
    return mfp::SpoolErrorText(job.lastError) + " (job " + std::to_string(job.id) + ")";
  return mfp::SpoolErrorText(why);
}

}  // namespace

int RunJob(const JobRequest& r, const mfptool::Tool& tool) {
  std::string output;
  if (!r.output.empty() && !mfptool::Utf8ToCp1252(r.output, output)) return tool.Bad("the output path is not Windows-1252 text");
  const std::string port = output.empty() ? r.port : output;
  if (port == "FILE:") return tool.Bad("printer " + Cp1252ToUtf8(r.printer) + " prints to FILE:; name the file with --output");
  const std::string file = FilePortPath(port);
  if (!r.preview.empty() && file.empty())
    return tool.Bad("--preview reads the job back from a file: printer " + Cp1252ToUtf8(r.printer) + " prints to " +
                    Cp1252ToUtf8(port));

  std::vector<BYTE> settings;
  std::string error;
  if (!BuildSettings(r.printer, r.options, r.copies, &settings, &error)) return tool.Bad(error);
  const SheetUse use = SheetUseOf(settings);
  // The output modules, in this process or the render program it starts,
  // take the number of band encoders from the environment.
  if (r.threads > 0) setenv(kEncoderThreadsVariable, std::to_string(r.threads).c_str(), 1);
  HDC dc = CreateDC(nullptr, r.printer.c_str(), nullptr, reinterpret_cast<const DEVMODE*>(settings.data()));
  if (!dc) return tool.Fail("the printer " + Cp1252ToUtf8(r.printer) + " cannot be opened: " + mfp::SpoolErrorText(GetLastError()));

  std::string title;
  if (!mfptool::Utf8ToCp1252(r.title, title)) title.clear();
  if (title.empty()) title = r.documents.front().name;
  DOCINFOA doc{int(sizeof(DOCINFOA)), title.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};
  std::vector<Pages> laidOut;
  int total = 0, page = 0;
  for (const Document& d : r.documents) {
    laidOut.push_back(LayOut(dc, d));
    for (int i = 0; i < laidOut.back().count; ++i) total += PageSelected(r.pages, ++page) ? 1 : 0;
  }
  if (total == 0) {
    DeleteDC(dc);
    return tool.Bad("the page list " + r.pageList + " selects no page of the " + std::to_string(page));
  }
  const bool showProgress = !r.quiet && total > 3;
  if (StartDoc(dc, &doc) <= 0) {
    const DWORD why = GetLastError();
    DeleteDC(dc);
    // A driver that ends the job itself leaves no error code.
    return tool.Fail(why ? "the job could not be started: " + mfp::SpoolErrorText(why) : r.refusedAtStart);
  }
  // Pages are numbered across the files, as one document.
  int first = 0, drawn = 0;
  bool ok = true;
  for (size_t i = 0; ok && i < r.documents.size(); ++i) {
    const int base = first;
    const int n = DrawPages(
        dc, r.documents[i], laidOut[i], [&](int p) { return PageSelected(r.pages, base + p); }, r.printer,
        [&](int, int) {
          ++drawn;
          if (showProgress)
            std::fprintf(stderr, "%s: page %d of %d, %llu bytes sent\n", tool.name, drawn, total,
                         static_cast<unsigned long long>(JobBytes(r.printer)));
        });
    ok = n >= 0;
    first += laidOut[i].count;
  }
  const bool ended = ok && EndDoc(dc) > 0;
  const DWORD why = GetLastError();
  if (!ended) AbortDoc(dc);
  DeleteDC(dc);
  if (!ended)
    return tool.Fail("the job did not reach port " + Cp1252ToUtf8(port) + ": " + DeliveryError(r.printer, why) +
                     " (a queued job is resent with mfp-spool resend)");
  if (!r.quiet) {
    std::string where = file.empty() ? "port " + Cp1252ToUtf8(port) : file;
    struct stat st {};
    if (!file.empty() && stat(file.c_str(), &st) == 0) where += " (" + std::to_string(st.st_size) + " bytes)";
    // Pages that share sides, or sheets with two sides, are counted as
    // sheets too.
    std::string sheets;
    if (use.pagesPerSide > 1 || use.twoSided) {
      const int n = use.Sheets(total);
      sheets = " on " + std::to_string(n) + (n == 1 ? " sheet" : " sheets");
      if (use.pagesPerSide > 1) sheets += " (" + std::to_string(use.pagesPerSide) + " pages a side)";
    }
    std::printf("%s %d page%s%s, %d cop%s, on %s to %s\n", r.done, total, total == 1 ? "" : "s", sheets.c_str(),
                r.copies, r.copies == 1 ? "y" : "ies", Cp1252ToUtf8(r.printer).c_str(), where.c_str());
  }
  if (!r.preview.empty()) {
    int pictures = 0;
    if (!WritePreview(file, r.preview, &pictures, &error)) return tool.Fail(error);
    // A picture shows a sheet side, which holds several pages with pages
    // per sheet.
    const char* what = use.pagesPerSide > 1 ? "sheet side" : "page";
    if (!r.quiet)
      std::printf("preview: %d %s picture%s in %s\n", pictures, what, pictures == 1 ? "" : "s", r.preview.c_str());
  }
  return mfptool::kOk;
}

}  // namespace mfplp
