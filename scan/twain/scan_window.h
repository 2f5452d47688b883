// The scan window: the 13-byte block that tells the device what to scan,
// built from the settings.
#pragma once

#include "adjust_settings.h"
#include "scan_settings.h"
#include "scanner_protocol.h"

// Width and height of the standard original sizes 0..7, 1/600 inch.
struct DeviceSize {
  WORD width, height;
};
extern const DeviceSize kDeviceSizes[8];

// The window for the settings: resolution code from the resolution index,
// mode code 3 - pixel type slot, brightness step 5 in automatic mode or
// from the brightness in manual mode, the size code, and the area of a
// standard size or, for Custom, the frame times 6.
ScanWindow MakeScanWindow(const ScanSettings& s, const AdjustSettings& a);

// The source's one window record (1, 0, 5, 2 and zeros at load) and the
// routine that fills it from the settings of the process.
ScanWindow& CurrentScanWindow();
void BuildScanWindow();
