// mfp-port's commands over the spooler's port calls and the TCP/IP port
// monitor's port form. Texts are Windows-1252 here; main converts at the
// edge.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tcpmon_ports.h"
#include "tool_exit.h"

namespace mfpport {

using mfptool::kBadInput;
using mfptool::kFailed;
using mfptool::kOk;

// The tool's name and usage (main.cpp).
extern const mfptool::Tool kTool;

// Prints a failure with the last error and answers kFailed.
int Failed(const std::string& what);

// One line per port of every loaded monitor.
int ListPorts(FILE* out);
int ShowPort(const std::string& name, FILE* out);
int AddPort(const TCPMON_PORT_DATA& data);
int ConfigurePort(const TCPMON_PORT_DATA& data);
int DeletePort(const std::string& name);

// How the monitor's dialogs are answered: on a display by the person, else
// by a UI script (or their default buttons); `pictureDir` is where the
// script's picture statements write.
struct DialogAnswers {
  std::string uiScript;
  std::string pictureDir;
};
// The monitor's Add Port dialog; prints "added NAME" for the port it made.
int AddPortWithDialog(const DialogAnswers& answers);
// The monitor's Configure Port dialog for a port.
int ConfigurePortWithDialog(const std::string& name, const DialogAnswers& answers);
// Sends a file (a Linux path, "-" for standard input) to a port as one document.
int SendFile(const std::string& port, const std::string& file, const std::string& document, DWORD jobId);

// The TCP/IP port monitor's settings, one line each: name, the value the
// monitor uses, what it sets.
int ShowSettings(FILE* out);
// Sets "Name=value" settings (names without regard to case, decimal values
// within their range); kBadInput, with nothing changed, for any other form.
int ChangeSettings(const std::vector<std::string>& assignments);

// The stored form of a TCP/IP port (for configure, which changes only what
// it is told); false with the error printed.
bool ReadPort(const std::string& name, TCPMON_PORT_DATA& data);

}  // namespace mfpport
