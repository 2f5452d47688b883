// mfp-lp: prints a text file, an image or the test page, shaped like
// CUPS's lp. The document is drawn through the GDI layer's application API
// into the printer's driver and goes through the spooler to the printer's
// port: a file, a raw TCP port or an LPD queue.
//
// Exit codes: 0 printed, 1 the system refused or the job did not reach
// the port (it stays queued), 2 a bad command line or input.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cp1252_edge.h"
#include "documents.h"
#include "lp_command.h"
#include "print_job.h"
#include "print_options.h"
#include "printers.h"
#include "tool_exit.h"
#include "win/uiscript.h"

namespace {

using mfptool::Cp1252ToUtf8;

const std::string kUsage = std::string(
    "usage: mfp-lp [-d printer] [-n copies] [-o name=value]... [-t title] [-P pages]\n"
    "              [-q] [-j threads] [--output <Windows path>] [--preview DIR] [--ui-script FILE]\n"
    "              (file... | --test-page)\n"
    "Prints text files (UTF-8 or Windows-1252), images (PNG, BMP, PBM/PGM/PPM,\n"
    "TIFF, scaled to the page) or the built-in test page through the printer's\n"
    "driver to its port (a file, a raw TCP port or an LPD queue).\n"
    "  -d printer   the printer; without it the default one. With no printer at\n"
    "               all a \"VERANTO P6500\" printing to C:\\OUT\\MFP-LP.PRN is set up.\n"
    "  -n copies    1 to 999\n"
    "  -t title     the job's title (the first file's name without it)\n"
    "  -P pages     the pages to print: 1-3,5,8-\n"
    "  -q           no progress and no summary\n"
    "  -j threads   band encoders working at once (1 to 256; one per core without it)\n"
    "  --output     a file the job is written to instead of the port (FILE: printers)\n"
    "  --preview    every page of the job as a PNG in DIR (file ports and --output)\n"
    "  --ui-script  a UI script answering the dialogs the driver shows (without\n"
    "               it they take their default buttons)\n"
    "Options:\n") + mfplp::OptionHelp() +
    "Exit: 0 printed, 1 the system refused or the port was not reached, 2 bad input.\n";

const mfptool::Tool kTool{"mfp-lp", kUsage.c_str()};

int Run(const mfplp::LpCommand& c) {
  mfplp::JobRequest job;
  std::string error;
  if (!mfplp::LoadDocuments(c.testPage, c.files, &job.documents, &error)) return kTool.Bad(error);
  if (!c.pages.empty()) mfplp::ParsePageList(c.pages, &job.pages);

  mfplp::PrinterChoice printer;
  if (!mfplp::ChoosePrinter(c.printer, &printer, &error)) return kTool.Bad(error);
  if (printer.setUpNow && !c.quiet)
    kTool.Say("no printer was set up: \"" + Cp1252ToUtf8(printer.name) + "\" now prints to " +
              Cp1252ToUtf8(printer.port));
  job.printer = printer.name;
  job.port = printer.port;
  job.pageList = c.pages;
  job.options = c.options;
  job.copies = c.copies;
  job.threads = c.threads;
  job.title = c.title;
  job.output = c.output;
  job.preview = c.preview;
  job.quiet = c.quiet;
  if (c.uiScript.empty()) return mfplp::RunJob(job, kTool);
  std::unique_ptr<mfp::UiScript> script = mfp::UiScript::Load(c.uiScript, &error);
  if (!script) return kTool.Bad(error);
  mfp::SetDialogDriver(script.get());
  const int exit = mfplp::RunJob(job, kTool);
  mfp::SetDialogDriver(nullptr);
  if (!script->Error().empty()) return kTool.Fail("UI script " + c.uiScript + ": " + script->Error());
  return exit;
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
