// The logs of what headless windows were asked.
#include "run_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "win/paths.h"
#include "win/root_files.h"
#include "win/strings.h"

namespace mfp::user {

// Works on Windows-1252 bytes and converts at the end; the escapes are ASCII and pass through that
// unchanged. NULL gives an empty text.
std::string LogText(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\n') {
      out += "\\n";
    } else if (*p == '\r') {
      out += "\\r";
    } else if (*p == '\t') {
      out += "\\t";
    } else if (*p == '"' || *p == '\\') {
      // Escaping the backslash itself keeps a typed \n apart from a line break.
      out += '\\';
      out += *p;
    } else if (static_cast<unsigned char>(*p) < 0x20) {
      char esc[8];
      snprintf(esc, sizeof(esc), "\\x%02x", static_cast<unsigned char>(*p));
      out += esc;
    } else {
      out += *p;
    }
  }
  return Cp1252ToUtf8(out);
}

// When the folder or file cannot be opened, the line still has gone to stderr.
void AppendRunLog(const char* file, const std::string& line) {
  fprintf(stderr, "%s\n", line.c_str());
  std::string dir = RootDir() + "/run";
  if (!MakeDirs(dir)) return;
  // With O_NONBLOCK, a pipe without a reader makes the open fail instead of hanging.
  int fd = OpenBeneath(dir + "/" + file, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return;
  std::string record = line + "\n";
  ssize_t n = write(fd, record.data(), record.size());
  (void)n;
  close(fd);
}

}  // namespace mfp::user
