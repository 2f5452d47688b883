// The test image the simulated scanner sends, and the parameters a scan
// window gives on the simulated device.
#include "win/scansim.h"

namespace mfp::usb {

bool SimulatedBlack(BYTE modeCode, unsigned x, unsigned y) {
  if (modeCode == 1) {
    // Photo: the gray ramp through a 4x4 ordered dither.
    static const BYTE kThresholds[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return SimulatedGraySample(x, y) < kThresholds[y % 4][x % 4] * 16 + 8;
  }
  return ((x / 8 + y / 8) & 1) != 0;
}

bool SimulatedParametersFor(const BYTE window[13], const SimulatorOptions& options, SimulatedParameters& out) {
  unsigned dpi;
  switch (window[0]) {
    case 0: dpi = 150; break;
    case 1: dpi = 300; break;
    case 2: dpi = 600; break;
    case 255: dpi = 75; break;
    default: return false;
  }
  if (window[1] > 3) return false;
  const unsigned width = window[8] | window[9] << 8;
  const unsigned height = window[10] | window[11] << 8;
  const unsigned pixels = width * dpi / 600;
  const unsigned lines = height * dpi / 600;
  if (pixels == 0 || lines == 0) return false;
  const unsigned align = options.pixelAlign ? options.pixelAlign : 1;
  const unsigned rawPixels = (pixels + align - 1) / align * align;
  const unsigned rawLines = lines + options.extraLines;
  if (rawPixels > 0xFFFF || rawLines > 0xFFFF) return false;
  out.pixels = static_cast<WORD>(pixels);
  out.lines = static_cast<WORD>(lines);
  out.rawPixels = static_cast<WORD>(rawPixels);
  out.rawLines = static_cast<WORD>(rawLines);
  return true;
}

}  // namespace mfp::usb
