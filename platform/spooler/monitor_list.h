// The monitors the spooler has loaded, shared by the spooler's port calls.
#pragma once

#include <vector>

#include "win/winspool.h"

namespace mfp::spool {

// Loads the installed monitors the first time the spooler needs them.
void EnsureMonitorsLoaded();

// The loaded monitors' tables and names, in load order.
struct MonitorRef {
  const MONITOR* table;
  std::string name;
};
std::vector<MonitorRef> LoadedMonitors();

// A monitor's EnumPorts answer at a level, in a buffer of the right size.
// False with the monitor's last error.
bool MonitorPorts(const MONITOR* monitor, DWORD level, std::vector<BYTE>& buffer, DWORD& count);

// Port names compare without case, a trailing ':' on either side ignored.
bool SamePortName(const char* a, const char* b);

}  // namespace mfp::spool
