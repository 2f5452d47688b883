// [TCPIPMonitor] of WIN.INI.
#include "settings.h"

#include "win/profile.h"

namespace tcpmon {
namespace {

const char kSection[] = "TCPIPMonitor";

void Read(const char* key, DWORD& value, DWORD low, DWORD high) {
  DWORD read = GetProfileInt(kSection, key, static_cast<INT>(value));
  if (read >= low && read <= high) value = read;
}

}  // namespace

MonitorSettings ReadSettings() {
  MonitorSettings s;
  constexpr DWORD kDay = 24 * 3600 * 1000;
  Read("ConnectAttempts", s.connectAttempts, 1, 1000);
  Read("RetryDelay", s.retryDelay, 0, kDay);
  Read("ConnectTimeout", s.connectTimeout, 1, kDay);
  Read("SelectTimeout", s.selectTimeout, 1, kDay);
  Read("AckWaits", s.ackWaits, 1, 1000);
  Read("AckTimeout", s.ackTimeout, 1, kDay);
  Read("NotSelectedTimeout", s.notSelectedTimeout, 0, kDay);
  Read("TransmissionRetryTimeout", s.transmissionRetryTimeout, 0, kDay);
  Read("RefreshInterval", s.refreshInterval, 0, kDay);
  Read("DiscoveryWait", s.discoveryWait, 0, kDay);
  return s;
}

}  // namespace tcpmon
