// Negotiated values set from the settings.
#include "capability_state.h"

CapabilityState& Capabilities() {
  static CapabilityState state;
  return state;
}

void AllowDefaultPixelTypes(CapabilityState& c) {
  for (int i = 0; i < 9; ++i) c.allowedPixelTypes[i] = i < 3 ? static_cast<WORD>(i) : 0xFFFF;
}

void CapabilitiesFromSettings(CapabilityState& c, int mode, int unit) {
  c.unitsIndex = static_cast<WORD>(unit);
  // Mode 0 True Color, 1 Gray, 2 and 5 black and white.
  WORD index = mode == 0 ? 2 : mode % 3 == 1 ? 1 : 0;
  c.pixelTypeIndex = c.bitDepthIndex = index;
}
