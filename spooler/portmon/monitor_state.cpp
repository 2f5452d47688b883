// The port list: records, lookups with the trailing-colon rule, and the
// ports WIN.INI names.
#include "monitor_state.h"

#include <algorithm>

#include "win/errors.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/strings.h"

namespace tcpmon {
namespace {

MonitorState* g_state = nullptr;

Port* FindExact(const std::string& name) {
  for (auto& p : State().ports)
    if (lstrcmpi(p->name.c_str(), name.c_str()) == 0) return p.get();
  return nullptr;
}

// Keys of [TCPIPPorts] that never become ports.
bool NotAPort(const std::string& key) {
  return key.compare(0, 2, "\\\\") == 0 || IsDeviceName(key) || lstrcmpi(key.c_str(), "FILE:") == 0;
}

}  // namespace

void Job::Reset() {
  if (file) CloseHandle(file);
  file = nullptr;
  link.Close();
  spool.Discard();
  connectPending = false;
  failed = false;
  retrying = false;
  lengthKnown = false;
  length = sent = 0;
  lpr = LprControl{};
}

void CreateState() {
  if (g_state) return;
  g_state = new MonitorState;
  InitializeCriticalSection(&g_state->lock);
  g_state->discoveryDone = CreateEventA(nullptr, TRUE, TRUE, nullptr);
}

void DestroyState() {
  if (!g_state) return;
  // A discovery still under way uses the list: let it end first.
  if (g_state->discoveryThread) {
    WaitForSingleObject(g_state->discoveryThread, INFINITE);
    CloseHandle(g_state->discoveryThread);
  }
  if (g_state->discoveryDone) CloseHandle(g_state->discoveryDone);
  for (auto& p : g_state->ports) p->job.Reset();
  DeleteCriticalSection(&g_state->lock);
  delete g_state;
  g_state = nullptr;
}

MonitorState& State() {
  if (!g_state) CreateState();  // loaded without the entry point being called
  return *g_state;
}

Port* FindPort(const std::string& name) {
  if (Port* p = FindExact(name)) return p;
  if (name.empty()) return nullptr;
  return FindExact(name.back() == ':' ? name.substr(0, name.size() - 1) : name + ":");
}

Port* AddPortRecord(const std::string& name, const std::string& description) {
  auto port = std::make_unique<Port>();
  port->name = name;
  port->description = description;
  State().ports.push_back(std::move(port));
  return State().ports.back().get();
}

void RemovePortRecord(Port* port) {
  auto& ports = State().ports;
  auto it = std::find_if(ports.begin(), ports.end(), [port](const auto& p) { return p.get() == port; });
  if (it == ports.end()) return;
  (*it)->job.Reset();
  (*it)->signature = 0;
  ports.erase(it);
}

Port* PortOfHandle(HANDLE handle) {
  for (auto& p : State().ports)
    if (p.get() == handle && p->signature == kPortSignature) return p.get();
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

void ReadPortsFromIni() {
  // The key list of a long section is read whole, not cut at a fixed size.
  std::vector<char> keys(4096);
  for (;;) {
    DWORD n = GetProfileString("TCPIPPorts", nullptr, "", keys.data(), static_cast<DWORD>(keys.size()));
    if (n + 2 < keys.size() || keys.size() >= (1u << 20)) break;
    keys.assign(keys.size() * 2, 0);
  }
  for (const char* key = keys.data(); *key; key += lstrlen(key) + 1) {
    std::string name = key;
    if (NotAPort(name) || FindPort(name)) continue;
    AddPortRecord(name, TCPMON_PORT_TEXT);
  }
}

}  // namespace tcpmon
