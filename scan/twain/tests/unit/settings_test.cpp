// The scan settings in "UAXXXX.INI": defaults by locale, round trips and
// values outside their documented sets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scan_settings.h"
#include "test_support.h"
#include "win/paths.h"
#include "win/profile.h"

namespace {

// Gives each test its own root, the loaded key names and fresh settings. Settings() is one shared
// object, so without the reset values from an earlier test would pass for loaded ones.
class SettingsProfile : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    ASSERT_TRUE(LoadKeyNames());
    Settings() = ScanSettings();
  }
  // A failed assertion leaves only this helper; the calling test carries on.
  void Write(const char* key, const char* value) {
    ASSERT_TRUE(WritePrivateProfileStringA("VERANTO 7140", key, value, "UAXXXX.INI"));
  }
  // Reads the file itself in binary mode, past the profile calls, so the line ends can be checked
  // as \r\n.
  std::string ProfileText() {
    std::string path;
    EXPECT_TRUE(mfp::MapPath("C:\\WINDOWS\\UAXXXX.INI", path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SettingsProfile, FirstRunDefaultsFollowTheLocale) {
  LoadSettings();  // WIN.INI without [intl]: United States
  ScanSettings& s = Settings();
  EXPECT_EQ(s.originalSize, kSizeLetter);
  EXPECT_EQ(s.unit, 0);
  EXPECT_EQ(s.right - s.left, 850);
  EXPECT_EQ(s.bottom - s.top, 1100);
  EXPECT_EQ(s.mode, 5);
  EXPECT_EQ(s.pixelTypeSlot, 3);
  EXPECT_EQ(s.resolution, 300);
  EXPECT_EQ(s.resolutionIndex, 1);
  EXPECT_EQ(s.sizeCode, 12);

  // 0 stands for metric in iMeasure. The second load still falls back to defaults, so the first
  // one must not have stored its own; `s` refers to the shared settings and sees the new values.
  ASSERT_TRUE(WriteProfileStringA("intl", "iMeasure", "0"));
  EXPECT_EQ(IsMetricLocale(), 1);
  LoadSettings();
  EXPECT_EQ(s.originalSize, kSizeA4);
  EXPECT_EQ(s.unit, 1);
  EXPECT_EQ(s.width, 826);
  EXPECT_EQ(s.length, 1170);
  EXPECT_EQ(s.sizeCode, 2);
}

TEST_F(SettingsProfile, StoredSizeDecidesTheFrameDefaults) {
  // The width of 826 and the metric unit come from the stored size; the locale alone would give
  // Letter's 850 and unit 0.
  Write("Original Size", "1");  // B5, in a United States locale
  LoadSettings();
  EXPECT_EQ(Settings().originalSize, 1);
  EXPECT_EQ(Settings().sizeCode, 3);
  EXPECT_EQ(Settings().unit, 1);
  EXPECT_EQ(Settings().width, 826);
}

TEST_F(SettingsProfile, SavedValuesComeBack) {
  ScanSettings& s = Settings();
  s.originalSize = kSizeCustom;
  s.mode = 1;
  s.resolution = 600;
  s.manual = 1;
  s.rotation = 2;
  s.sharp = -2;
  s.unit = 2;
  // The frame agrees with itself, 510 - 10 = 500 and 820 - 20 = 800, since a frame that does not
  // fit is replaced by defaults on loading.
  s.left = 10, s.top = 20, s.right = 510, s.bottom = 820, s.width = 500, s.length = 800;
  s.model = 7;
  const ScanSettings saved = s;
  SaveSettings();
  EXPECT_NE(ProfileText().find("Sharp=-2\r\n"), std::string::npos);
  // The key "Automatic" holds the `manual` field as it is, so 1 means manual mode.
  EXPECT_NE(ProfileText().find("Automatic=1\r\n"), std::string::npos);
  // Wiped first, so that whatever matches below was read from the profile. The size code, pixel
  // type slot and resolution index were not set by this test; loading derives them.
  s = ScanSettings();
  LoadSettings();
  EXPECT_EQ(s.originalSize, saved.originalSize);
  EXPECT_EQ(s.sizeCode, 255);
  EXPECT_EQ(s.mode, 1);
  EXPECT_EQ(s.pixelTypeSlot, 1);
  EXPECT_EQ(s.resolution, 600);
  EXPECT_EQ(s.resolutionIndex, 2);
  EXPECT_EQ(s.xResolution, 600);
  EXPECT_EQ(s.manual, 1);
  EXPECT_EQ(s.rotation, 2);
  EXPECT_EQ(s.sharp, -2);
  EXPECT_EQ(s.unit, 2);
  EXPECT_EQ(s.left, 10);
  EXPECT_EQ(s.top, 20);
  EXPECT_EQ(s.right, 510);
  EXPECT_EQ(s.bottom, 820);
  EXPECT_EQ(s.width, 500);
  EXPECT_EQ(s.length, 800);
  EXPECT_EQ(s.model, 7);
}

TEST_F(SettingsProfile, ValuesOutsideTheirSetsTakeTheDefault) {
  const struct {
    const char* key;
    const char* value;
    int ScanSettings::*field;
    int expected;
  } cases[] = {
      {"Mode", "3", &ScanSettings::mode, 5},
      {"Mode", "2", &ScanSettings::mode, 2},
      {"Automatic", "7", &ScanSettings::manual, 0},
      {"Rotation", "-1", &ScanSettings::rotation, 0},
      {"Rotation", "3", &ScanSettings::rotation, 0},
      {"Sharp", "4", &ScanSettings::sharp, 0},
      {"Sharp", "-3", &ScanSettings::sharp, 0},
      {"Sharp", "3", &ScanSettings::sharp, 3},
      {"Unit", "5", &ScanSettings::unit, 0},
      {"Original Size", "9", &ScanSettings::originalSize, kSizeLetter},
      {"Original Size", "-1", &ScanSettings::originalSize, kSizeLetter},
      {"Right", "900", &ScanSettings::right, 850},    // beyond the bed: the whole default frame
      {"Left", "-5", &ScanSettings::left, 0},
      {"Width", "0", &ScanSettings::width, 850},
      {"Top", "1100", &ScanSettings::top, 0},         // top not above bottom
      {"Length", "1401", &ScanSettings::length, 1100},  // longer than the bed
      {"Model", "12345", &ScanSettings::model, 12345},  // kept as it is
  };
  for (const auto& c : cases) {
    // A null key deletes the whole section, so a bad value from one case cannot affect the next.
    ASSERT_TRUE(WritePrivateProfileStringA("VERANTO 7140", nullptr, nullptr, "UAXXXX.INI"));
    Write("Mode", "0");  // not a first run
    Write(c.key, c.value);
    Settings() = ScanSettings();
    LoadSettings();
    // The member pointer picks the field the case is about. The frame is checked against a bed of
    // 850 x 1400: a right edge of 900 is too far, and a top of 1100 meets the default bottom.
    EXPECT_EQ(Settings().*c.field, c.expected) << c.key << "=" << c.value;
  }
  // The section is not cleared here; each pass only overwrites the resolution. Numbers that are
  // not offered are replaced by 300, index 1, and not rounded to a neighbour: 1200 does not become
  // 600.
  for (const char* resolution : {"200", "0", "-300", "1200"}) {
    Write("Resolution", resolution);
    LoadSettings();
    EXPECT_EQ(Settings().resolution, 300) << resolution;
    EXPECT_EQ(Settings().resolutionIndex, 1);
  }
}

}  // namespace
