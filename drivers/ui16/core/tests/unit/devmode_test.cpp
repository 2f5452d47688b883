// The template record against a byte image built from the layout tables,
// the overlaid views, the validity rule and the run-time slots.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ui16/devmode.h"

namespace {

// Spells out the expected bytes of the default record by hand and holds the driver's helpers to
// the same layout. Image starts as QLDEVMODE_SIZE zeros and takes each value low byte first at its
// whole-record offset, so a byte nobody writes is expected to be zero. The later tests change a
// local copy of DefaultDevMode and leave the shared template alone, then check the overlaid
// fields, the validity check, the slot clearing and the name copy on it.
struct Image {
  std::vector<BYTE> b = std::vector<BYTE>(QLDEVMODE_SIZE, 0);
  void u16(int pos, int v) {
    b[pos] = BYTE(v);
    b[pos + 1] = BYTE(v >> 8);
  }
  void u32(int pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + i] = BYTE(v >> (8 * i));
  }
  void str(int pos, const char* s) { std::memcpy(&b[pos], s, std::strlen(s)); }
};

// Every template value of the tables, by whole-record offset.
std::vector<BYTE> TemplateImage() {
  Image im;
  im.u16(32, 0x0400);
  im.u16(34, 0x0936);
  im.u16(36, 148);
  im.u16(38, 2321);
  im.u32(40, 0x0000E70F);
  im.u16(44, 1);     // portrait
  im.u16(46, 1);     // Letter
  im.u16(52, 100);   // scale
  im.u16(54, 1);     // copies
  im.u16(56, 1025);  // Autoselect
  im.u16(58, 600);
  im.u16(64, 600);
  im.u16(66, 2);
  im.u32(148, 0xCACA0001);
  im.str(160, "Courier");
  im.str(192, "Arial");
  im.u32(224, 10);
  im.u32(244, 600);
  im.u32(264, 1);
  im.u16(418, 1025);
  im.u16(420, -1);
  im.u16(426, 1);
  im.u16(428, 1);
  im.u16(432, 1025);
  im.u16(434, -1);
  im.u16(442, 1025);
  im.u16(444, -1);
  im.u16(553, 1);
  im.u16(614, 1);
  im.u16(622, 1025);
  im.u16(644, -1);
  im.u32(761, 1);
  im.u32(765, 848);
  im.u32(769, 860);
  return im.b;
}

TEST(DevModeTest, TemplateMatchesTheByteImage) {
  const std::vector<BYTE> expected = TemplateImage();
  const BYTE* actual = reinterpret_cast<const BYTE*>(&DefaultDevMode);
  for (int i = 0; i < QLDEVMODE_SIZE; ++i)
    ASSERT_EQ(int(actual[i]), int(expected[i])) << "byte " << i;
}

TEST(DevModeTest, OverlaidViewsShareTheirBytes) {
  QLDEVMODE r = DefaultDevMode;
  BYTE* bytes = reinterpret_cast<BYTE*>(&r);

  // Fills all 32 bytes of the field without a terminator, so its exact extent shows up in the raw
  // bytes.
  std::memset(r.gui.wcWMFace, 'F', sizeof r.gui.wcWMFace);
  for (int i = 0; i < QLDEVMODE_SIZE; ++i) {
    // The range is 387 - 356 + 1 = 32 bytes. Comparing for equality checks both directions: each
    // byte inside must have changed, and no byte outside may hold an 'F'.
    const bool inFace = i >= 356 && i <= 387;
    EXPECT_EQ(bytes[i] == 'F', inFace) << "byte " << i;
  }
  EXPECT_EQ(std::memcmp(r.gui.wcWMFileName + 64, r.gui.wcWMFace, 32), 0);

  std::strcpy(r.gui.cMediaType, "PLAIN");
  // The index shares the first two bytes of the name, so storing 3 turns 'P' and 'L' into 3 and 0
  // and leaves "AIN" behind them.
  r.gui.sMediaTypeIndex = 3;
  EXPECT_EQ(bytes[471], 3);
  EXPECT_EQ(bytes[472], 0);
  EXPECT_STREQ(r.gui.cMediaType + 2, "AIN");
}

TEST(DevModeTest, ValidityRuleNamesTheFailedCheck) {
  struct Case {
    const char* name;
    void (*spoil)(QLDEVMODE&);
  } cases[] = {
      {"dmSize", [](QLDEVMODE& r) { r.dm.dmDriverExtra = 2320; }},
      {"ulVersion", [](QLDEVMODE& r) { r.gui.ulVersion = 0xCACA0002; }},
      {"ulOEMOffset", [](QLDEVMODE& r) { GuiInfo(&r)->OEMData.ulOEMOffset = 847; }},
      {"ulOEMSize", [](QLDEVMODE& r) { GuiInfo(&r)->OEMData.ulOEMSize = 0; }},
  };
  // Starts non-null so that the null expected after a valid record proves the call resets it.
  const char* why = "unset";
  EXPECT_TRUE(IsValidDevMode(&DefaultDevMode, &why));
  EXPECT_EQ(why, nullptr);
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one spoiled field from hiding the next.
    QLDEVMODE r = DefaultDevMode;
    c.spoil(r);
    EXPECT_FALSE(IsValidDevMode(&r, &why)) << c.name;
    EXPECT_NE(std::strstr(why, c.name), nullptr) << why;
  }
  // A larger public part with the same private part is still acceptable.
  QLDEVMODE r = DefaultDevMode;
  // 156 + 2313 gives the same 2469 bytes as the template's 148 + 2321; the first case above, 148 +
  // 2320, is one byte short.
  r.dm.dmSize = 156;
  r.dm.dmDriverExtra = 2313;
  EXPECT_TRUE(IsValidDevMode(&r));
}

TEST(DevModeTest, RunTimeSlotsAreClearedAndNothingElse) {
  QLDEVMODE r = DefaultDevMode;
  GUI_INFO* gi = GuiInfo(&r);
  gi->State.lpPrint = 7;
  gi->State.lpPrompt = 8;
  gi->FaxCoverPageInfo = 9;
  gi->SenderUserInfo = 10;
  gi->sCheckTemp = 5;
  gi->ulSource = 0x11;
  ClearRunTimeSlots(&r);
  EXPECT_EQ(+gi->State.lpPrint, 0u);
  EXPECT_EQ(+gi->State.lpPrompt, 0u);
  EXPECT_EQ(+gi->FaxCoverPageInfo, 0u);
  EXPECT_EQ(+gi->SenderUserInfo, 0u);
  // These two values were set to non-zero before the call, so a clearing that reached too far
  // would show here.
  EXPECT_EQ(+gi->sCheckTemp, 5);
  EXPECT_EQ(+gi->ulSource, 0x11u);
}

TEST(DevModeTest, DeviceNameOfAllThirtyTwoCharactersIsTerminated) {
  QLDEVMODE r = DefaultDevMode;
  std::memset(r.dm.dmDeviceName, 'N', 32);
  r.dm.dmSpecVersion = 0x4141;  // the bytes behind the name are not text
  // Room for 32 characters and the terminator the copy has to add, since the full name field holds
  // none.
  char name[33];
  CopyDeviceName(&r.dm, name);
  EXPECT_EQ(std::strlen(name), 32u);
  std::strcpy(r.dm.dmDeviceName, "Fax");
  CopyDeviceName(&r.dm, name);
  EXPECT_STREQ(name, "Fax");
}

}  // namespace
