// The module's entry point, InitializeMonitorEx and the port-form exports.
#include "monitor_functions.h"
#include "monitor_state.h"
#include "port_dialogs.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/wnet.h"

#define TCPMON_EXPORT extern "C" __attribute__((visibility("default")))

namespace tcpmon {
namespace {
HINSTANCE g_instance = nullptr;
}
void SetModuleInstance(HINSTANCE instance) { g_instance = instance; }
HINSTANCE ModuleInstance() { return g_instance; }
}  // namespace tcpmon

TCPMON_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    tcpmon::SetModuleInstance(instance);  // for the dialogs' resources
    tcpmon::CreateState();
  }
  if (reason == DLL_PROCESS_DETACH) tcpmon::DestroyState();
  return TRUE;
}

TCPMON_EXPORT BOOL WINAPI InitializeMonitorEx(LPSTR, LPMONITOR pMonitor) {
  using namespace tcpmon;
  if (!pMonitor) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Locked lock;
  MonitorState& s = State();
  s.settings = ReadSettings();
  ReadPortsFromIni();
  *pMonitor = MONITOR{EnumPorts,     OpenPort,      nullptr,       StartDocPort,           WritePort,
                      ReadPort,      EndDocPort,    ClosePort,     AddPort,                ConfigurePort,
                      DeletePort,    GetPrinterDataFromPort,       SetPortTimeOuts};
  // No network at all switches discovery off for the life of the monitor.
  s.discoveryEnabled = true;
  HANDLE enumeration = nullptr;
  DWORD r = WNetOpenEnumA(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, nullptr, &enumeration);
  if (r == NO_ERROR) WNetCloseEnum(enumeration);
  if (r == ERROR_NO_NETWORK) s.discoveryEnabled = false;
  return TRUE;
}

TCPMON_EXPORT BOOL WINAPI TcpMonAddPort(const TCPMON_PORT_DATA* pData) {
  if (!pData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return tcpmon::AddPortFromData(*pData);
}

TCPMON_EXPORT BOOL WINAPI TcpMonConfigurePort(const TCPMON_PORT_DATA* pData) {
  if (!pData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return tcpmon::ConfigurePortFromData(*pData);
}

TCPMON_EXPORT BOOL WINAPI TcpMonGetPort(LPCSTR pPortName, TCPMON_PORT_DATA* pData) {
  if (!pData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return tcpmon::GetPortData(pPortName, *pData);
}
