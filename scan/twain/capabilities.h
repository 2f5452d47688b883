// DAT_CAPABILITY: which capabilities the source has, their values, and the
// values the application sets. Negotiation is answered in every state.
#pragma once

#include "source_state.h"

TW_UINT16 OnCapability(const TripletCall& call);

// The capabilities CAP_SUPPORTEDCAPS lists.
extern const TW_UINT16 kSupportedCapabilities[29];
