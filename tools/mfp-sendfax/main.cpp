// mfp-sendfax: sends text files, images or the test page as a fax, shaped
// like HylaFAX's sendfax. The pages are drawn through the GDI layer into a
// fax printer's driver; its job start shows the destinations sheet, which
// this program answers through a UI script with the numbers given, and the
// fax job goes through the spooler to the printer's port.
//
// Exit codes: 0 sent, 1 the system refused or the job did not reach the
// port (it stays queued), 2 a bad command line or input.
#include <cstdio>
#include <memory>
#include <string>

#include "cover_settings.h"
#include "cp1252_edge.h"
#include "documents.h"
#include "fax_command.h"
#include "lp_command.h"
#include "print_job.h"
#include "print_options.h"
#include "printers.h"
#include "tool_exit.h"
#include "win/dialog.h"
#include "win/uiscript.h"

namespace {

using mfptool::Cp1252ToUtf8;

const std::string kUsage = std::string(
    "usage: mfp-sendfax -d [name@]number [-d ...] [-c on|off | -n] [-r subject] [-f sender]\n"
    "              [--from-company T] [--from-phone T] [--from-fax T] [--from-email T]\n"
    "              [-h printer] [-o name=value]... [-P pages] [-q] [-j threads]\n"
    "              [--output <Windows path>] [--preview DIR] (file... | --test-page)\n"
    "Sends text files (UTF-8 or Windows-1252), images (PNG, BMP, PBM/PGM/PPM, TIFF)\n"
    "or the built-in test page as one fax through a fax printer's driver.\n"
    "  -d [name@]number  a destination (up to 50); the number is dialled as given\n"
    "  -c on|off    a cover page (style 1 of the template); -n: none. Without\n"
    "               either, as the user's fax settings have it\n"
    "  -r subject   the cover page's subject\n"
    "  -f name      the sender on the cover page (--from-*: the sender's other fields)\n"
    "  -h printer   the fax printer; without it the first one. With none at all a\n"
    "               \"VERANTO 7140\" faxing to C:\\OUT\\MFP-FAX.PRN is set up.\n"
    "  -P pages     the pages to send: 1-3,5,8-\n"
    "  -q           no progress and no summary\n"
    "  -j threads   band encoders working at once (1 to 256; one per core without it)\n"
    "  --output     a file the job is written to instead of the port (FILE: printers)\n"
    "  --preview    every page of the fax as a PNG in DIR (file ports and --output)\n"
    "Options:\n") + mfplp::OptionHelp() +
    "Exit: 0 sent, 1 the system refused or the port was not reached, 2 bad input.\n";

const mfptool::Tool kTool{"mfp-sendfax", kUsage.c_str()};

int Run(const mfpfax::FaxCommand& c) {
  mfplp::JobRequest job;
  std::string error;
  if (!mfplp::LoadDocuments(c.testPage, c.files, &job.documents, &error)) return kTool.Bad(error);
  if (!c.pages.empty()) mfplp::ParsePageList(c.pages, &job.pages);

  mfplp::PrinterChoice printer;
  if (!mfplp::ChooseFaxPrinter(c.printer, &printer, &error)) return kTool.Bad(error);
  if (printer.setUpNow && !c.quiet)
    kTool.Say("no fax printer was set up: \"" + Cp1252ToUtf8(printer.name) + "\" now faxes to " +
              Cp1252ToUtf8(printer.port));
  job.printer = printer.name;
  job.port = printer.port;
  job.pageList = c.pages;
  job.options = c.options;
  job.threads = c.threads;
  job.output = c.output;
  job.preview = c.preview;
  job.quiet = c.quiet;
  job.done = "faxed";
  job.refusedAtStart = "the fax job was not started: no destination was taken (the fax driver's log, "
                       "C:\\TEMP\\trace.out, says why)";

  mfpfax::CoverSettings cover;
  if (!cover.Apply(c, &error)) return kTool.Fail(error);
  std::unique_ptr<mfp::UiScript> sheet = mfp::UiScript::Parse(mfpfax::SheetScript(c.destinations), &error);
  if (!sheet) return kTool.Fail("the destinations cannot be given to the sheet: " + error);
  mfp::DialogDriver* before = mfp::SetDialogDriver(sheet.get());
  const int answer = mfplp::RunJob(job, kTool);
  mfp::SetDialogDriver(before);
  cover.Restore();
  // The sheet took every statement unless a control was missing.
  if (answer == mfptool::kOk && !sheet->Error().empty())
    return kTool.Fail("the destinations sheet did not take the destinations: " + sheet->Error());
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  mfpfax::FaxCommand command;
  std::string error;
  if (!mfpfax::ParseFaxCommand(argc, argv, &command, &error)) return kTool.Usage(error.c_str());
  if (command.help) {
    std::fputs(kUsage.c_str(), stdout);
    return mfptool::kOk;
  }
  return Run(command);
}
