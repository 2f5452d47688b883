// EnumPorts: the port list at levels 0, 1 and 2, refreshed from WIN.INI
// and the discovery of network printers at most every RefreshInterval.
#include "monitor_functions.h"
#include "monitor_state.h"
#include "win/errors.h"
#include "win/system.h"

namespace tcpmon {
namespace {

DWORD WINAPI DiscoveryThread(LPVOID) {
  DiscoverNetworkPrinters();
  return 0;
}

const char* DescriptionOf(const Port& p) {
  return (p.flags & kPortNetwork) ? p.remoteName.c_str() : p.description.c_str();
}

}  // namespace

void RefreshPortList() {
  MonitorState& s = State();
  DWORD now = GetTickCount();
  bool due = !s.refreshed || now - s.lastRefresh >= s.settings.refreshInterval;
  if (!due) return;
  if (!s.discoveryEnabled) {
    s.refreshed = true;
    s.lastRefresh = now;
    ReadPortsFromIni();
    return;
  }
  if (s.discoveryRunning) return;
  s.refreshed = true;
  s.lastRefresh = now;
  s.discoveryRunning = 1;
  ResetEvent(s.discoveryDone);
  if (s.discoveryThread) {
    // The last discovery is over (it has left the lock), but its thread may
    // still be returning through this module's code: it must have ended
    // before only the new one is waited for when the monitor is unloaded.
    WaitForSingleObject(s.discoveryThread, INFINITE);
    CloseHandle(s.discoveryThread);
  }
  s.discoveryThread = CreateThread(nullptr, 16384, DiscoveryThread, nullptr, 0, nullptr);
  if (!s.discoveryThread) DiscoverNetworkPrinters();  // the lock is re-entrant
  ReadPortsFromIni();
  // Let the discovery take the lock while EnumPorts waits for it.
  LeaveCriticalSection(&s.lock);
  WaitForSingleObject(s.discoveryDone, s.settings.discoveryWait);
  EnterCriticalSection(&s.lock);
}

BOOL WINAPI EnumPorts(LPSTR, DWORD Level, LPBYTE pPorts, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (Level > 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  if (!pcbNeeded || !pcReturned || (!pPorts && cbBuf > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Locked lock;
  RefreshPortList();
  const auto& ports = State().ports;
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (Level == 0) {  // the number of ports only
    *pcReturned = static_cast<DWORD>(ports.size());
    return TRUE;
  }
  DWORD needed = 0;
  for (const auto& p : ports) needed += mfp::PortInfoWriter::Size(Level, p->name.c_str(), TCPMON_MONITOR_NAME, DescriptionOf(*p));
  *pcbNeeded = needed;
  if (cbBuf < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  mfp::PortInfoWriter writer(Level, pPorts, cbBuf);
  for (const auto& p : ports) {
    // A discovered network printer is a redirected port (5).
    DWORD type = (p->flags & kPortNetwork) ? (PORT_TYPE_WRITE | PORT_TYPE_REDIRECTED) : PORT_TYPE_WRITE;
    writer.Add(p->name.c_str(), TCPMON_MONITOR_NAME, DescriptionOf(*p), type);
  }
  *pcReturned = writer.count();
  return TRUE;
}

}  // namespace tcpmon
