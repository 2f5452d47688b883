// The names and control file of one LPR job (RFC 1179), built from texts
// the monitor does not control (document, user and host names), so every
// field is cleaned and bounded before it reaches the server.
#pragma once

#include <string>

#include "win/types.h"

namespace tcpmon {

struct LprControl {
  unsigned number = 0;      // the job number, 0..999
  std::string host;         // H
  std::string user;         // P
  std::string jobName;      // J and N
  std::string dataFile;     // "dfA" number host
  std::string controlFile;  // "cfA" number host
  std::string text;         // the control file
};

// Replaces control bytes (below 0x20, 0x7F) and, for names, blanks by '_',
// and cuts to `limit` bytes.
std::string CleanLprText(const std::string& text, size_t limit, bool name);

// The host name the jobs carry: the computer name, "Win98-LPR" when there
// is none, at most 15 characters.
std::string LprHostName(const char* computerName);

// Builds the control file of job `number` (taken modulo 1000) for spooler
// job `jobId`: H host, P user (the host when empty), J and N the job name
// "A<jobId % 10000>_<number>_<first 10 characters of the document>" (the
// document "0" when it has no name), then the data file's print line and
// U the data file. The print line is 'l' (print leaving control
// characters), so a server's text filter leaves a page-language job as it
// is; `formatted` sends 'f' (print formatted file) instead.
LprControl BuildLprControl(unsigned number, DWORD jobId, const std::string& host, const std::string& user,
                           const std::string& document, bool formatted = false);

}  // namespace tcpmon
