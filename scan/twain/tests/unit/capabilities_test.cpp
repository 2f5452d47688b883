// Capability handlers on the source's own state: the brightness and
// contrast tables, what a RESET leaves in the settings, and containers
// that cannot be had.
#include <gtest/gtest.h>

#include <cstdlib>

#include "adjust_settings.h"
#include "brightness_contrast.h"
#include "capabilities.h"
#include "capability_state.h"
#include "scan_settings.h"
#include "scan_window.h"
#include "twain_memory.h"

namespace {

// Sends one message straight to OnCapability with no origin identity. `cap` goes in by pointer, so
// a container that the handler stores in hContainer is visible to the test afterwards.
TW_UINT16 Call(TW_UINT16 msg, TW_CAPABILITY& cap) {
  const TripletCall call = {nullptr, DG_CONTROL, DAT_CAPABILITY, msg, &cap};
  return OnCapability(call);
}

// Sets a capability from a one-value container. The test allocates and frees that container
// itself. For TWTY_FIX32 the low 16 bits of `item` are the signed whole part and the high 16 the
// fraction, so callers cast negatives to TW_UINT16: -1000 becomes 0xFC18 with fraction 0, where a
// plain widening would fill the fraction with ones.
TW_UINT16 SetOne(TW_UINT16 capability, TW_UINT16 type, TW_UINT32 item) {
  auto* one = static_cast<TW_ONEVALUE*>(std::calloc(1, sizeof(TW_ONEVALUE)));
  one->ItemType = type;
  one->Item = item;
  TW_CAPABILITY cap = {capability, TWON_ONEVALUE, one};
  const TW_UINT16 rc = Call(MSG_SET, cap);
  std::free(one);
  return rc;
}

class CapabilityTables : public ::testing::Test {
 protected:
  // The state and the tables are global, so each test of this fixture starts by putting both back.
  void SetUp() override {
    Capabilities() = CapabilityState();
    IdentityTables(AdjustmentTables());
  }
  // Reads the third run of 256 entries in a set: Out(0, 97) is entry 609.
  BYTE Out(int set, int x) const { return AdjustmentTables().lut[set][256 * 2 + x]; }
};

TEST_F(CapabilityTables, BrightnessAndContrastFormulasAtTheirEnds) {
  // Brightness shifts by value x 0.192, so 1000 adds 192 and input 63 is the first to reach 255.
  // Contrast 1000 gives (x - 96) x 4, so 160 gives 256 and is clamped to 255.
  const struct {
    TW_UINT16 cap;
    int value;
    int lastBlack;   // highest input mapped to 0 (-1: none)
    int firstWhite;  // lowest input mapped to 255 (256: none)
  } cases[] = {
      {ICAP_BRIGHTNESS, -1000, 192, 256},
      {ICAP_BRIGHTNESS, 1000, -1, 63},
      {ICAP_CONTRAST, 1000, 96, 160},
      {ICAP_CONTRAST, 0, 0, 255},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SetOne(c.cap, TWTY_FIX32, static_cast<TW_UINT16>(c.value)), TWRC_SUCCESS);
    for (int set = 0; set < 3; ++set) {
      for (int x = 0; x < 256; ++x) {
        // Inputs between the two ends get -1 here and are not compared.
        const int expected = x <= c.lastBlack ? 0 : x >= c.firstWhite ? 255 : -1;
        if (expected >= 0) {
          ASSERT_EQ(Out(set, x), expected) << c.value << " at " << x;
        }
      }
      // Skips the case without a black end, and keeps lastBlack + 1 inside the table.
      if (c.lastBlack >= 0 && c.lastBlack < 255) {
        EXPECT_GT(Out(set, c.lastBlack + 1), 0) << c.value;
      }
    }
  }
  // Evaluated in single precision: (97 - 96) x 4 is 4, not 3.
  ASSERT_EQ(SetOne(ICAP_CONTRAST, TWTY_FIX32, 1000), TWRC_SUCCESS);
  EXPECT_EQ(Out(0, 97), 4);
  EXPECT_EQ(Out(0, 98), 8);
  // Contrast below 0 flattens around the middle.
  ASSERT_EQ(SetOne(ICAP_CONTRAST, TWTY_FIX32, static_cast<TW_UINT16>(-1000)), TWRC_SUCCESS);
  // The slope is a quarter: 96 + 255 / 4 is 159.75, and the fraction is dropped.
  EXPECT_EQ(Out(1, 0), 96);
  EXPECT_EQ(Out(1, 255), 159);
}

TEST_F(CapabilityTables, TheLastSetWinsAndSurvivesEnablingWithoutDialogs) {
  ASSERT_EQ(SetOne(ICAP_CONTRAST, TWTY_FIX32, 1000), TWRC_SUCCESS);
  ASSERT_EQ(SetOne(ICAP_BRIGHTNESS, TWTY_FIX32, 500), TWRC_SUCCESS);
  EXPECT_EQ(Settings().manual, 1);
  // A hue left over from elsewhere must go when neutral adjustments are made, while the table set
  // through the capability stays.
  Adjustments().hue[0] = 40;
  NeutralAdjustmentsForScan();
  EXPECT_EQ(Adjustments().hue[0], 0);
  // Were the earlier contrast still applied, input 0 would not come out as exactly the brightness
  // shift.
  EXPECT_EQ(Out(2, 0), 96);  // 0 + 500 x 0.192
  EXPECT_EQ(Out(2, 200), 255);
  // RESET of either gives identity tables, also at the next enabling.
  TW_CAPABILITY cap = {ICAP_CONTRAST, TWON_DONTCARE16, nullptr};
  ASSERT_EQ(Call(MSG_RESET, cap), TWRC_SUCCESS);
  std::free(cap.hContainer);
  NeutralAdjustmentsForScan();
  for (int x = 0; x < 256; ++x) ASSERT_EQ(Out(0, x), x);
}

TEST(CapabilityReset, PixelTypeResetScansWhatTheHostReads) {
  ASSERT_EQ(SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB), TWRC_SUCCESS);
  EXPECT_EQ(MakeScanWindow(Settings(), Adjustments()).modeCode, 3);
  for (TW_UINT16 capability : {ICAP_PIXELTYPE, ICAP_BITDEPTH}) {
    // Gray is set again in each pass, because the RESET of the pass before has already left black
    // and white.
    ASSERT_EQ(SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWRC_SUCCESS);
    TW_CAPABILITY cap = {capability, TWON_DONTCARE16, nullptr};
    ASSERT_EQ(Call(MSG_RESET, cap), TWRC_SUCCESS);
    std::free(cap.hContainer);
    EXPECT_EQ(Settings().mode, 5);
    EXPECT_EQ(Settings().pixelTypeSlot, 3);
    EXPECT_EQ(MakeScanWindow(Settings(), Adjustments()).modeCode, 0);  // B/W on the device too
  }
}

TEST(CapabilityReset, SupportedSizeChoosesTheScannedArea) {
  ASSERT_EQ(SetOne(ICAP_SUPPORTEDSIZES, TWTY_UINT16, TWSS_A5), TWRC_SUCCESS);
  const ScanWindow w = MakeScanWindow(Settings(), Adjustments());
  // The size code is not the index into kDeviceSizes: here code 4 goes with entry 2.
  EXPECT_EQ(w.sizeCode, 4);
  EXPECT_EQ(w.width, kDeviceSizes[2].width);
  EXPECT_EQ(w.height, kDeviceSizes[2].height);
}

TEST(CapabilityMemory, AContainerThatCannotBeHadFails) {
  FailTwainAllocationsAfter(0);
  // The handle starts as a non-null dummy, so the null found later must have been written by the
  // handler. It is never a real block and must not be freed.
  TW_CAPABILITY cap = {ICAP_PIXELTYPE, TWON_DONTCARE16, reinterpret_cast<TW_HANDLE>(1)};
  EXPECT_EQ(Call(MSG_GET, cap), TWRC_FAILURE);
  // The failure switch outlives the call, so it is turned off before anything else allocates.
  FailTwainAllocationsAfter(-1);
  const TW_HANDLE container = cap.hContainer;  // packed: gtest takes a reference
  EXPECT_EQ(container, nullptr);
  TW_STATUS status = Source().status;
  EXPECT_EQ(status.ConditionCode, TWCC_LOWMEMORY);
}

}  // namespace
