// The source's trace.
#include "source_trace.h"

#include <cstdarg>
#include <cstdio>

#include "win/system.h"

void SourceTrace(const char* format, ...) {
  char line[512] = "scansrc: ";
  const size_t prefix = 9;
  va_list args;
  va_start(args, format);
  // The bound of 502 stops the text at 501 characters, leaving the last two bytes for newline and
  // zero.
  std::vsnprintf(line + prefix, sizeof line - prefix - 1, format, args);
  va_end(args);
  size_t n = 0;
  while (line[n]) ++n;
  line[n] = '\n';
  line[n + 1] = 0;
  OutputDebugStringA(line);
}
