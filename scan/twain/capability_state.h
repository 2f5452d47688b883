// Negotiated values that opening the source sets from the settings: the
// current indexes of the pixel type, bit depth and units enumerations, and
// the pixel types the application allows (0xFFFF in unused slots).
#pragma once

#include "win/types.h"

struct CapabilityState {
  WORD pixelTypeIndex = 0;
  WORD bitDepthIndex = 0;
  WORD unitsIndex = 0;
  WORD allowedPixelTypes[9] = {0, 1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

CapabilityState& Capabilities();

// Allowed pixel types back to B/W, gray and RGB.
void AllowDefaultPixelTypes(CapabilityState& c);

// The enumeration indexes that go with the settings' mode and unit.
void CapabilitiesFromSettings(CapabilityState& c, int mode, int unit);
