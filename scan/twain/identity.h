// Library start-up and the DAT_IDENTITY triplets: the source's identity,
// opening (device probe and settings) and closing.
#pragma once

#include "source_state.h"

// Builds the source identity and loads the start-up resources; false when
// a resource is missing (the source then refuses every call).
bool StartSource();

TW_UINT16 OnIdentity(const TripletCall& call);
