// mfp-lp: prints a text file, an image or the test page, shaped like
// CUPS's lp. The document is drawn through the GDI layer's application API
// into the printer's driver and goes through the spooler to the printer's
// port: a file, a raw TCP port or an LPD queue.
//
// Exit codes: 0 printed, 1 the system refused or the job did not reach
// the port (it stays queued), 2 a bad command line or input.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cp1252_edge.h"
#include "documents.h"
#include "jobstream.h"
#include "lp_command.h"
#include "page_drawing.h"
#include "print_options.h"
#include "printers.h"
#include "tool_exit.h"
#include "win/errors.h"
#include "win/gdi.h"
#include "win/spooler.h"

namespace {

using mfptool::Cp1252ToUtf8;

const std::string kUsage = std::string(
    "usage: mfp-lp [-d printer] [-n copies] [-o name=value]... [-t title] [-P pages]\n"
    "              [-q] [--output <Windows path>] [--preview DIR] (file... | --test-page)\n"
    "Prints text files (UTF-8 or Windows-1252), images (PNG, BMP, PBM/PGM/PPM,\n"
    "TIFF, scaled to the page) or the built-in test page through the printer's\n"
    "driver to its port (a file, a raw TCP port or an LPD queue).\n"
    "  -d printer   the printer; without it the default one. With no printer at\n"
    "               all a \"VERANTO P4100\" printing to C:\\OUT\\MFP-LP.PRN is set up.\n"
    "  -n copies    1 to 999\n"
    "  -t title     the job's title (the first file's name without it)\n"
    "  -P pages     the pages to print: 1-3,5,8-\n"
    "  -q           no progress and no summary\n"
    "  --output     a file the job is written to instead of the port (FILE: printers)\n"
    "  --preview    every page of the job as a PNG in DIR (file ports and --output)\n"
    "Options:\n") + mfplp::OptionHelp() +
    "Exit: 0 printed, 1 the system refused or the port was not reached, 2 bad input.\n";

const mfptool::Tool kTool{"mfp-lp", kUsage.c_str()};

// The previews of the job stream in `file`: page-NNN.png in `dir`.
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

int Run(const mfplp::LpCommand& c) {
  std::vector<mfplp::Document> documents;
  std::string error;
  if (c.testPage) documents.push_back(mfplp::TestPage());
  for (const std::string& file : c.files) {
    mfplp::Document d;
    if (!mfplp::LoadDocument(file, &d, &error)) return kTool.Bad(error);
    documents.push_back(std::move(d));
  }
  std::vector<std::pair<int, int>> ranges;
  if (!c.pages.empty()) mfplp::ParsePageList(c.pages, &ranges);

  mfplp::PrinterChoice printer;
  if (!mfplp::ChoosePrinter(c.printer, &printer, &error)) return kTool.Bad(error);
  if (printer.setUpNow && !c.quiet)
    kTool.Say("no printer was set up: \"" + Cp1252ToUtf8(printer.name) + "\" now prints to " +
              Cp1252ToUtf8(printer.port));
  std::string output;
  if (!c.output.empty() && !mfptool::Utf8ToCp1252(c.output, output)) return kTool.Bad("the output path is not Windows-1252 text");
  const std::string port = output.empty() ? printer.port : output;
  if (port == "FILE:") return kTool.Bad("printer " + Cp1252ToUtf8(printer.name) + " prints to FILE:; name the file with --output");
  const std::string file = mfplp::FilePortPath(port);
  if (!c.preview.empty() && file.empty())
    return kTool.Bad("--preview reads the job back from a file: printer " + Cp1252ToUtf8(printer.name) +
                     " prints to " + Cp1252ToUtf8(port));

  std::vector<BYTE> settings;
  if (!mfplp::BuildSettings(printer.name, c.options, c.copies, &settings, &error)) return kTool.Bad(error);
  HDC dc = CreateDC(nullptr, printer.name.c_str(), nullptr, reinterpret_cast<const DEVMODE*>(settings.data()));
  if (!dc) return kTool.Fail("the printer " + Cp1252ToUtf8(printer.name) + " cannot be opened: " + mfp::SpoolErrorText(GetLastError()));

  std::string title;
  if (!mfptool::Utf8ToCp1252(c.title, title)) title.clear();
  if (title.empty()) title = documents.front().name;
  DOCINFOA doc{int(sizeof(DOCINFOA)), title.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};
  std::vector<mfplp::Pages> laidOut;
  int total = 0, page = 0;
  for (const mfplp::Document& d : documents) {
    laidOut.push_back(mfplp::LayOut(dc, d));
    for (int i = 0; i < laidOut.back().count; ++i) total += mfplp::PageSelected(ranges, ++page) ? 1 : 0;
  }
  if (total == 0) {
    DeleteDC(dc);
    return kTool.Bad("the page list " + c.pages + " selects no page of the " + std::to_string(page));
  }
  const bool showProgress = !c.quiet && total > 3;
  if (StartDoc(dc, &doc) <= 0) {
    const DWORD why = GetLastError();
    DeleteDC(dc);
    // A driver that ends the job itself (a fax printer whose destinations
    // no one gave) leaves no error code.
    return kTool.Fail(why ? "the job could not be started: " + mfp::SpoolErrorText(why)
                          : "the printer's driver did not start the job (a fax printer asks for its destinations, "
                            "which mfp-lp does not give)");
  }
  // Pages are numbered across the files, as one document.
  int first = 0, drawn = 0;
  bool ok = true;
  for (size_t i = 0; ok && i < documents.size(); ++i) {
    const int base = first;
    const int n = mfplp::DrawPages(
        dc, documents[i], laidOut[i], [&](int p) { return mfplp::PageSelected(ranges, base + p); }, printer.name,
        [&](int, int) {
          ++drawn;
          if (showProgress) std::fprintf(stderr, "mfp-lp: page %d of %d\n", drawn, total);
        });
    ok = n >= 0;
    first += laidOut[i].count;
  }
  const bool ended = ok && EndDoc(dc) > 0;
  const DWORD why = GetLastError();
  if (!ended) AbortDoc(dc);
  DeleteDC(dc);
  if (!ended)
    return kTool.Fail("the job did not reach port " + Cp1252ToUtf8(port) + ": " + mfp::SpoolErrorText(why) +
                      " (a queued job is resent with mfp-spool resend)");
  if (!c.quiet) {
    std::string where = file.empty() ? "port " + Cp1252ToUtf8(port) : file;
    struct stat st {};
    if (!file.empty() && stat(file.c_str(), &st) == 0) where += " (" + std::to_string(st.st_size) + " bytes)";
    std::printf("printed %d page%s, %d cop%s, on %s to %s\n", total, total == 1 ? "" : "s", c.copies,
                c.copies == 1 ? "y" : "ies", Cp1252ToUtf8(printer.name).c_str(), where.c_str());
  }
  if (!c.preview.empty()) {
    int pictures = 0;
    if (!WritePreview(file, c.preview, &pictures, &error)) return kTool.Fail(error);
    if (!c.quiet) std::printf("preview: %d page picture%s in %s\n", pictures, pictures == 1 ? "" : "s", c.preview.c_str());
  }
  return mfptool::kOk;
}

}  // namespace

int main(int argc, char** argv) {
  mfplp::LpCommand command;
  std::string error;
  if (!mfplp::ParseLpCommand(argc, argv, &command, &error)) return kTool.Usage(error.c_str());
  if (command.help) {
    std::fputs(kUsage.c_str(), stdout);
    return mfptool::kOk;
  }
  return Run(command);
}
