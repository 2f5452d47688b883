// The spooler's port monitors: the records and table a monitor module
// shares with the spooler, the host that loads monitors and calls them, and
// the spooler calls that reach ports through them.
//
// Monitors. A port monitor is a module exporting
//   BOOL InitializeMonitorEx(LPSTR pRegistryRoot, LPMONITOR pMonitor)
// which fills the MONITOR table below. The host loads each monitor once
// per process by name; the installed ones are listed under
// HKLM\System\CurrentControlSet\Control\Print\Monitors\<name> (value
// "Driver", the module name), as AddMonitor writes them. While none is
// installed, the system's own "TCP/IP Port" monitor (tcpmonx.dll) stands in.
//
// Records. These only live in memory and are exchanged between the
// project's own spooler and monitors, so they keep the Windows field order
// with native widths (pointers are 8 bytes). EnumPorts answers are sized
// with these native sizes: per port sizeof(PORT_INFO_1A) plus the name and
// its zero, or sizeof(PORT_INFO_2A) plus the three texts and their zeros.
#pragma once

#include <string>

#include "win/comm.h"
#include "win/types.h"

#define PORT_TYPE_WRITE 0x0001
#define PORT_TYPE_READ 0x0002
#define PORT_TYPE_REDIRECTED 0x0004
#define PORT_TYPE_NET_ATTACHED 0x0008

typedef struct _PORT_INFO_1A {
  LPSTR pName;
} PORT_INFO_1A, PORT_INFO_1, *PPORT_INFO_1A, *LPPORT_INFO_1A, *PPORT_INFO_1, *LPPORT_INFO_1;

typedef struct _PORT_INFO_2A {
  LPSTR pPortName;
  LPSTR pMonitorName;
  LPSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
} PORT_INFO_2A, PORT_INFO_2, *PPORT_INFO_2A, *LPPORT_INFO_2A, *PPORT_INFO_2, *LPPORT_INFO_2;

typedef struct _DOC_INFO_1A {
  LPSTR pDocName;
  LPSTR pOutputFile;  // null: the port itself
  LPSTR pDatatype;
} DOC_INFO_1A, DOC_INFO_1, *PDOC_INFO_1A, *LPDOC_INFO_1A, *PDOC_INFO_1, *LPDOC_INFO_1;

typedef struct _MONITOR_INFO_2A {
  LPSTR pName;
  LPSTR pEnvironment;
  LPSTR pDLLName;
} MONITOR_INFO_2A, MONITOR_INFO_2, *PMONITOR_INFO_2A, *LPMONITOR_INFO_2A;

// The monitor's functions in the order the spooler of the Windows 9x family
// knows them (there is no AddPortEx slot). A slot may be null.
typedef struct _MONITOR {
  BOOL(WINAPI* pfnEnumPorts)(LPSTR pName, DWORD Level, LPBYTE pPorts, DWORD cbBuf, LPDWORD pcbNeeded,
                             LPDWORD pcReturned);
  BOOL(WINAPI* pfnOpenPort)(LPSTR pName, PHANDLE pHandle);
  BOOL(WINAPI* pfnOpenPortEx)(LPSTR pPortName, LPSTR pPrinterName, PHANDLE pHandle, struct _MONITOR* pMonitor);
  BOOL(WINAPI* pfnStartDocPort)(HANDLE hPort, LPSTR pPrinterName, DWORD JobId, DWORD Level, LPBYTE pDocInfo);
  BOOL(WINAPI* pfnWritePort)(HANDLE hPort, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbWritten);
  BOOL(WINAPI* pfnReadPort)(HANDLE hPort, LPBYTE pBuffer, DWORD cbBuffer, LPDWORD pcbRead);
  BOOL(WINAPI* pfnEndDocPort)(HANDLE hPort);
  BOOL(WINAPI* pfnClosePort)(HANDLE hPort);
  BOOL(WINAPI* pfnAddPort)(LPSTR pName, HWND hWnd, LPSTR pMonitorName);
  BOOL(WINAPI* pfnConfigurePort)(LPSTR pName, HWND hWnd, LPSTR pPortName);
  BOOL(WINAPI* pfnDeletePort)(LPSTR pName, HWND hWnd, LPSTR pPortName);
  BOOL(WINAPI* pfnGetPrinterDataFromPort)(HANDLE hPort, DWORD ControlID, LPSTR pValueName, LPSTR lpInBuffer,
                                          DWORD cbInBuffer, LPSTR lpOutBuffer, DWORD cbOutBuffer,
                                          LPDWORD lpcbReturned);
  BOOL(WINAPI* pfnSetPortTimeOuts)(HANDLE hPort, LPCOMMTIMEOUTS lpCTO, DWORD reserved);
} MONITOR, *LPMONITOR;

typedef BOOL(WINAPI* PFN_INITIALIZEMONITOREX)(LPSTR pRegistryRoot, LPMONITOR pMonitor);

// Where the spooler keeps its monitors and ports in the registry.
#define MFP_MONITORS_KEY "System\\CurrentControlSet\\Control\\Print\\Monitors"
#define MFP_PORTS_KEY "System\\CurrentControlSet\\Control\\Print\\Ports"

namespace mfp {

// Loads a monitor module under a monitor name, calls its
// InitializeMonitorEx with its registry path (MFP_MONITORS_KEY "\\" name)
// and keeps the table. A name already loaded answers the same table. Null
// with the last error set: ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND, or
// the monitor's own refusal.
const MONITOR* LoadPortMonitor(const char* monitorName, const char* moduleName);

// Loads every installed monitor (or the stand-in, see the top) that is not
// loaded yet; answers how many monitors are loaded then.
int LoadInstalledPortMonitors();

// A loaded monitor by name (without regard to case), or null.
const MONITOR* FindPortMonitor(const char* monitorName);

// The loaded monitor whose EnumPorts lists the port (names compared
// without case; a trailing ':' on either side is ignored), with its name;
// null with ERROR_UNKNOWN_PORT.
const MONITOR* MonitorOfPort(const char* portName, std::string* monitorName = nullptr);

// Frees every loaded monitor module (tools at their end, tests).
void UnloadPortMonitors();

// Writes PORT_INFO_1A or PORT_INFO_2A records the way EnumPorts answers
// them: records from the start of the caller's buffer, their texts from its
// end downwards. The caller sizes the buffer with Size first.
class PortInfoWriter {
 public:
  PortInfoWriter(DWORD level, LPBYTE buffer, DWORD size) : level_(level), buffer_(buffer), end_(size) {}

  // Bytes one port takes at the level (1 or 2; other levels need nothing).
  static DWORD Size(DWORD level, const char* name, const char* monitor, const char* description);

  // Appends one port; false when it would not fit (nothing is written).
  bool Add(const char* name, const char* monitor, const char* description, DWORD type);

  DWORD count() const { return count_; }

 private:
  LPSTR Place(const char* text);

  DWORD level_;
  LPBYTE buffer_;
  DWORD used_ = 0;  // records from the start
  DWORD end_;       // texts below this offset
  DWORD count_ = 0;
};

// One document sent to a port through its monitor: OpenPort and
// StartDocPort, WritePort until every byte is taken, EndDocPort and
// ClosePort. Every step answers false with the monitor's last error; an
// unfinished job is ended when the object goes.
class PortJob {
 public:
  PortJob() = default;
  PortJob(const PortJob&) = delete;
  PortJob& operator=(const PortJob&) = delete;
  ~PortJob();

  // outputFile: a Windows path the monitor writes instead of the port, or
  // null. printerName: the printer whose queue holds job `jobId` (the
  // monitor may ask the queue about the job), or null for a document that
  // is no job of the queue.
  bool Start(const char* portName, const char* docName, DWORD jobId, const char* outputFile = nullptr,
             const char* printerName = nullptr);
  bool Write(const void* data, DWORD size);
  // False when EndDocPort (which may send the whole job) failed.
  bool End();

 private:
  const MONITOR* monitor_ = nullptr;
  HANDLE port_ = nullptr;
  bool started_ = false;
};

// Sends a file (a Windows path) to a port as one document.
bool PrintFileToPort(const char* portName, const char* docName, DWORD jobId, const char* fileName);

}  // namespace mfp

extern "C" {

// Installs a monitor (level 2: name, environment, module): the registry
// entry the host loads it from. ERROR_PRINT_MONITOR_ALREADY_INSTALLED when
// the name is taken.
BOOL AddMonitorA(LPSTR pName, DWORD Level, LPBYTE pMonitors);

// The ports of every loaded monitor, levels 1 and 2 (ERROR_INVALID_LEVEL
// for others); a short buffer answers ERROR_INSUFFICIENT_BUFFER with the
// size needed. pName (the server) must be null or empty.
BOOL EnumPortsA(LPSTR pName, DWORD Level, LPBYTE pPorts, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);

// Passed to the monitor named (AddPort) or to the monitor of the port.
BOOL AddPortA(LPSTR pName, HWND hWnd, LPSTR pMonitorName);
BOOL ConfigurePortA(LPSTR pName, HWND hWnd, LPSTR pPortName);
BOOL DeletePortA(LPSTR pName, HWND hWnd, LPSTR pPortName);

}  // extern "C"
