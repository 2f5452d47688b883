// The main-dialog scan settings, kept between sessions in the profile
// "UAXXXX.INI" (one section named after the device model), and the image
// adjustment state beside it in "KM2250.MAP" (state_file.h).
#pragma once

#include "win/types.h"

// The scanner bed, hundredths of an inch.
constexpr int kBedWidth = 850;
constexpr int kBedHeight = 1400;

// Original sizes (index in the "Original Size" list).
constexpr int kSizeA4 = 0;
constexpr int kSizeLetter = 5;
constexpr int kSizeCustom = 8;

struct ScanSettings {
  int originalSize = kSizeA4;  // 0 A4, 1 B5, 2 A5, 3 FLS, 4 Legal, 5 Letter, 6 Half Letter, 7 16K, 8 Custom
  int sizeCode = 2;            // device size code of the original size (derived)
  int mode = 5;                // 0 True Color, 1 Gray, 2 Photo, 5 B/W
  int pixelTypeSlot = 3;       // 0 True Color, 1 Gray, 2 Photo, 3 B/W (derived)
  SHORT resolution = 300;      // 150, 300 or 600 dpi
  int resolutionIndex = 1;     // 0 150, 1 300, 2 600 (derived)
  SHORT xResolution = 300;
  SHORT yResolution = 300;
  int manual = 0;    // 0 automatic dialog, 1 manual dialog
  int rotation = 0;  // 0 none, 1 right 90, 2 left 90
  int sharp = 0;     // -2..3
  int unit = 0;      // 0 inch, 1 centimetre, 2 pixel
  // Selection frame, hundredths of an inch from the bed's top-left corner.
  int top = 0, bottom = 1170, left = 0, right = 826;
  int width = 826, length = 1170;
  int model = 0;  // model variant, stored and restored only
};

// The settings of the process.
ScanSettings& Settings();

// The device size code of an original size index (255 for Custom).
int SizeCodeOf(int originalSize);

// Sets the derived values (size code, pixel type slot, resolution index,
// X and Y resolution) from the stored ones.
void DeriveSettings(ScanSettings& s);

// The frame defaults that go with an original size: Letter 850 x 1100 in
// inches, everything else A4 826 x 1170 in centimetres.
void ApplyFrameDefaults(ScanSettings& s);

// Whether each loaded value lies in its documented set.
bool ValidMode(int mode);
bool ValidResolution(int resolution);
bool ValidFrame(const ScanSettings& s);

// The profile's section (the model name) and key names, loaded from the
// string table at start-up into buffers of fixed sizes.
struct ProfileKeys {
  char section[35], mode[20], resolution[20], manual[20], rotation[20], sharp[20], unit[20], top[20],
      bottom[20], left[20], right[20], width[20], length[20], model[20], originalSize[20];
};
const ProfileKeys& Keys();

// Loads the key names; false as soon as one is missing.
bool LoadKeyNames();

// Reads the profile (every value checked against its documented set, an
// invalid one taking the key's default), derives, then loads the state
// file. A profile without the "Mode" key is a first run: the state file is
// deleted first.
void LoadSettings();

// Writes every value with "%d", then the state file.
void SaveSettings();
// Only the sharpness (the Sharp dialog's OK).
void SaveSharpSetting();

// 1 when WIN.INI [intl] iMeasure is not 1 (a metric locale).
int IsMetricLocale();
