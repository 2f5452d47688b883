// [TCPIPPorts] entries: parsing, formatting and the checks that keep a
// name or value from breaking WIN.INI, the registry path or the entry.
#include "port_entry.h"

#include <cstring>
#include <vector>

#include "win/errors.h"
#include "win/strings.h"

namespace tcpmon {
namespace {

// Yields one field more than there are commas, keeping empty ones: "a,,b" gives "a", "" and "b",
// and an empty string gives one empty field.
std::vector<std::string> SplitAtCommas(const std::string& value) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = value.find(',', start);
    fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

DWORD ReadNumber(const std::string& text) {
  // Nine digits reach at most 999999999, which fits a DWORD, so the loop below cannot overflow.
  if (text.empty() || text.size() > 9) return 0;
  DWORD value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<DWORD>(c - '0');
  }
  return value;
}

bool HasControl(const std::string& text) {
  // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative and count as
  // control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

PortEntry ParseEntry(const std::string& value) {
  std::vector<std::string> f = SplitAtCommas(value);
  // Pads a short entry and drops the empty seventh field that a trailing "1," produces.
  // "host,1,515,0,lp," gives LPR, port number 515, queue "lp" and, from the empty sixth field,
  // formatted off.
  f.resize(6);
  PortEntry e;
  e.address = f[0];
  e.lpr = ReadNumber(f[1]) != 0;
  e.portNumber = ReadNumber(f[2]);
  e.byteCounting = ReadNumber(f[3]) != 0;
  e.queue = f[4];
  e.formatted = ReadNumber(f[5]) != 0;
  return e;
}

std::string FormatEntry(const PortEntry& e) {
  return e.address + "," + (e.lpr ? "1" : "0") + "," + std::to_string(e.portNumber) + "," +
         (e.byteCounting ? "1" : "0") + "," + e.queue + "," + (e.formatted ? "1," : "");
}

bool IsDeviceName(const std::string& name) {
  std::string n = name;
  if (!n.empty() && n.back() == ':') n.pop_back();
  // Exactly four characters must remain, so "lpt2:" goes on to the prefix test while "COM10" and
  // "COM0" are ordinary names.
  if (n.size() != 4 || n[3] < '1' || n[3] > '9') return false;
  std::string prefix = n.substr(0, 3);
  return lstrcmpi(prefix.c_str(), "COM") == 0 || lstrcmpi(prefix.c_str(), "LPT") == 0;
}

DWORD CheckPortName(const std::string& name) {
  // The name becomes a WIN.INI key and a registry key below Ports, so none
  // of the characters that would nest a key, end one or split the entry.
  static const char kRefused[] = "\\/:*?\"<>|=[],";
  // The colon is among the refused characters, so a new port can never be called "FILE:" or
  // "LPT1:". IsDeviceName is still needed for the forms without a colon.
  bool bad = name.empty() || name.size() >= MAX_PATH || HasControl(name) ||
             name.find_first_of(kRefused) != std::string::npos || name.front() == ' ' || name.back() == ' ' ||
             name.front() == ';' || IsDeviceName(name);
  return bad ? ERROR_INVALID_NAME : 0;
}

bool UsableField(const std::string& s) {
  return s.size() < MAX_PATH && !HasControl(s) && s.find_first_of(", ") == std::string::npos;
}

bool ReadPortNumber(const std::string& text, DWORD& value) {
  DWORD n = ReadNumber(text);
  // ReadNumber returns 0 for malformed text, so one test refuses "", "80a" and "0" alike; "65536"
  // fails the upper bound. On failure the caller's value is left untouched.
  if (n == 0 || n > 65535) return false;
  value = n;
  return true;
}

// Port number 0 passes for LPR, which does not use the RAW number.
DWORD CheckPortSettings(const PortEntry& e) {
  bool bad = e.address.empty() || !UsableField(e.address) || !UsableField(e.queue) || e.portNumber > 65535 ||
             (!e.lpr && e.portNumber == 0);
  return bad ? ERROR_INVALID_PARAMETER : 0;
}

PortEntry EntryOfData(const TCPMON_PORT_DATA& data) {
  PortEntry e;
  e.address.assign(data.szAddress, strnlen(data.szAddress, sizeof data.szAddress));
  e.lpr = data.dwLpr != 0;
  e.portNumber = data.dwPortNumber;
  e.byteCounting = data.dwByteCounting != 0;
  e.queue.assign(data.szQueue, strnlen(data.szQueue, sizeof data.szQueue));
  e.formatted = data.dwLprFormatted != 0;
  return e;
}

void FillData(const std::string& name, const PortEntry& e, TCPMON_PORT_DATA& data) {
  // Clearing the whole record first leaves no old data in fields that the entry does not supply.
  // lstrcpyn then cuts longer texts to the array and terminates them.
  data = TCPMON_PORT_DATA{};
  lstrcpyn(data.szPortName, name.c_str(), sizeof data.szPortName);
  lstrcpyn(data.szAddress, e.address.c_str(), sizeof data.szAddress);
  data.dwLpr = e.lpr;
  data.dwPortNumber = e.portNumber;
  lstrcpyn(data.szQueue, e.queue.c_str(), sizeof data.szQueue);
  data.dwByteCounting = e.byteCounting;
  data.dwLprFormatted = e.formatted;
}

// Drops one colon at most. When the key "LPT2" is read back from WIN.INI, FindPort's colon rule
// matches it to a listed "LPT2:", so no second record is added.
std::string EntryKey(const std::string& portName) {
  std::string key = portName;
  if (!key.empty() && key.back() == ':') key.pop_back();
  return key;
}

}  // namespace tcpmon
