// The tcpmonx build: its AddPort records the address in the registry.
#include "trace.h"

namespace tcpmon {
const char kModuleName[] = "tcpmonx";
const bool kWritesIpAddress = true;
}  // namespace tcpmon
