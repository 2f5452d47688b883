// The configured network connections behind the WNet enumeration.
#pragma once

#include <optional>
#include <vector>

#include "win/wnet.h"

namespace mfp::net {

// The connections of the configured network, or nothing when no network
// is configured (in the process or by MFP_NET_CONNECTIONS).
std::optional<std::vector<NetConnection>> ConfiguredConnections();

}  // namespace mfp::net
