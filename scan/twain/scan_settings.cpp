// The scan settings and their documented values.
#include "scan_settings.h"

#include "source_strings.h"

namespace {

// Holds the process's scan settings and the profile's key names, and supplies the rules for both:
// derived values, frame defaults and range checks. LoadKeyNames must succeed before Keys gives
// usable names.
ProfileKeys g_keys;

}  // namespace

ScanSettings& Settings() {
  static ScanSettings settings;
  return settings;
}

int SizeCodeOf(int originalSize) {
  // Index 5 (Letter) gives 12; an index outside the table counts as Custom.
  static const int kCodes[9] = {2, 3, 4, 5, 11, 12, 13, 17, 255};
  return originalSize >= 0 && originalSize < 9 ? kCodes[originalSize] : 255;
}

void DeriveSettings(ScanSettings& s) {
  s.sizeCode = SizeCodeOf(s.originalSize);
  s.pixelTypeSlot = s.mode == 5 ? 3 : s.mode;
  // Anything but 150 or 300 lands on index 2, so the resolution has to be validated beforehand.
  s.resolutionIndex = s.resolution == 150 ? 0 : s.resolution == 300 ? 1 : 2;
  s.xResolution = s.yResolution = s.resolution;
}

void ApplyFrameDefaults(ScanSettings& s) {
  // With the frame at the corner, bottom equals length and right equals width. Custom takes the A4
  // branch too.
  s.top = s.left = 0;
  if (s.originalSize == kSizeLetter) {
    s.unit = 0;
    s.bottom = s.length = 1100;
    s.right = s.width = 850;
  } else {
    s.unit = 1;
    s.bottom = s.length = 1170;
    s.right = s.width = 826;
  }
}

bool ValidMode(int mode) { return mode == 0 || mode == 1 || mode == 2 || mode == 5; }

bool ValidResolution(int resolution) { return resolution == 150 || resolution == 300 || resolution == 600; }

bool ValidFrame(const ScanSettings& s) {
  // The edges and the size are checked separately: left 400 with width 500 fails at 900 even if
  // right is 800, while a Letter width of 850 just fits.
  return s.left >= 0 && s.left < s.right && s.right <= kBedWidth && s.top >= 0 && s.top < s.bottom &&
         s.bottom <= kBedHeight && s.width > 0 && s.left + s.width <= kBedWidth && s.length > 0 &&
         s.top + s.length <= kBedHeight;
}

const ProfileKeys& Keys() { return g_keys; }

bool LoadKeyNames() {
  struct Slot {
    char* buffer;
    int size;
    UINT id;
  };
  ProfileKeys& k = g_keys;
  const Slot slots[] = {
      {k.section, sizeof k.section, 2},     {k.mode, sizeof k.mode, 43},
      {k.resolution, sizeof k.resolution, 45}, {k.manual, sizeof k.manual, 46},
      {k.rotation, sizeof k.rotation, 55},  {k.sharp, sizeof k.sharp, 57},
      {k.unit, sizeof k.unit, 63},          {k.top, sizeof k.top, 64},
      {k.bottom, sizeof k.bottom, 65},      {k.left, sizeof k.left, 66},
      {k.right, sizeof k.right, 67},        {k.width, sizeof k.width, 68},
      {k.length, sizeof k.length, 69},      {k.model, sizeof k.model, 70},
      {k.originalSize, sizeof k.originalSize, 408},
  };
  // Stops at the first missing string; names loaded before it stay in the buffers.
  for (const Slot& slot : slots)
    if (LoadSourceString(slot.id, slot.buffer, slot.size) == 0) return false;
  return true;
}
