// The TCP/IP port monitors (tcpmonx, and tcpmon, which writes no
// "IPAddress" registry value) beyond their MONITOR table: the port form
// that the Add Port and Configure Port dialogs fill, and the exports that
// take it without a dialog (command-line tools, scripts).
#pragma once

#include "win/types.h"

// The monitor's name, as EnumPorts level 2 answers it.
#define TCPMON_MONITOR_NAME "TCP/IP Port"
// The description of its ports.
#define TCPMON_PORT_TEXT "TCP/IP Printing Port"

#define TCPMON_RAW_PORT 9100
#define TCPMON_LPR_PORT 515  // where LPR servers are reached unless LprPort says otherwise

// The port form: what the dialog shows and what [TCPIPPorts] of WIN.INI
// keeps (key = port name, value "address,lpr,port number,byte counting,
// queue," and, for an LPR port sending the 'f' line, "1,"). In memory only.
typedef struct _TCPMON_PORT_DATA {
  CHAR szPortName[MAX_PATH];
  CHAR szAddress[MAX_PATH];  // dotted IPv4 address or host name
  DWORD dwLpr;               // 0 RAW, 1 LPR
  DWORD dwPortNumber;        // RAW: 1..65535 (LPR uses the monitor's LprPort, 515)
  CHAR szQueue[MAX_PATH];    // LPR queue
  DWORD dwByteCounting;      // LPR: 1 spools the job first and sends its exact length
  DWORD dwLprFormatted;      // LPR: 1 asks the server to print the data as formatted text (control
                             // file line 'f', which lets a text filter strip control characters);
                             // 0 prints it as it is (line 'l')
} TCPMON_PORT_DATA, *LPTCPMON_PORT_DATA;

// Add Port without the dialog. Fails with ERROR_INVALID_NAME (empty, too
// long, a device name such as COM1 or LPT1, or a character a port name
// cannot hold: \ / : * ? " < > | = [ ] , control characters, blanks at
// either end), ERROR_INVALID_PARAMETER (empty address, a comma, blank or
// control character in the address or queue, a port number out of range),
// ERROR_ALREADY_EXISTS, or the error of writing WIN.INI.
typedef BOOL(WINAPI* PFN_TCPMON_ADD_PORT)(const TCPMON_PORT_DATA* pData);
// Configure Port without the dialog: the port must exist (ERROR_UNKNOWN_PORT);
// the name is taken from pData, the rest is checked as for adding.
typedef BOOL(WINAPI* PFN_TCPMON_CONFIGURE_PORT)(const TCPMON_PORT_DATA* pData);
// The stored form of a port (empty fields when it has no entry, as a
// discovered network printer); ERROR_UNKNOWN_PORT when not a port.
typedef BOOL(WINAPI* PFN_TCPMON_GET_PORT)(LPCSTR pPortName, TCPMON_PORT_DATA* pData);

#define TCPMON_ADD_PORT_EXPORT "TcpMonAddPort"
#define TCPMON_CONFIGURE_PORT_EXPORT "TcpMonConfigurePort"
#define TCPMON_GET_PORT_EXPORT "TcpMonGetPort"

// The monitor's time limits, retry policy and LPR server port: decimal
// numbers in [TCPIPMonitor] of WIN.INI, read at every document (the port
// list's two at loading). A value that is missing or out of its range
// reads as the default. Times are in milliseconds.
#define TCPMON_SETTINGS_SECTION "TCPIPMonitor"

struct TcpMonSetting {
  const char* name;
  DWORD defaultValue;
  DWORD low, high;
  const char* meaning;
};

inline constexpr DWORD kTcpMonDay = 24 * 3600 * 1000;
inline constexpr TcpMonSetting kTcpMonSettings[] = {
    {"ConnectAttempts", 3, 1, 1000, "connections tried before a job gives up"},
    {"RetryDelay", 5000, 0, kTcpMonDay, "time between those tries"},
    {"ConnectTimeout", 20000, 1, kTcpMonDay, "for one connection to be accepted"},
    {"SelectTimeout", 15000, 1, kTcpMonDay, "for the device to take more data"},
    {"AckWaits", 15, 1, 1000, "waits for an LPR acknowledgement"},
    {"AckTimeout", 15000, 1, kTcpMonDay, "length of one such wait"},
    {"NotSelectedTimeout", 15000, 0, kTcpMonDay, "retries of a failed file write: device not selected"},
    {"TransmissionRetryTimeout", 45000, 0, kTcpMonDay, "retries of a failed file write: other reasons"},
    {"RefreshInterval", 10000, 0, kTcpMonDay, "between re-readings of the port list"},
    {"DiscoveryWait", 3000, 0, kTcpMonDay, "EnumPorts waits this long for a discovery"},
    {"LprPort", TCPMON_LPR_PORT, 1, 65535, "TCP port of the LPR servers (RFC 1179: 515)"},
};
