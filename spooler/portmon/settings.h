// The monitor's time limits, retry policy and LPR server port, from
// [TCPIPMonitor] of WIN.INI; kTcpMonSettings (tcpmon_ports.h) names them,
// with their defaults and ranges, in the order of the fields here.
#pragma once

#include "win/types.h"

namespace tcpmon {

struct MonitorSettings {
  DWORD connectAttempts;
  DWORD retryDelay;
  DWORD connectTimeout;
  DWORD selectTimeout;
  DWORD ackWaits;
  DWORD ackTimeout;
  DWORD notSelectedTimeout;
  DWORD transmissionRetryTimeout;
  DWORD refreshInterval;
  DWORD discoveryWait;
  DWORD lprPort;
};

// The defaults, without reading anything.
MonitorSettings DefaultSettings();
// Reads the section; values outside their range fall back to the default.
MonitorSettings ReadSettings();

}  // namespace tcpmon
