// The functions of the MONITOR table and the monitor's own exports.
#pragma once

#include "tcpmon_ports.h"
#include "win/winspool.h"

namespace tcpmon {

struct Job;

BOOL WINAPI EnumPorts(LPSTR pName, DWORD Level, LPBYTE pPorts, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);
BOOL WINAPI OpenPort(LPSTR pName, PHANDLE pHandle);
BOOL WINAPI StartDocPort(HANDLE hPort, LPSTR pPrinterName, DWORD JobId, DWORD Level, LPBYTE pDocInfo);
BOOL WINAPI WritePort(HANDLE hPort, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbWritten);
BOOL WINAPI ReadPort(HANDLE hPort, LPBYTE pBuffer, DWORD cbBuffer, LPDWORD pcbRead);
BOOL WINAPI EndDocPort(HANDLE hPort);
BOOL WINAPI ClosePort(HANDLE hPort);
BOOL WINAPI AddPort(LPSTR pName, HWND hWnd, LPSTR pMonitorName);
BOOL WINAPI ConfigurePort(LPSTR pName, HWND hWnd, LPSTR pPortName);
BOOL WINAPI DeletePort(LPSTR pName, HWND hWnd, LPSTR pPortName);
BOOL WINAPI GetPrinterDataFromPort(HANDLE hPort, DWORD ControlID, LPSTR pValueName, LPSTR lpInBuffer,
                                   DWORD cbInBuffer, LPSTR lpOutBuffer, DWORD cbOutBuffer, LPDWORD lpcbReturned);
BOOL WINAPI SetPortTimeOuts(HANDLE hPort, LPCOMMTIMEOUTS lpCTO, DWORD reserved);

// The port form without a dialog (see tcpmon_ports.h).
BOOL AddPortFromData(const TCPMON_PORT_DATA& data);
BOOL ConfigurePortFromData(const TCPMON_PORT_DATA& data);
BOOL GetPortData(const char* portName, TCPMON_PORT_DATA& data);

// Writes to the document's output file, retrying a failed write within
// the job's limits.
BOOL WriteToFile(Job& job, const BYTE* data, DWORD size, DWORD* written);

// One discovery of the attached network printers (the thread's work).
void DiscoverNetworkPrinters();
// The start of a discovery and the re-reading of WIN.INI that EnumPorts
// does when the list is due for a refresh (with the lock held).
void RefreshPortList();

}  // namespace tcpmon
