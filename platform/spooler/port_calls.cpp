// The spooler's port calls over the loaded monitors: EnumPorts, AddPort,
// ConfigurePort and DeletePort, and finding the monitor of a port.
#include <cstring>

#include "monitor_list.h"
#include "win/errors.h"
#include "win/strings.h"

namespace mfp {
namespace spool {

bool MonitorPorts(const MONITOR* monitor, DWORD level, std::vector<BYTE>& buffer, DWORD& count) {
  count = 0;
  if (!monitor->pfnEnumPorts) {
    buffer.clear();
    return true;
  }
  // The list may grow between the size query and the answer: ask again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD needed = 0, returned = 0;
    BYTE* data = buffer.empty() ? nullptr : buffer.data();
    if (monitor->pfnEnumPorts(nullptr, level, data, static_cast<DWORD>(buffer.size()), &needed, &returned)) {
      count = returned;
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return false;
    buffer.assign(needed, 0);
  }
  return false;
}

bool SamePortName(const char* a, const char* b) {
  std::string x = a ? a : "", y = b ? b : "";
  if (!x.empty() && x.back() == ':') x.pop_back();
  if (!y.empty() && y.back() == ':') y.pop_back();
  return lstrcmpi(x.c_str(), y.c_str()) == 0;
}

}  // namespace spool

const MONITOR* MonitorOfPort(const char* portName, std::string* monitorName) {
  spool::EnsureMonitorsLoaded();
  for (const spool::MonitorRef& m : spool::LoadedMonitors()) {
    std::vector<BYTE> buffer;
    DWORD count = 0;
    if (!spool::MonitorPorts(m.table, 1, buffer, count)) continue;
    for (DWORD i = 0; i < count; ++i) {
      PORT_INFO_1A info;
      std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
      if (!spool::SamePortName(info.pName, portName)) continue;
      if (monitorName) *monitorName = m.name;
      return m.table;
    }
  }
  SetLastError(ERROR_UNKNOWN_PORT);
  return nullptr;
}

}  // namespace mfp

namespace {

bool LocalServer(LPSTR pName) {
  if (!pName || !*pName) return true;
  SetLastError(ERROR_INVALID_NAME);
  return false;
}

// ConfigurePort and DeletePort: the slot of the monitor that has the port.
using PortSlot = BOOL(WINAPI*)(LPSTR, HWND, LPSTR);
BOOL CallPortsMonitor(LPSTR pName, HWND hWnd, LPSTR pPortName, PortSlot MONITOR::*slot) {
  if (!LocalServer(pName)) return FALSE;
  const MONITOR* monitor = mfp::MonitorOfPort(pPortName);
  if (!monitor) return FALSE;
  if (!(monitor->*slot)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return (monitor->*slot)(pName, hWnd, pPortName);
}

struct PortText {
  std::string name, monitor, description;
  DWORD type;
};

}  // namespace

extern "C" {

BOOL EnumPortsA(LPSTR pName, DWORD Level, LPBYTE pPorts, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!LocalServer(pName)) return FALSE;
  if (!pcbNeeded || !pcReturned || (!pPorts && cbBuf > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (Level != 1 && Level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  mfp::spool::EnsureMonitorsLoaded();
  std::vector<PortText> ports;
  for (const mfp::spool::MonitorRef& m : mfp::spool::LoadedMonitors()) {
    std::vector<BYTE> buffer;
    DWORD count = 0;
    if (!mfp::spool::MonitorPorts(m.table, Level, buffer, count)) continue;
    for (DWORD i = 0; i < count; ++i) {
      if (Level == 1) {
        PORT_INFO_1A info;
        std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
        ports.push_back(PortText{info.pName ? info.pName : "", "", "", 0});
      } else {
        PORT_INFO_2A info;
        std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
        ports.push_back(PortText{info.pPortName ? info.pPortName : "", info.pMonitorName ? info.pMonitorName : m.name,
                                 info.pDescription ? info.pDescription : "", info.fPortType});
      }
    }
  }
  DWORD needed = 0;
  for (const PortText& p : ports)
    needed += mfp::PortInfoWriter::Size(Level, p.name.c_str(), p.monitor.c_str(), p.description.c_str());
  *pcbNeeded = needed;
  if (cbBuf < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  mfp::PortInfoWriter writer(Level, pPorts, cbBuf);
  for (const PortText& p : ports) writer.Add(p.name.c_str(), p.monitor.c_str(), p.description.c_str(), p.type);
  *pcReturned = writer.count();
  return TRUE;
}

BOOL AddPortA(LPSTR pName, HWND hWnd, LPSTR pMonitorName) {
  if (!LocalServer(pName)) return FALSE;
  mfp::spool::EnsureMonitorsLoaded();
  const MONITOR* monitor = mfp::FindPortMonitor(pMonitorName);
  if (!monitor || !monitor->pfnAddPort) {
    SetLastError(monitor ? ERROR_NOT_SUPPORTED : ERROR_UNKNOWN_PRINT_MONITOR);
    return FALSE;
  }
  return monitor->pfnAddPort(pName, hWnd, pMonitorName);
}

BOOL ConfigurePortA(LPSTR pName, HWND hWnd, LPSTR pPortName) {
  return CallPortsMonitor(pName, hWnd, pPortName, &MONITOR::pfnConfigurePort);
}

BOOL DeletePortA(LPSTR pName, HWND hWnd, LPSTR pPortName) {
  return CallPortsMonitor(pName, hWnd, pPortName, &MONITOR::pfnDeletePort);
}

}  // extern "C"
