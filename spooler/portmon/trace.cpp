// Trace lines on standard error.
#include "trace.h"

#include <cstdarg>
#include <cstdio>

namespace tcpmon {

void Trace(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "%s: %s\n", kModuleName, line);
}

}  // namespace tcpmon
