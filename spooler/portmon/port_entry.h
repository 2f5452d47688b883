// A port's entry in [TCPIPPorts] of WIN.INI and the checks on the port form.
#pragma once

#include <string>

#include "tcpmon_ports.h"

namespace tcpmon {

struct PortEntry {
  std::string address;
  bool lpr = false;
  DWORD portNumber = 0;
  bool byteCounting = false;
  std::string queue;
  bool formatted = false;  // LPR: the control file's 'f' line instead of 'l'
};

// Splits "address,lpr,port number,byte counting,queue,formatted," at its
// commas (missing fields are empty or 0; a number that is not all decimal
// digits reads as 0).
PortEntry ParseEntry(const std::string& value);
// The stored text, ending with the comma after the queue, or after the
// formatted flag when it is set (so entries without it stay as they were).
std::string FormatEntry(const PortEntry& entry);

// COM1..COM9 and LPT1..LPT9, with or without a trailing ':', in any case.
bool IsDeviceName(const std::string& name);

// 0, or the error for a port name a new port cannot have (ERROR_INVALID_NAME).
DWORD CheckPortName(const std::string& name);
// 0, or ERROR_INVALID_PARAMETER for an unusable address, port number or queue.
DWORD CheckPortSettings(const PortEntry& entry);
// True for an address or queue the entry can hold: shorter than MAX_PATH,
// no comma, blank or control character (may be empty).
bool UsableField(const std::string& text);
// A port number as typed: decimal digits only, 1..65535.
bool ReadPortNumber(const std::string& text, DWORD& value);

// The form's fields as an entry, and back.
PortEntry EntryOfData(const TCPMON_PORT_DATA& data);
void FillData(const std::string& name, const PortEntry& entry, TCPMON_PORT_DATA& data);

// A port's WIN.INI key: the name without a trailing ':'.
std::string EntryKey(const std::string& portName);

}  // namespace tcpmon
