// Building the scan window.
#include "scan_window.h"

const DeviceSize kDeviceSizes[8] = {
    {4960, 7015},  // A4
    {4299, 6078},  // B5
    {3496, 4960},  // A5
    {4795, 7795},  // FLS
    {5102, 8409},  // Legal
    {5102, 6590},  // Letter
    {3307, 5102},  // Half Letter
    {4606, 6378},  // 16K
};

ScanWindow MakeScanWindow(const ScanSettings& s, const AdjustSettings& a) {
  // Zeroed first, so a standard size starts at left 0, top 0.
  ScanWindow w{};
  w.resolutionCode = static_cast<BYTE>(s.resolutionIndex);
  // Reverses the order: slot 0 becomes mode code 3, slot 3 becomes 0.
  w.modeCode = static_cast<BYTE>(3 - s.pixelTypeSlot);
  int step = 5;
  if (s.manual) {
    // Maps -100..100 to steps 1..9: -100 gives 1, 0 gives 100 / 22 + 1 = 5, and 100 gives 10,
    // which is cut to 9.
    step = (a.brightness + 100) / 22 + 1;
    if (step > 9) step = 9;
  }
  w.brightnessStep = static_cast<BYTE>(step);
  w.sizeCode = static_cast<BYTE>(s.sizeCode);
  if (s.originalSize >= 0 && s.originalSize < 8) {
    w.width = kDeviceSizes[s.originalSize].width;
    w.height = kDeviceSizes[s.originalSize].height;
  } else {
    // Hundredths of an inch to 1/600 inch: 850 becomes 5100.
    w.left = static_cast<WORD>(s.left * 6);
    w.top = static_cast<WORD>(s.top * 6);
    w.width = static_cast<WORD>(s.width * 6);
    w.height = static_cast<WORD>(s.length * 6);
  }
  return w;
}

ScanWindow& CurrentScanWindow() {
  static ScanWindow window = {1, 0, 5, 2, 0, 0, 0, 0, 0};
  return window;
}

void BuildScanWindow() { CurrentScanWindow() = MakeScanWindow(Settings(), Adjustments()); }
