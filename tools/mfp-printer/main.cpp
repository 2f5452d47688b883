// mfp-printer: sets a printer of a model up in the root, shows a
// printer's settings and capabilities, and opens its property sheet.
//
// Exit codes: 0 done, 1 the set-up or a lookup failed, 2 bad command line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cp1252_edge.h"
#include "properties.h"
#include "setup.h"
#include "show.h"
#include "tool_exit.h"

namespace {

using mfptool::Cp1252ToUtf8;
using mfptool::kFailed;
using mfptool::kOk;

// Picks a command from the first argument and hands the rest of the command line to it. Each
// command reads its options into a request, passes that to a call of mfpprinter, and turns the
// outcome into an exit code. Names typed as UTF-8 become Windows-1252 in ToSystem on the way in,
// and the reasons, notes and settings text that come back pass through Cp1252ToUtf8 before they
// are printed. Nothing is set up, looked up or opened until the options have been read without an
// error.
const char kUsage[] =
    "usage: mfp-printer <command> ...\n"
    "  add <printer> <model> [--port <port>] [--ini <file>]\n"
    "            set a printer up: the model's files in the system directory, the\n"
    "            installed driver, the spooler's printer, the default settings and\n"
    "            the install routine (printer data, print processor)\n"
    "  properties <printer> [--script <file>] [--picture <folder>] [--printer-sheet]\n"
    "            the printer's property sheet, played by a UI script, its pages\n"
    "            drawn into the folder: the document defaults as the driver\n"
    "            shows them, or with --printer-sheet the printer's own sheet\n"
    "            (where its watermark list and custom sizes are edited)\n"
    "  show <printer> [--fields]\n"
    "            the printer, its settings, printer data and capabilities; with\n"
    "            --fields every field of the settings record\n"
    "<model> is a model description file (.XPI), a model text (.xpt) or a built\n"
    "sample model (VERANTO7140, VERANTOC5200, VERANTOP4100 on the fax build's\n"
    "user-interface module; VERANTOC7300, VERANTOP6500, VERANTOC8800 on the\n"
    "printer build's). The port is FILE: unless given (a Windows file path,\n"
    "LPT1:, NUL or a monitor's port). Names are UTF-8; the system keeps\n"
    "Windows-1252.\n";

constexpr mfptool::Tool kTool{"mfp-printer", kUsage};

int Usage(const char* why) { return kTool.Usage(why); }

// The system's reasons are Windows-1252 text.
int Fail(const std::string& why) { return kTool.Fail(Cp1252ToUtf8(why)); }

// False means the text does not fit the system's code page; callers answer that as a bad command
// line, before the name is used.
bool ToSystem(const char* text, std::string* out) { return mfptool::Utf8ToCp1252(text, *out); }

int Add(int argc, char** argv) {
  if (argc < 4) return Usage("add needs a printer and a model");
  mfpprinter::SetupRequest request;
  if (!ToSystem(argv[2], &request.printer)) return Usage("the printer name is not Windows-1252 text");
  // Options start after the printer and the model. The body steps over an option's value and the
  // loop over the option itself: in "add P M --port NUL", i is 4 at --port, 5 at NUL, and the loop
  // ends at 6.
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    // Every option of add takes a value, so this is tested before the option is recognised: an
    // unknown word in last place is reported as lacking a value.
    if (i + 1 >= argc) return Usage(("no value for " + option).c_str());
    if (option == "--port") {
      if (!ToSystem(argv[++i], &request.port)) return Usage("the port is not Windows-1252 text");
    } else if (option == "--ini") {
      // Binary mode and a copy of the whole buffer keep the INI's bytes as they are, line ends
      // included.
      std::ifstream in(argv[++i], std::ios::binary);
      if (!in) return Fail(std::string("cannot read ") + argv[i]);
      std::ostringstream s;
      s << in.rdbuf();
      const std::string text = s.str();
      // An empty file leaves request.ini empty, which SetUpPrinter takes as no INI at all.
      request.ini.assign(text.begin(), text.end());
    } else {
      return Usage(("unknown option " + option).c_str());
    }
  }
  std::string error;
  // The model has to be loaded first, since SetUpPrinter takes the file name, driver name and
  // build from it. The argument stays unconverted because it may be a Linux path.
  if (!mfpprinter::LoadModel(argv[3], &request.model, &error)) return Fail(error);
  std::vector<std::string> notes;
  if (!mfpprinter::SetUpPrinter(request, &notes, &error)) return Fail(error);
  // Notes are printed only after the whole set-up succeeded. On a failure the reason stands alone,
  // though files written by earlier steps remain.
  for (const std::string& note : notes) printf("%s\n", Cp1252ToUtf8(note).c_str());
  return kOk;
}

int Show(int argc, char** argv) {
  if (argc < 3) return Usage("show needs a printer");
  bool fields = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fields") != 0) return Usage((std::string("unknown option ") + argv[i]).c_str());
    fields = true;
  }
  std::string printer;
  if (!ToSystem(argv[2], &printer)) return Usage("the printer name is not Windows-1252 text");
  std::string text;
  const bool known = mfpprinter::ShowPrinter(printer, fields, &text);
  // The text is printed whether or not the lookup succeeded; only the exit code tells the two
  // apart.
  fputs(Cp1252ToUtf8(text).c_str(), stdout);
  return known ? kOk : kFailed;
}

int Properties(int argc, char** argv) {
  if (argc < 3) return Usage("properties needs a printer");
  mfpprinter::PropertiesRequest request;
  if (!ToSystem(argv[2], &request.printer)) return Usage("the printer name is not Windows-1252 text");
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    // This option has no value, so it is handled before the value check below, which would refuse
    // it in last place.
    if (option == "--printer-sheet") {
      request.printerSheet = true;
      continue;
    }
    if (i + 1 >= argc) return Usage(("no value for " + option).c_str());
    if (option == "--script") request.scriptPath = argv[++i];
    else if (option == "--picture") request.pictureDir = argv[++i];
    else return Usage(("unknown option " + option).c_str());
  }
  mfpprinter::PropertiesResult result;
  std::string error;
  const bool ok = mfpprinter::ShowProperties(request, &result, &error);
  // Pictures are listed before the result is tested, because a script that fails part way can
  // leave pages already drawn.
  for (const std::string& picture : result.pictures) printf("picture %s\n", picture.c_str());
  if (!ok) return Fail(error);
  // A cancelled sheet is an outcome, not a failure, so it also exits with 0.
  puts(result.stored ? "settings stored" : "nothing stored (cancelled, or nothing changed)");
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(nullptr);
  const std::string command = argv[1];
  if (command == "add") return Add(argc, argv);
  if (command == "show") return Show(argc, argv);
  if (command == "properties") return Properties(argc, argv);
  // Help that was asked for does not go through Usage, so it counts as success.
  if (command == "--help" || command == "help") {
    fputs(kUsage, stdout);
    return kOk;
  }
  return Usage(("unknown command " + command).c_str());
}
