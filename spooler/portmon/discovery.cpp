// Discovery of attached network printers through the network enumeration:
// each connected print resource with a local name becomes (or stays) a
// network port; one that is gone is removed, unless the spooler still
// holds it open (it goes at a later discovery).
#include <cstring>
#include <vector>

#include "monitor_functions.h"
#include "monitor_state.h"
#include "win/errors.h"
#include "win/wnet.h"

namespace tcpmon {
namespace {

void NotePrinter(const NETRESOURCEA& resource) {
  if (!resource.lpLocalName || !*resource.lpLocalName) return;
  std::string local = resource.lpLocalName;
  Locked lock;
  Port* port = FindPort(local);
  if (!port) port = AddPortRecord(local.back() == ':' ? local : local + ":", "");
  port->remoteName = resource.lpRemoteName ? resource.lpRemoteName : "";
  port->flags |= kPortNetwork | kPortSeen;
}

// Lists every connected printer; false when the list could not be read
// to its end.
bool ListConnectedPrinters() {
  HANDLE enumeration = nullptr;
  if (WNetOpenEnumA(RESOURCE_CONNECTED, RESOURCETYPE_PRINT, 0, nullptr, &enumeration) != NO_ERROR) return false;
  std::vector<BYTE> buffer(4096);
  bool complete = false;
  for (;;) {
    DWORD count = 0xFFFFFFFF, size = static_cast<DWORD>(buffer.size());
    DWORD r = WNetEnumResourceA(enumeration, &count, buffer.data(), &size);
    if (r == ERROR_NO_MORE_ITEMS) {
      complete = true;
      break;
    }
    if (r == ERROR_MORE_DATA && size > buffer.size() && size <= (1u << 20)) {
      buffer.assign(size, 0);
      continue;
    }
    if (r != NO_ERROR) break;
    for (DWORD i = 0; i < count; ++i) {
      NETRESOURCEA resource;
      std::memcpy(&resource, buffer.data() + i * sizeof resource, sizeof resource);
      NotePrinter(resource);
    }
  }
  WNetCloseEnum(enumeration);
  return complete;
}

}  // namespace

void DiscoverNetworkPrinters() {
  bool complete = ListConnectedPrinters();
  Locked lock;
  auto& ports = State().ports;
  std::vector<Port*> gone;
  for (auto& p : ports) {
    if (!(p->flags & kPortNetwork)) continue;
    if (p->flags & kPortSeen)
      p->flags &= ~kPortSeen;
    else if (complete && !InUse(*p))  // a failed listing removes nothing
      gone.push_back(p.get());
  }
  for (Port* p : gone) RemovePortRecord(p);
  State().discoveryRunning = 0;
  SetEvent(State().discoveryDone);
}

}  // namespace tcpmon
