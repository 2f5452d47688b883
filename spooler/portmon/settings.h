// The monitor's time limits and retry policy, from [TCPIPMonitor] of
// WIN.INI (milliseconds unless said otherwise):
//   ConnectAttempts=3        connections tried before a job gives up (the
//                            retry dialog's part when no one can answer it)
//   RetryDelay=5000          between them (the dialog's automatic retry)
//   ConnectTimeout=20000     for one connection to be accepted
//   SelectTimeout=15000      for the device to take more data
//   AckWaits=15, AckTimeout=15000   waits for an LPR acknowledgement
//   NotSelectedTimeout=15000        retries of a failed file write whose
//   TransmissionRetryTimeout=45000  device is not selected / for other reasons
//   RefreshInterval=10000    between re-readings of the port list
//   DiscoveryWait=3000       EnumPorts waits for a discovery this long
#pragma once

#include "win/types.h"

namespace tcpmon {

struct MonitorSettings {
  DWORD connectAttempts = 3;
  DWORD retryDelay = 5000;
  DWORD connectTimeout = 20000;
  DWORD selectTimeout = 15000;
  DWORD ackWaits = 15;
  DWORD ackTimeout = 15000;
  DWORD notSelectedTimeout = 15000;
  DWORD transmissionRetryTimeout = 45000;
  DWORD refreshInterval = 10000;
  DWORD discoveryWait = 3000;
};

// Reads the section; values outside their range fall back to the default.
MonitorSettings ReadSettings();

}  // namespace tcpmon
