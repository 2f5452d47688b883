// LPR job names and control files.
#include "lpr_control.h"

#include <cstdio>

namespace tcpmon {
namespace {

// RFC 1179 bounds: host and user names 31 characters, the job name 99.
constexpr size_t kNameLimit = 31;
constexpr size_t kJobNameLimit = 99;

}  // namespace

std::string CleanLprText(const std::string& text, size_t limit, bool name) {
  std::string clean = text.substr(0, limit);
  for (char& c : clean) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || (name && b == ' ')) c = '_';
  }
  return clean;
}

std::string LprHostName(const char* computerName) {
  std::string host = computerName && *computerName ? computerName : "Win98-LPR";
  return host.substr(0, 15);
}

LprControl BuildLprControl(unsigned number, DWORD jobId, const std::string& host, const std::string& user,
                           const std::string& document, bool formatted) {
  LprControl c;
  c.number = number % 1000;
  c.host = CleanLprText(host.empty() ? "Win98-LPR" : host, kNameLimit, true);
  c.user = CleanLprText(user.empty() ? c.host : user, kNameLimit, true);
  std::string doc = CleanLprText(document.empty() ? "0" : document, 10, false);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "A%04u_%u_", static_cast<unsigned>(jobId % 10000), c.number);
  c.jobName = CleanLprText(buffer + doc, kJobNameLimit, false);
  std::snprintf(buffer, sizeof buffer, "%03u", c.number);
  c.dataFile = "dfA" + std::string(buffer) + c.host;
  c.controlFile = "cfA" + std::string(buffer) + c.host;
  c.text = "H" + c.host + "\nP" + c.user + "\nJ" + c.jobName + "\n" + (formatted ? "f" : "l") + c.dataFile + "\nU" +
           c.dataFile + "\nN" + c.jobName + "\n";
  return c;
}

}  // namespace tcpmon
