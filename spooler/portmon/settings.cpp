// [TCPIPMonitor] of WIN.INI.
#include "settings.h"

#include <iterator>

#include "tcpmon_ports.h"
#include "win/profile.h"

namespace tcpmon {
namespace {

// The fields in the table's order.
constexpr DWORD MonitorSettings::*kFields[] = {
    &MonitorSettings::connectAttempts,    &MonitorSettings::retryDelay,
    &MonitorSettings::connectTimeout,     &MonitorSettings::selectTimeout,
    &MonitorSettings::ackWaits,           &MonitorSettings::ackTimeout,
    &MonitorSettings::notSelectedTimeout, &MonitorSettings::transmissionRetryTimeout,
    &MonitorSettings::refreshInterval,    &MonitorSettings::discoveryWait,
    &MonitorSettings::lprPort,
};
constexpr size_t kCount = std::size(kTcpMonSettings);
// Only the count and the total size are compared here. Two swapped entries in kFields would still
// compile and give each setting the other's value, so the order must be kept by hand.
static_assert(std::size(kFields) == kCount && sizeof(MonitorSettings) == kCount * sizeof(DWORD),
              "one field per setting, in the table's order");

}  // namespace

MonitorSettings DefaultSettings() {
  MonitorSettings s;
  // The members have no initializers; this loop sets them all because the assertion ties kFields
  // to the struct's size.
  for (size_t i = 0; i < kCount; ++i) s.*kFields[i] = kTcpMonSettings[i].defaultValue;
  return s;
}

MonitorSettings ReadSettings() {
  MonitorSettings s = DefaultSettings();
  for (size_t i = 0; i < kCount; ++i) {
    const TcpMonSetting& t = kTcpMonSettings[i];
    DWORD read = GetProfileInt(TCPMON_SETTINGS_SECTION, t.name, static_cast<INT>(t.defaultValue));
    // A value outside the range is dropped, not clamped, and the default stays. The comparison is
    // unsigned, so -1 is tested as 4294967295.
    if (read >= t.low && read <= t.high) s.*kFields[i] = read;
  }
  return s;
}

}  // namespace tcpmon
