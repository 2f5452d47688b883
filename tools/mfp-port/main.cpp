// mfp-port: TCP/IP printer ports from the command line, and sending a file
// to any port through its monitor.
//
// Exit codes: 0 done, 1 the monitor or a file refused the work, 2 bad
// command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "port_tool.h"
#include "win/strings.h"
#include "win/winspool.h"

namespace mfpport {
namespace {

const char kUsage[] =
    "usage: mfp-port <command> ...\n"
    "  list                             every port: name, monitor and where it prints\n"
    "  show <port>                      one TCP/IP port\n"
    "  add <port> <address> [options]   a TCP/IP port (RAW to TCP port 9100 unless told otherwise)\n"
    "  add --dialog [dialog options]    a TCP/IP port made in the monitor's Add Port dialog\n"
    "  configure <port> [<address>] [options]\n"
    "                                   change a TCP/IP port (what is not given stays)\n"
    "  configure <port> --dialog [dialog options]\n"
    "                                   change it in the monitor's Configure Port dialog\n"
    "  delete <port>                    remove a port\n"
    "  send <port> <file> [--document NAME] [--job N]\n"
    "                                   print a file on the port (\"-\": standard input)\n"
    "  settings [NAME=VALUE ...]        the monitor's time limits, retries and LPR server\n"
    "                                   port: shown, or changed\n"
    "Options of add and configure:\n"
    "  --raw [NUMBER]     RAW to TCP port NUMBER (default 9100)\n"
    "  --lpr QUEUE        LPR to QUEUE on TCP port 515 (or the LprPort setting), the job\n"
    "                     spooled first and sent with its exact length (what LPD\n"
    "                     servers accept)\n"
    "  --streaming        LPR: send as the job comes, with an open-ended length (devices\n"
    "                     that need it; standard LPD servers refuse it)\n"
    "  --formatted        LPR: ask the server to print the job as formatted text (control\n"
    "                     file line 'f'; a text filter may strip control characters)\n"
    "  --literal          LPR: ask the server to print the job as it is (line 'l', the default)\n"
    "Dialog options (on a display the dialogs wait for the person; without one they\n"
    "take the answers of the script, else their default buttons):\n"
    "  --ui-script FILE   a UI script for the dialogs\n"
    "  --picture-dir DIR  where the script's picture statements write\n"
    "The address is a dotted IPv4 address or a host name. Texts are UTF-8.\n";

}  // namespace

const mfptool::Tool kTool{"mfp-port", kUsage};

namespace {

int Usage(const char* why) { return kTool.Usage(why); }

std::string Text(const char* utf8) { return mfp::Utf8ToCp1252(utf8); }

bool Number(const char* text, unsigned long max, unsigned long& value) {
  char* end = nullptr;
  value = std::strtoul(text, &end, 10);
  return *text && *end == '\0' && value <= max;
}

void Copy(char* field, size_t size, const std::string& text) { lstrcpyn(field, text.c_str(), static_cast<int>(size)); }

// The options of add and configure, applied to `data` in order; false with
// the usage printed.
bool ApplyOptions(std::vector<const char*> args, TCPMON_PORT_DATA& data, int& status) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    unsigned long value = 0;
    if (a == "--raw") {
      data.dwLpr = 0;
      data.dwByteCounting = 0;
      data.dwLprFormatted = 0;
      data.dwPortNumber = TCPMON_RAW_PORT;
      if (i + 1 < args.size() && args[i + 1][0] != '-') {
        if (!Number(args[++i], 65535, value) || value == 0) return status = Usage("--raw takes a port number 1..65535"), false;
        data.dwPortNumber = value;
      }
    } else if (a == "--lpr" && i + 1 < args.size()) {
      data.dwLpr = 1;
      data.dwByteCounting = 1;
      Copy(data.szQueue, sizeof data.szQueue, Text(args[++i]));
    } else if (a == "--streaming") {
      data.dwByteCounting = 0;
    } else if (a == "--formatted" || a == "--literal") {
      data.dwLprFormatted = a == "--formatted";
    } else {
      return status = Usage(("unknown option " + a).c_str()), false;
    }
  }
  if (!data.dwLpr && data.dwPortNumber == 0) data.dwPortNumber = TCPMON_RAW_PORT;
  return true;
}

// The options after --dialog; false with the usage printed.
bool ReadDialogOptions(const std::vector<const char*>& args, DialogAnswers& answers, int& status) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (a == "--ui-script" && i + 1 < args.size()) answers.uiScript = args[++i];
    else if (a == "--picture-dir" && i + 1 < args.size()) answers.pictureDir = args[++i];
    else return status = Usage(("unknown dialog option " + a).c_str()), false;
  }
  return true;
}

int Run(int argc, char** argv) {
  if (argc < 2) return Usage(nullptr);
  std::string command = argv[1];
  std::vector<const char*> rest(argv + 2, argv + argc);
  int status = kOk;
  if (command == "list" && rest.empty()) return ListPorts(stdout);
  if (command == "show" && rest.size() == 1) return ShowPort(Text(rest[0]), stdout);
  if (command == "delete" && rest.size() == 1) return DeletePort(Text(rest[0]));
  if ((command == "add" || command == "configure") && !rest.empty()) {
    // --dialog follows "add" or the configured port's name.
    size_t at = command == "add" ? 0 : 1;
    if (at < rest.size() && std::strcmp(rest[at], "--dialog") == 0) {
      DialogAnswers answers;
      if (!ReadDialogOptions({rest.begin() + at + 1, rest.end()}, answers, status)) return status;
      return command == "add" ? AddPortWithDialog(answers) : ConfigurePortWithDialog(Text(rest[0]), answers);
    }
  }
  if (command == "add" && rest.size() >= 2) {
    TCPMON_PORT_DATA data{};
    Copy(data.szPortName, sizeof data.szPortName, Text(rest[0]));
    Copy(data.szAddress, sizeof data.szAddress, Text(rest[1]));
    data.dwPortNumber = TCPMON_RAW_PORT;
    if (!ApplyOptions({rest.begin() + 2, rest.end()}, data, status)) return status;
    return AddPort(data);
  }
  if (command == "configure" && !rest.empty()) {
    TCPMON_PORT_DATA data{};
    if (!ReadPort(Text(rest[0]), data)) return kFailed;
    size_t at = 1;
    if (at < rest.size() && rest[at][0] != '-') Copy(data.szAddress, sizeof data.szAddress, Text(rest[at++]));
    if (!ApplyOptions({rest.begin() + at, rest.end()}, data, status)) return status;
    return ConfigurePort(data);
  }
  if (command == "settings") {
    if (!rest.empty()) {
      std::vector<std::string> assignments;
      for (const char* a : rest) assignments.push_back(Text(a));
      if (int changed = ChangeSettings(assignments)) return changed;
    }
    return ShowSettings(stdout);
  }
  if (command == "send" && rest.size() >= 2) {
    std::string document = rest[1];
    unsigned long job = 1;
    for (size_t i = 2; i < rest.size(); ++i) {
      std::string a = rest[i];
      if (a == "--document" && i + 1 < rest.size()) document = rest[++i];
      else if (a == "--job" && i + 1 < rest.size() && Number(rest[++i], 0xFFFFFFFFul, job)) continue;
      else return Usage(("unknown option " + a).c_str());
    }
    return SendFile(Text(rest[0]), rest[1], Text(document.c_str()), static_cast<DWORD>(job));
  }
  return Usage(("unknown command or missing arguments: " + command).c_str());
}

}  // namespace
}  // namespace mfpport

int main(int argc, char** argv) {
  int status = mfpport::Run(argc, argv);
  mfp::UnloadPortMonitors();
  return status;
}
