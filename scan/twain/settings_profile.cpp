// Loading and saving the scan settings in the profile "UAXXXX.INI".
#include <string>

#include "scan_settings.h"
#include "state_file.h"
#include "win/profile.h"

namespace {

constexpr const char* kProfile = "UAXXXX.INI";

int ReadInt(const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileIntA(Keys().section, key, defaultValue, kProfile));
}

// A value outside its documented set takes the key's default.
int ReadChecked(const char* key, int defaultValue, bool (*valid)(int)) {
  // An out-of-range value is replaced, not clamped: a stored rotation of 7 becomes 0, not 2.
  const int value = ReadInt(key, defaultValue);
  return valid(value) ? value : defaultValue;
}

bool ValidManual(int v) { return v == 0 || v == 1; }
bool ValidRotation(int v) { return v >= 0 && v <= 2; }
// Apart from 0, these are the strengths the sharpness filter table has entries for.
bool ValidSharp(int v) { return v >= -2 && v <= 3; }
bool ValidUnit(int v) { return v >= 0 && v <= 2; }
bool ValidOriginalSize(int v) { return v >= 0 && v <= kSizeCustom; }

void WriteInt(const char* key, int value) {
  WritePrivateProfileStringA(Keys().section, key, std::to_string(value).c_str(), kProfile);
}

}  // namespace

// An iMeasure of 1 means U.S. units. A missing entry also reads as 1, so the default size is then
// Letter.
int IsMetricLocale() { return GetProfileIntA("intl", "iMeasure", 1) != 1 ? 1 : 0; }

// Reads the keys in order of dependence: the original size first, because the frame defaults come
// from it, and the derived values and the state file last.
void LoadSettings() {
  const ProfileKeys& k = Keys();
  ScanSettings& s = Settings();

  char mode[20];
  // SaveSettings stores the mode as digits, so a leading S normally means that the key is missing
  // and nothing was saved yet.
  GetPrivateProfileStringA(k.section, k.mode, "S", mode, sizeof mode, kProfile);
  if (mode[0] == 'S') DeleteStateFile();  // first run: adjustments start from their defaults

  // Without a stored size: A4 in metric locales, else Letter.
  const int size = ReadInt(k.originalSize, 128);
  // 128 stands for a missing key: it fails the validity test and so leads to the locale's size.
  s.originalSize = ValidOriginalSize(size) ? size : IsMetricLocale() ? kSizeA4 : kSizeLetter;

  s.mode = ReadChecked(k.mode, 5, ValidMode);
  s.resolution = static_cast<SHORT>(ReadInt(k.resolution, 300));
  if (!ValidResolution(s.resolution)) s.resolution = 300;
  s.manual = ReadChecked(k.manual, 0, ValidManual);
  s.rotation = ReadChecked(k.rotation, 0, ValidRotation);
  s.sharp = ReadChecked(k.sharp, 0, ValidSharp);

  // Frame and unit defaults follow the stored original size.
  ScanSettings defaults;
  // Uses the size just settled above, so a replaced size brings its own frame with it.
  defaults.originalSize = s.originalSize;
  ApplyFrameDefaults(defaults);
  s.top = ReadInt(k.top, defaults.top);
  s.left = ReadInt(k.left, defaults.left);
  s.unit = ReadChecked(k.unit, defaults.unit, ValidUnit);
  s.bottom = ReadInt(k.bottom, defaults.bottom);
  s.right = ReadInt(k.right, defaults.right);
  s.width = ReadInt(k.width, defaults.width);
  s.length = ReadInt(k.length, defaults.length);
  // The six frame values are judged and replaced together, since one default edge among stored
  // ones might not fit them. The unit was checked on its own and stays.
  if (!ValidFrame(s)) {
    s.top = defaults.top;
    s.left = defaults.left;
    s.bottom = defaults.bottom;
    s.right = defaults.right;
    s.width = defaults.width;
    s.length = defaults.length;
  }
  s.model = ReadInt(k.model, 0);

  // Runs once every stored field has its final value.
  DeriveSettings(s);
  // Comes after the first-run deletion above, so a state file left from earlier is not loaded
  // then.
  LoadStateFile();
}

// Stores this one key and leaves the other settings and the state file as last saved.
void SaveSharpSetting() { WriteInt(Keys().sharp, Settings().sharp); }

// Writes the keys LoadSettings reads. Storing the mode also ends the first-run state, so the next
// load keeps the state file saved here.
void SaveSettings() {
  const ProfileKeys& k = Keys();
  const ScanSettings& s = Settings();
  WriteInt(k.originalSize, s.originalSize);
  WriteInt(k.mode, s.mode);
  WriteInt(k.resolution, s.resolution);
  WriteInt(k.manual, s.manual);
  WriteInt(k.rotation, s.rotation);
  WriteInt(k.sharp, s.sharp);
  WriteInt(k.unit, s.unit);
  WriteInt(k.top, s.top);
  WriteInt(k.bottom, s.bottom);
  WriteInt(k.left, s.left);
  WriteInt(k.right, s.right);
  WriteInt(k.width, s.width);
  WriteInt(k.length, s.length);
  WriteInt(k.model, s.model);
  SaveStateFile();
}
