// The monitor's trace: one line on standard error per event of a job that
// the original showed in a message box (a spooler run has no one to read
// it), prefixed with the module's name.
#pragma once

namespace tcpmon {

// The build's name ("tcpmonx" or "tcpmon") and whether its AddPort writes
// the port's "IPAddress" registry value (defined once per module).
extern const char kModuleName[];
extern const bool kWritesIpAddress;

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tcpmon
