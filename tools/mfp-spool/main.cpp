// mfp-spool: printers, print processors and the job queue from the
// command line.
//
// Exit codes: 0 done (a printed or resent job reached its port), 1 the
// spooler refused or the job did not reach its port (it stays queued; its
// status is shown), 2 bad command line.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cp1252_edge.h"
#include "metstream/reader.h"
#include "tool_exit.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/printprocessor.h"
#include "win/spooler.h"
#include "win/strings.h"
#include "win/winspool.h"

namespace {

using mfptool::kFailed;
using mfptool::kOk;

// Printed to stdout for -h and --help, and handed to kTool for the answers to a bad command line.
// A command added to kCommands needs its lines here too.
const char kUsage[] =
    "usage: mfp-spool <command> ...\n"
    "  printers                           the printers with driver, port, processor and datatype\n"
    "  add-printer <name> --driver <model> --port <port> [--processor <name>]\n"
    "              [--datatype RAW|QUMF] [--attributes <n>] [--comment <text>]\n"
    "                                     install a printer (the spooler's part only)\n"
    "  delete-printer <name>              remove a printer, its printer data and its jobs\n"
    "  processors                         the installed print processors\n"
    "  jobs [<printer>]                   the queued jobs with their status\n"
    "  show <job>                         everything about one job\n"
    "  delete <job>                       delete a job; it is never printed\n"
    "  resend <job> [--port <port>] [--output <file>] [--force]\n"
    "                                     deliver a job again, to its own or another port\n"
    "                                     (a record stream without its job end only with --force)\n"
    "  print <printer> <file> [--title <text>] [--output <file>] [--datatype RAW|QUMF]\n"
    "                                     print a file's bytes as one job (RAW unless told)\n"
    "Ports: FILE: (with --output), LPT1: to LPT9: and COM1: to COM9: (files in\n"
    "C:\\WINDOWS\\SPOOL\\PORTS), NUL, a Windows file path, or a port a monitor serves.\n"
    "<file> of print is a Linux path; --output takes a Windows path under the root.\n"
    "Text is UTF-8; the spooler keeps Windows-1252.\n";

constexpr mfptool::Tool kTool{"mfp-spool", kUsage};

// Gives the exit code for a bad command line, 2. why may be null, as when no command was given at
// all.
int Usage(const char* why) { return kTool.Usage(why); }

// The work refused, with the spooler's error in words.
int Fail(const std::string& what, DWORD error) { return kTool.Fail(what + ": " + mfp::SpoolErrorText(error)); }

// Spooler texts for the terminal: UTF-8, control bytes escaped.
std::string Out(const std::string& text) { return mfp::ShownText(text); }

// The command line: words in order, and "--name value" options.
struct Args {
  // words and raw grow together, so the same index names the same argument in both. PrintCommand
  // opens raw[1] but takes the job title from words[1].
  std::vector<std::string> words;  // in Windows-1252
  std::vector<std::string> raw;    // as given (Linux file names)
  // Keyed without the leading dashes, with values in Windows-1252. A flag is stored with an empty
  // value, and an option given twice keeps its last value.
  std::map<std::string, std::string> options;

  bool Has(const char* name) const { return options.count(name) > 0; }
  // The pointer leads into the map, so it holds only while args is alive and unchanged. Null means
  // the option was not given, and the commands pass that null on to the spooler calls as it is.
  const char* Get(const char* name) const {
    auto it = options.find(name);
    return it == options.end() ? nullptr : it->second.c_str();
  }
};

// Options that take no value.
bool IsFlag(const std::string& arg) { return arg == "--force"; }

// Starts at 2, behind the program name and the command. It knows no command's options; it only
// sorts words from options, and each command then checks the words and options it needs.
bool ParseArgs(int argc, char** argv, Args& args, std::string& error) {
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    std::string text;
    if (IsFlag(arg)) {
      args.options[arg.substr(2)] = "";
    } else if (arg.rfind("--", 0) == 0) {
      if (i + 1 >= argc) {
        error = "the option " + arg + " needs a value";
        return false;
      }
      arg = arg.substr(2);
      // The increment consumes the value, so the loop does not see it again as a word. A value may
      // itself begin with dashes: in "--title --draft" the title is "--draft".
      if (!mfptool::Utf8ToCp1252(argv[++i], text)) {
        error = "the value of --" + arg + " holds a character that Windows-1252 lacks (or bad UTF-8)";
        return false;
      }
      args.options[arg] = text;
    } else {
      if (!mfptool::Utf8ToCp1252(arg, text)) {
        error = "\"" + arg + "\" holds a character that Windows-1252 lacks (or bad UTF-8)";
        return false;
      }
      args.words.push_back(text);
      args.raw.push_back(arg);
    }
  }
  return true;
}

// Base 0 accepts decimal, 0x and octal forms: "0x240" gives 576 and "010" gives 8. Empty text
// needs its own test because strtoull then stops at the closing zero as if all had been read.
// errno catches what exceeds 64 bits, the comparison what exceeds 32. value is written only on
// success.
bool ParseNumber(const char* text, DWORD& value) {
  char* end = nullptr;
  errno = 0;
  unsigned long long n = strtoull(text, &end, 0);
  if (!*text || *end || errno || n > 0xFFFFFFFFull) return false;
  value = static_cast<DWORD>(n);
  return true;
}

// Zero is refused because it is no job's number: StartDocPrinterA returns 0 for failure.
bool ParseJob(const std::string& text, DWORD& id) { return ParseNumber(text.c_str(), id) && id != 0; }

// Reads a buffer-filling spooler call: size first, then the data.
template <class Call>
bool Fetch(std::vector<BYTE>& buffer, Call call) {
  // A first call that succeeds without a buffer means there is nothing to list; the caller's count
  // is then 0 and its loop never touches the empty buffer. Insufficient buffer is the expected
  // failure and carries the size. If the list grows before the second call, that call fails and
  // the caller reports its last error.
  DWORD needed = 0;
  if (call(nullptr, 0, &needed)) {
    buffer.clear();
    return true;
  }
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  buffer.assign(needed, 0);
  return call(buffer.data(), needed, &needed);
}

// Takes seconds since 1970 and shows them in UTC, so the output does not depend on the local time
// zone. A time gmtime_r cannot convert is shown as "?".
std::string Time(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm;
  char text[64] = "?";
  if (gmtime_r(&t, &tm)) strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

int PrintersCommand(const Args& args) {
  if (!args.words.empty()) return Usage("printers takes no arguments");
  std::vector<BYTE> buffer;
  DWORD count = 0;
  // count is captured by reference: the enumeration call sets it while Fetch handles only the
  // bytes and the size.
  if (!Fetch(buffer, [&](LPBYTE b, DWORD n, LPDWORD needed) {
        return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, b, n, needed, &count);
      }))
    return Fail("cannot list the printers", GetLastError());
  // The structures lie at the front of the buffer and their string pointers lead into the same
  // buffer, so it must stay alive and unchanged until the last line is printed.
  auto* printers = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    const PRINTER_INFO_2A& p = printers[i];
    printf("%s\n", Out(p.pPrinterName).c_str());
    printf("  driver      %s\n", Out(p.pDriverName).c_str());
    printf("  port        %s\n", Out(p.pPortName).c_str());
    printf("  processor   %s\n", Out(p.pPrintProcessor).c_str());
    printf("  datatype    %s\n", Out(p.pDatatype).c_str());
    printf("  attributes  0x%08X\n", p.Attributes);
    if (*p.pComment) printf("  comment     %s\n", Out(p.pComment).c_str());
    printf("  jobs        %u\n", p.cJobs);
  }
  return kOk;
}

int AddPrinterCommand(const Args& args) {
  if (args.words.size() != 1) return Usage("add-printer takes one printer name");
  if (!args.Has("driver") || !args.Has("port")) return Usage("add-printer needs --driver and --port");
  // The default applies only without --attributes; a given number replaces it whole and is not
  // combined with the local bit.
  DWORD attributes = PRINTER_ATTRIBUTE_LOCAL;
  if (args.Has("attributes") && !ParseNumber(args.Get("attributes"), attributes))
    return Usage("--attributes takes a number");
  // The fields point into args, which outlives the call. Options left out become null, and the
  // spooler then picks its own values: a printer added without --processor and --datatype is
  // listed with WinPrint and RAW.
  PRINTER_INFO_2A info = {};
  info.pPrinterName = const_cast<LPSTR>(args.words[0].c_str());
  info.pDriverName = const_cast<LPSTR>(args.Get("driver"));
  info.pPortName = const_cast<LPSTR>(args.Get("port"));
  info.pPrintProcessor = const_cast<LPSTR>(args.Get("processor"));
  info.pDatatype = const_cast<LPSTR>(args.Get("datatype"));
  info.pComment = const_cast<LPSTR>(args.Get("comment"));
  info.Attributes = attributes;
  info.Priority = 1;
  HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!h) return Fail("cannot add the printer \"" + Out(args.words[0]) + "\"", GetLastError());
  // Only the installation was wanted; the handle AddPrinterA returns must still be closed.
  ClosePrinter(h);
  return kOk;
}

int DeletePrinterCommand(const Args& args) {
  if (args.words.size() != 1) return Usage("delete-printer takes one printer name");
  HANDLE h = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(args.words[0].c_str()), &h, nullptr))
    return Fail("no printer \"" + Out(args.words[0]) + "\"", GetLastError());
  BOOL ok = DeletePrinter(h);
  // Kept before ClosePrinter, which may change the last error. The handle is closed whether or not
  // the deletion worked.
  DWORD error = GetLastError();
  ClosePrinter(h);
  return ok ? kOk : Fail("cannot delete the printer", error);
}

int ProcessorsCommand(const Args& args) {
  if (!args.words.empty()) return Usage("processors takes no arguments");
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!Fetch(buffer, [&](LPBYTE b, DWORD n, LPDWORD needed) {
        return EnumPrintProcessorsA(nullptr, nullptr, 1, b, n, needed, &count);
      }))
    return Fail("cannot list the print processors", GetLastError());
  for (DWORD i = 0; i < count; ++i)
    printf("%s\n", Out(reinterpret_cast<PRINTPROCESSOR_INFO_1A*>(buffer.data())[i].pName).c_str());
  return kOk;
}

// Fetches the whole queue and filters it here. A printer name that matches no job, even an unknown
// one, leaves just the heading and still exits with 0.
int JobsCommand(const Args& args) {
  if (args.words.size() > 1) return Usage("jobs takes at most a printer name");
  std::vector<mfp::SpoolJobInfo> jobs;
  if (!mfp::ListSpoolJobs(jobs)) return Fail("cannot read the queue", GetLastError());
  printf("%-6s %-20s %-24s %-8s %10s %5s  %s\n", "JOB", "PRINTER", "PORT", "DATATYPE", "BYTES", "PAGES", "STATUS");
  for (const mfp::SpoolJobInfo& job : jobs) {
    // lstrcmpi ignores case, so "net" finds the jobs of "Net".
    if (!args.words.empty() && lstrcmpi(job.printer.c_str(), args.words[0].c_str()) != 0) continue;
    // The PORT column shows the output file when the job has one, since that is where the bytes
    // go; "-" stands for a printer or datatype the job does not have.
    printf("%-6u %-20s %-24s %-8s %10" PRIu64 " %5zu  %s\n", job.id,
           Out(job.printer.empty() ? "-" : job.printer).c_str(),
           Out(job.outputFile.empty() ? job.port : job.outputFile).c_str(),
           job.datatype.empty() ? "-" : job.datatype.c_str(), job.size, job.pages.size(),
           mfp::SpoolJobStatusText(job).c_str());
  }
  return kOk;
}

// Shared by show, delete and resend. answer is set only when false is returned, and the caller
// then returns it as the exit code; id is usable only after true.
bool JobArgument(const Args& args, const char* command, DWORD& id, int& answer) {
  if (args.words.size() != 1 || !ParseJob(args.words[0], id)) {
    answer = Usage((std::string(command) + " takes one job number").c_str());
    return false;
  }
  return true;
}

int ShowCommand(const Args& args) {
  DWORD id = 0;
  int answer = kOk;
  if (!JobArgument(args, "show", id, answer)) return answer;
  mfp::SpoolJobInfo job;
  if (!mfp::GetSpoolJob(id, job)) return Fail("no job " + std::to_string(id), GetLastError());
  printf("job        %u\n", job.id);
  printf("printer    %s\n", Out(job.printer.empty() ? "-" : job.printer).c_str());
  printf("port       %s\n", Out(job.port).c_str());
  printf("output     %s\n", Out(job.outputFile.empty() ? "-" : job.outputFile).c_str());
  printf("document   %s\n", Out(job.document).c_str());
  printf("datatype   %s\n", job.datatype.empty() ? "- (decided when complete)" : job.datatype.c_str());
  printf("status     %s\n", mfp::SpoolJobStatusText(job).c_str());
  printf("bytes      %" PRIu64 "\n", job.size);
  // The line is built in three parts. Two pages could read "2 (bytes 0-99, 100-180)": the first
  // page brings the opening bracket, later ones a comma, and the last printf closes the bracket
  // only if there were pages. Without pages it is a plain "0".
  printf("pages      %zu", job.pages.size());
  for (size_t i = 0; i < job.pages.size(); ++i)
    printf("%s%" PRIu64 "-%" PRIu64, i ? ", " : " (bytes ", job.pages[i].start, job.pages[i].end);
  printf("%s\n", job.pages.empty() ? "" : ")");
  printf("attempts   %u\n", job.attempts);
  printf("submitted  %s\n", Time(job.submitted).c_str());
  printf("data       %s\n", Out(job.dataFile).c_str());
  return kOk;
}

int DeleteJobCommand(const Args& args) {
  DWORD id = 0;
  int answer = kOk;
  if (!JobArgument(args, "delete", id, answer)) return answer;
  // This call returns its error code directly, so GetLastError is not consulted here.
  DWORD error = mfp::DeleteSpoolJob(id);
  return error == ERROR_SUCCESS ? kOk : Fail("cannot delete job " + std::to_string(id), error);
}

// After a delivery: done when the job left the queue (or was kept as
// printed); otherwise why it did not print and where it stands.
int Outcome(DWORD id, DWORD error) {
  // The job is looked up again after the delivery because the queue holds the outcome. A job that
  // is gone counts as printed if no error came back, and as failed otherwise.
  mfp::SpoolJobInfo job;
  if (!mfp::GetSpoolJob(id, job))
    return error == ERROR_SUCCESS ? kOk : Fail("job " + std::to_string(id) + " was not printed", error);
  if (error == ERROR_SUCCESS && job.state == mfp::SpoolJobState::Printed) return kOk;
  if (error != ERROR_SUCCESS)
    fprintf(stderr, "mfp-spool: job %u not printed: %s\n", id, mfp::SpoolErrorText(error).c_str());
  // Also reached without an error when the job is still queued and not marked printed; the status
  // text is then the only explanation. Either way the exit code is 1, so a script does not take a
  // waiting job for a printed one.
  fprintf(stderr, "mfp-spool: job %u stays queued: %s\n", id, mfp::SpoolJobStatusText(job).c_str());
  return kFailed;
}

// A job of the driver's record stream that lacks its job end (its program
// ended before finishing it) would print a part of the document.
bool IsPartialRecordStream(const mfp::SpoolJobInfo& job) {
  std::string path;
  // A path that cannot be mapped counts as "not partial", so the resend goes ahead and
  // ResendSpoolJob gives the answer.
  if (!mfp::MapPath(job.dataFile.c_str(), path)) return false;
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A job without a datatype yet is judged by its first four bytes, otherwise the datatype alone
  // decides. compare shortens the range to what is there, so a file under four bytes simply does
  // not match.
  const bool stream = job.datatype.empty() ? data.compare(0, 4, "QuMf") == 0
                                           : lstrcmpi(job.datatype.c_str(), MFP_DATATYPE_RECORD_STREAM) == 0;
  // The stream is parsed only after the first test says it is one, so raw jobs do not reach the
  // parser.
  return stream && !metstream::ParseStream(reinterpret_cast<const uint8_t*>(data.data()), data.size()).ended;
}

int ResendCommand(const Args& args) {
  DWORD id = 0;
  int answer = kOk;
  if (!JobArgument(args, "resend", id, answer)) return answer;
  mfp::SpoolJobInfo job;
  if (!mfp::GetSpoolJob(id, job)) return Fail("no job " + std::to_string(id), ERROR_INVALID_PARAMETER);
  // With --force the data file is not even read. Without it the check comes before ResendSpoolJob,
  // so a refused job keeps its count of attempts.
  if (!args.Has("force") && IsPartialRecordStream(job)) {
    fprintf(stderr,
            "mfp-spool: job %u is a record stream that has no job end: its program ended before finishing it, so "
            "only a part of the document would print; not resent (--force sends what it holds)\n",
            id);
    return kFailed;
  }
  // Null for the port or output means the option was not given; without --port the job goes to its
  // own port.
  DWORD error = mfp::ResendSpoolJob(id, args.Get("port"), args.Get("output"));
  // Answered here and not by Outcome, which would say the job stays queued although someone is
  // still writing or printing it.
  if (error == ERROR_BUSY) return Fail("job " + std::to_string(id) + " is being written or printed", error);
  return Outcome(id, error);
}

int PrintCommand(const Args& args) {
  if (args.words.size() != 2) return Usage("print takes a printer name and a file");
  // The name as typed, not its Windows-1252 form: Linux file names are bytes, and the converted
  // name of "Büro.prn" would be another file.
  const std::string& file = args.raw[1];
  // Opened before the job is started, so a wrong file name leaves nothing in the queue.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return kTool.Fail("cannot read " + file);
  }
  HANDLE h = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(args.words[0].c_str()), &h, nullptr))
    return Fail("no printer \"" + Out(args.words[0]) + "\"", GetLastError());
  // Without --title the job is named after the last part of the path: in "/tmp/a.prn" the slash is
  // at 4, so the title starts at 5, "a.prn". With no slash, npos + 1 wraps to 0 and the whole name
  // is taken.
  std::string title = args.Has("title") ? args.Get("title") : args.words[1].substr(args.words[1].rfind('/') + 1);
  // doc holds bare pointers into title and args. A null output means none was given.
  DOC_INFO_1A doc = {const_cast<LPSTR>(title.c_str()), const_cast<LPSTR>(args.Get("output")),
                     const_cast<LPSTR>(args.Has("datatype") ? args.Get("datatype") : "RAW")};
  DWORD id = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc));
  if (id == 0) {
    DWORD error = GetLastError();
    ClosePrinter(h);
    return Fail("cannot start the job", error);
  }
  // The file goes to the job piece by piece, so a large one is never held whole.
  std::vector<char> piece(65536);
  DWORD error = ERROR_SUCCESS;
  // The last read usually comes up short and sets the stream's end and fail bits, but gcount still
  // tells how much arrived, and that is written before the condition is tested again. 200000 bytes
  // go as three pieces of 65536 and one of 3392. A file of an exact multiple ends with a read of 0
  // bytes, which is skipped.
  while (error == ERROR_SUCCESS && in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    DWORD n = static_cast<DWORD>(in.gcount()), written = 0;
    if (n > 0 && !WritePrinter(h, piece.data(), n, &written)) error = GetLastError();
  }
  // The end of the file sets the fail bit too, so only bad() tells a real read error from a normal
  // end.
  if (error == ERROR_SUCCESS && in.bad()) {
    kTool.Say("cannot read " + file);
    // The abort must come before the close: ClosePrinter ends an open document, and the part
    // written so far would go out as if it were the whole job.
    AbortPrinter(h);
    ClosePrinter(h);
    return kFailed;
  }
  if (error != ERROR_SUCCESS) {
    AbortPrinter(h);
    ClosePrinter(h);
    return Fail("cannot write the job", error);
  }
  // A failure here is not yet the answer: the job may still be in the queue, so the error goes on
  // to Outcome, which looks.
  if (!EndDocPrinter(h)) error = GetLastError();
  ClosePrinter(h);
  // Printed even when the delivery failed, so the user has the number that show, resend and delete
  // take.
  printf("job %u\n", id);
  return Outcome(id, error);
}

struct Command {
  const char* name;
  // Gets the parsed arguments without the command name and returns the program's exit code.
  int (*run)(const Args&);
};
// main compares the names exactly and in order and runs the first match.
const Command kCommands[] = {
    {"printers", PrintersCommand},
    {"add-printer", AddPrinterCommand},
    {"delete-printer", DeletePrinterCommand},
    {"processors", ProcessorsCommand},
    {"jobs", JobsCommand},
    {"show", ShowCommand},
    {"delete", DeleteJobCommand},
    {"resend", ResendCommand},
    {"print", PrintCommand},
};

}  // namespace

int main(int argc, char** argv) {
  // No command at all is a bad command line, while asking for help is not: -h prints the same text
  // to stdout and exits with 0.
  if (argc < 2) return Usage(nullptr);
  if (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0) {
    fputs(kUsage, stdout);
    return kOk;
  }
  Args args;
  std::string error;
  // Runs before the command name is looked up, so a missing option value is reported first even
  // when the command is unknown too.
  if (!ParseArgs(argc, argv, args, error)) return Usage(error.c_str());
  for (const Command& c : kCommands) {
    if (strcmp(argv[1], c.name) != 0) continue;
    int answer = c.run(args);
    mfp::UnloadPortMonitors();  // a monitor's threads end before the program does
    return answer;
  }
  return Usage(("unknown command " + std::string(argv[1])).c_str());
}
