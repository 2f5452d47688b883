// The tcpmon build: the same monitor without the "IPAddress" registry value.
#include "trace.h"

namespace tcpmon {
const char kModuleName[] = "tcpmon";
const bool kWritesIpAddress = false;
}  // namespace tcpmon
