/*
 * Formats module messages and passes them to the engine, or drops them while no engine is
 * imported.
 */
#include "log.h"

#include <cstdarg>
#include <cstdio>

#include "engine_import.h"

namespace ocm {

void Log(int level, const char* function, const char* format, ...) {
  const EngLogFn log = TheEngine().Log;
  if (!log) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The finished text goes through "%s" so that a percent sign in it, perhaps from a file path, is
  // not read as a format again.
  log(level, function, "%s", text);
}

}  // namespace ocm
