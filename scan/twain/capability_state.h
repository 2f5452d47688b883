// Negotiated values of the capabilities: those opening the source sets
// from the settings (the current indexes of the pixel type, bit depth and
// units enumerations, the pixel types the application allows, 0xFFFF in
// unused slots) and those that live for the process.
#pragma once

#include "twain_types.h"
#include "win/types.h"

struct CapabilityState {
  WORD pixelTypeIndex = 0;
  WORD bitDepthIndex = 0;
  WORD unitsIndex = 0;
  WORD allowedPixelTypes[9] = {0, 1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

  SHORT transferCount = -1;
  WORD imageFileFormat = TWFF_BMP;
  WORD currentSize = TWSS_NONE;  // supported size the application chose
  WORD sizeIndex = 0;            // its index in the sizes enumeration
  WORD sizeWidth = 0, sizeHeight = 0;  // its area, hundredths of an inch
  WORD mechanism = TWSX_NATIVE;
  SHORT brightness = 0, contrast = 0;  // -1000..1000
  WORD compression = TWCP_NONE;
  WORD pixelFlavor = TWPF_CHOCOLATE;
  WORD lightPath = TWLP_REFLECTIVE;
  WORD layoutUnit = TWUN_INCHES;  // the unit the image layout is given in
  bool indicators = true;         // whether progress is shown
  // Which of brightness and contrast wrote the tables last (0: neither);
  // the tables are made again from it when a scan without dialogs starts.
  TW_UINT16 tablesFrom = 0;
};

CapabilityState& Capabilities();

// Allowed pixel types back to B/W, gray and RGB.
void AllowDefaultPixelTypes(CapabilityState& c);

// The enumeration indexes that go with the settings' mode and unit.
void CapabilitiesFromSettings(CapabilityState& c, int mode, int unit);
