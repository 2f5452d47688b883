// Adding, configuring and deleting ports: the MONITOR slots through the
// Add Port and Configure Port dialog, and the port form (TCPMON_PORT_DATA)
// that tools fill without one.
#include <cstring>

#include "monitor_functions.h"
#include "monitor_state.h"
#include "port_dialogs.h"
#include "trace.h"
#include "win/errors.h"
#include "win/profile.h"
#include "win/registry.h"

namespace tcpmon {
namespace {

// A missing key reads as an empty string, which ParseEntry turns into an empty address, RAW and
// port number 0. EntryKey makes the lookup for "LPT2:" use the key "LPT2".
std::string ReadEntryText(const std::string& portName) {
  char value[1024] = {};
  GetProfileString("TCPIPPorts", EntryKey(portName).c_str(), "", value, sizeof value);
  return value;
}

// Lets a caller set the last error and return FALSE in one statement.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// HKLM\...\Print\Ports\<port> "IPAddress": kept by tcpmonx for other
// programs; the monitor itself reads WIN.INI.
void RecordAddress(const std::string& name, const std::string& address) {
  // CheckPortName refuses backslashes, so an added port's name stays a single key level below
  // Ports.
  std::string path = std::string(MFP_PORTS_KEY) + "\\" + name;
  HKEY key;
  LONG r = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (r == ERROR_SUCCESS) {
    // The size counts the terminating null, which a REG_SZ value has to include.
    r = RegSetValueEx(key, "IPAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                      static_cast<DWORD>(address.size() + 1));
    RegCloseKey(key);
  }
  if (r != ERROR_SUCCESS) Trace("port %s: the IPAddress registry value was not written (error %ld)", name.c_str(), static_cast<long>(r));
}

}  // namespace

// The form is checked before the lock is taken. The lookup and the insertion then share one lock,
// so two threads cannot both add the same name.
BOOL AddPortFromData(const TCPMON_PORT_DATA& data) {
  // strnlen bounds the read, so a form whose array is filled without a terminator is not read past
  // its end.
  std::string name(data.szPortName, strnlen(data.szPortName, sizeof data.szPortName));
  PortEntry entry = EntryOfData(data);
  if (DWORD error = CheckPortName(name)) {
    Trace("'%s' is an invalid port name.", name.c_str());
    return Fail(error);
  }
  if (DWORD error = CheckPortSettings(entry)) return Fail(error);
  {
    Locked lock;
    if (FindPort(name)) {
      Trace("Port %s already exists.", name.c_str());
      return Fail(ERROR_ALREADY_EXISTS);
    }
    Port* port = AddPortRecord(name, TCPMON_PORT_TEXT);
    if (!WriteProfileString("TCPIPPorts", name.c_str(), FormatEntry(entry).c_str())) {
      // The error is saved first because removing the record resets its job, and the calls made
      // there may change the last error. Removing the record keeps the list in step with WIN.INI.
      DWORD error = GetLastError();
      RemovePortRecord(port);
      return Fail(error);
    }
  }
  if (kWritesIpAddress) RecordAddress(name, entry.address);
  return TRUE;
}

// The name is looked up rather than checked with CheckPortName, which would refuse an existing
// "LPT2:". The key comes from the record, so a caller's different case or extra colon still
// reaches the same entry.
BOOL ConfigurePortFromData(const TCPMON_PORT_DATA& data) {
  std::string name(data.szPortName, strnlen(data.szPortName, sizeof data.szPortName));
  PortEntry entry = EntryOfData(data);
  Locked lock;
  Port* port = FindPort(name);
  if (!port) return Fail(ERROR_UNKNOWN_PORT);
  if (DWORD error = CheckPortSettings(entry)) return Fail(error);
  return WriteProfileString("TCPIPPorts", EntryKey(port->name).c_str(), FormatEntry(entry).c_str());
}

BOOL GetPortData(const char* portName, TCPMON_PORT_DATA& data) {
  std::string name;
  {
    Locked lock;
    Port* port = portName ? FindPort(portName) : nullptr;
    if (!port) return Fail(ERROR_UNKNOWN_PORT);
    // The name is copied because the record may be freed by another thread once the lock is
    // released.
    name = port->name;
  }
  FillData(name, ParseEntry(ReadEntryText(name)), data);
  return TRUE;
}

BOOL WINAPI AddPort(LPSTR, HWND hWnd, LPSTR) {
  TCPMON_PORT_DATA data{};
  if (!RunPortDialog(hWnd, PortDialogMode::kAdd, data) || !data.szPortName[0]) return Fail(ERROR_CANCELLED);
  bool exists;
  {
    Locked lock;
    // This early test only serves the message box. The lock is not held afterwards, so
    // AddPortFromData tests again.
    exists = FindPort(data.szPortName) != nullptr;
  }
  if (exists) {
    PortMessageBox(hWnd, MB_OK | MB_ICONSTOP, kStrCaption, kStrPortExists, data.szPortName);
    return Fail(ERROR_ALREADY_EXISTS);
  }
  // COM1..COM9 are refused by the dialog: a device name never becomes a
  // port (the port list would drop it at the next start).
  return AddPortFromData(data);
}

BOOL WINAPI ConfigurePort(LPSTR, HWND hWnd, LPSTR pPortName) {
  std::string name = pPortName ? pPortName : "";
  {
    Locked lock;
    Port* port = FindPort(name);
    if (!port) return Fail(ERROR_UNKNOWN_PORT);
    name = port->name;
  }
  // The stored entry fills the form first, so the formatted flag, which the dialog does not edit,
  // survives the rewrite. No lock is held while the dialog is up; a port deleted meanwhile makes
  // ConfigurePortFromData fail with ERROR_UNKNOWN_PORT.
  TCPMON_PORT_DATA data;
  FillData(name, ParseEntry(ReadEntryText(name)), data);
  if (!RunPortDialog(hWnd, PortDialogMode::kConfigure, data) || !data.szAddress[0]) return Fail(ERROR_CANCELLED);
  return ConfigurePortFromData(data);
}

BOOL WINAPI DeletePort(LPSTR, HWND, LPSTR pPortName) {
  std::string key;
  {
    Locked lock;
    Port* port = pPortName ? FindPort(pPortName) : nullptr;
    if (!port) return Fail(ERROR_UNKNOWN_PORT);
    // The spooler holds an open port's record: it is not freed under it.
    if (InUse(*port)) return Fail(ERROR_BUSY);
    // The key must be taken before the next line frees the record.
    key = EntryKey(port->name);
    RemovePortRecord(port);
  }
  // A null value deletes the key. A failure is only traced, since the port has already left the
  // list.
  if (!WriteProfileString("TCPIPPorts", key.c_str(), nullptr))
    Trace("port %s: its WIN.INI entry could not be removed (error %lu)", key.c_str(), static_cast<unsigned long>(GetLastError()));
  return TRUE;
}

}  // namespace tcpmon
