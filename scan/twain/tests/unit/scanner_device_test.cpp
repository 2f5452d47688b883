// The command layer against the simulated scanner.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scan_settings.h"
#include "scanner_device.h"
#include "win/kobject.h"
#include "win/module.h"
#include "win/scansim.h"

namespace {

using mfp::usb::ScannerSimulator;
using mfp::usb::SimulatorOptions;

// Keeps each test apart from the others: it starts with no device attached and ends by closing the
// scanner, detaching everything and comparing the open-handle count with the one taken at the
// start. A handle that a test's opens leave behind therefore fails that test in TearDown, even
// when its own checks pass.
class ScannerDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    mfp::usb::DetachAllDevices();
    // The program's own module handle is made on first need (the class
    // lookup of the first window, a message box's): it is no leak.
    GetModuleHandleA(nullptr);
    handles_ = mfp::OpenHandleCount();
  }
  void TearDown() override {
    // The close has to come before the count: an open scanner holds three handles (the device and
    // its two pipes), which would be taken for a leak.
    CloseScanner();
    mfp::usb::DetachAllDevices();
    EXPECT_EQ(mfp::OpenHandleCount(), handles_);
  }
  // Returns the simulator it attached, so that a test can ask afterwards which commands reached
  // that device. Attaching does not open anything; a test that swaps the simulator at a number
  // calls CloseScanner as well, or the next OpenScanner could go on using the pipes it already
  // has.
  std::shared_ptr<ScannerSimulator> Attach(int number, SimulatorOptions options = {}) {
    auto sim = std::make_shared<ScannerSimulator>(options);
    mfp::usb::AttachDevice(number, sim);
    return sim;
  }
  size_t handles_ = 0;
};

TEST_F(ScannerDevice, NothingConfiguredFindsNothing) {
  EXPECT_EQ(OpenScanner(), -1);
  EXPECT_FALSE(ScannerOpen());
}

TEST_F(ScannerDevice, FindsTheDeviceAtTheLastNumberTried) {
  // 14 is the highest number the search reaches, so a loop that stopped one short would fail here;
  // OpenScanner answers 0 for success and -1 for no device.
  auto sim = Attach(14);
  ASSERT_EQ(OpenScanner(), 0);
  EXPECT_EQ(sim->CommandCount(kGetScanStatus), 1u);
  EXPECT_EQ(mfp::OpenHandleCount(), handles_ + 3);  // the claimed device and its two pipes
  Attach(15);
  CloseScanner();
  mfp::usb::DetachDevice(14);
  EXPECT_EQ(OpenScanner(), -1);  // number 15 is not among the names tried
}

TEST_F(ScannerDevice, SkipsOtherProductsAndBrokenDescriptors) {
  SimulatorOptions other;
  other.productId = 0x0999;
  SimulatorOptions broken;
  broken.descriptorFails = true;
  auto wrong = Attach(0, other);
  auto mute = Attach(1, broken);
  auto right = Attach(3);
  // The search must pass a foreign product at 0, an unreadable descriptor at 1 and a gap at 2
  // before it gets to 3. The empty command lists below show that a device is identified before any
  // command is sent to it.
  ASSERT_EQ(OpenScanner(), 0);
  EXPECT_TRUE(wrong->Commands().empty());
  EXPECT_TRUE(mute->Commands().empty());
  EXPECT_EQ(right->CommandCount(kGetScanStatus), 1u);
  EXPECT_EQ(mfp::OpenHandleCount(), handles_ + 3);  // the skipped devices were given back
  CloseScanner();
  EXPECT_EQ(mfp::OpenHandleCount(), handles_);
}

TEST_F(ScannerDevice, AnsweringPipesAreReusedAndASilentOneReopened) {
  SimulatorOptions options;
  options.stallCode = kGetScanStatus;
  // Two status requests are answered and the third is not: the first open uses one, the reusing
  // open the second, and the third open meets the silence.
  options.stallAfter = 2;
  auto first = Attach(0, options);
  auto second = Attach(1);
  ASSERT_EQ(OpenScanner(), 0);
  ASSERT_EQ(OpenScanner(), 0);  // reused: one more status only
  EXPECT_EQ(first->CommandCount(kGetScanStatus), 2u);
  EXPECT_TRUE(second->Commands().empty());
  // The first device stops answering: the next open moves on to the second.
  ASSERT_EQ(OpenScanner(), 0);
  EXPECT_EQ(second->CommandCount(kGetScanStatus), 1u);
}

TEST_F(ScannerDevice, DataReadsOutsideTheirLimitsSendNothing) {
  auto sim = Attach(0);
  ASSERT_EQ(OpenScanner(), 0);
  // Larger than the longest length asked for, so 65536 is refused for its value and not for want
  // of room; 65535 is the most one read can ask for.
  std::vector<BYTE> buffer(70000);
  EXPECT_EQ(ReadScanData(buffer.data(), 0), 0);
  EXPECT_EQ(ReadScanData(buffer.data(), -5), 0);
  EXPECT_EQ(ReadScanData(buffer.data(), 65536), 0);
  EXPECT_EQ(ReadScanData(nullptr, 100), 0);
  EXPECT_EQ(sim->CommandCount(kReadScanData), 0u);
}

TEST_F(ScannerDevice, ShortLongAndMissingRepliesFail) {
  const struct {
    int code;
    bool shortened;
    unsigned bytes;
  } cases[] = {
      {kGetScanStatus, true, 0},       {kGetScanStatus, false, 1},      {kReadScanParameters, true, 7},
      {kReadScanParameters, false, 1}, {kGetDeviceState, true, 9},      {kGetDeviceState, false, 2},
  };
  // For a shortened reply `bytes` is what is left of it, for a lengthened one what is added. The
  // full sizes are 1 byte for the status, 8 for the parameters and 10 for the device state, so 7
  // and 9 are one byte short.
  for (const auto& c : cases) {
    SimulatorOptions options;
    (c.shortened ? options.shortReplyCode : options.longReplyCode) = c.code;
    (c.shortened ? options.shortReplyBytes : options.longReplyExtra) = c.bytes;
    Attach(0, options);
    CloseScanner();
    BYTE status;
    ScanParameters params;
    DeviceState state;
    // Opening asks for the status itself, so a malformed status reply already fails the open and
    // there is no device left for the checks below.
    if (c.code == kGetScanStatus) {
      EXPECT_EQ(OpenScanner(), -1) << "status reply";
      continue;
    }
    ASSERT_EQ(OpenScanner(), 0);
    EXPECT_TRUE(GetScanStatus(&status));
    if (c.code == kReadScanParameters) {
      EXPECT_FALSE(ReadScanParameters(&params)) << c.bytes;
    } else {
      EXPECT_FALSE(GetDeviceState(&state)) << c.bytes;
    }
  }
}

// A one-inch-wide strip at 150 dpi: 150 image pixels, 160 raw pixels.
ScanWindow StripWindow(BYTE modeCode) {
  ScanWindow w{};
  w.resolutionCode = 0;
  w.modeCode = modeCode;
  w.brightnessStep = 5;
  w.sizeCode = 255;
  // Four window units make one pixel at this resolution: 600 / 4 = 150 pixels across and 40 / 4 =
  // 10 lines down.
  w.width = 600;
  w.height = 40;  // 10 lines
  return w;
}

TEST_F(ScannerDevice, WindowParametersAndTheWholeImage) {
  for (BYTE mode : {3, 2, 0}) {
    auto sim = Attach(0);
    CloseScanner();
    ASSERT_EQ(OpenScanner(), 0);
    ScanParameters p;
    ASSERT_EQ(SetScanWindowAndSize(&p, StripWindow(mode)), 1);
    // The unary plus hands EXPECT_EQ a promoted copy of the value, so no reference is bound to the
    // struct's field.
    EXPECT_EQ(+p.pixels, 150);
    EXPECT_EQ(+p.rawPixels, 160);
    EXPECT_EQ(+p.lines, 10);
    EXPECT_EQ(+p.rawLines, 10);
    // The buffer follows the raw width, not the image width: 160 raw pixels take 480 bytes in
    // colour, 160 in gray and 20 in black and white, so ten lines are 4800, 1600 and 200 bytes.
    const long lineBytes = static_cast<long>(RawLineBytes(p, mode));
    std::vector<BYTE> image(lineBytes * p.rawLines);
    ASSERT_EQ(ReadScanData(image.data(), static_cast<long>(image.size())), static_cast<long>(image.size()));
    BYTE status;
    ASSERT_TRUE(GetScanStatus(&status));
    EXPECT_EQ(status, 0);
    for (unsigned y = 0; y < p.lines; ++y) {
      const BYTE* line = image.data() + y * lineBytes;
      for (unsigned x = 0; x < p.pixels; ++x) {
        // A raw colour line holds its three channels one after the other, not pixel by pixel: with
        // 160 raw pixels, pixel 0 has its samples at bytes 0, 160 and 320. The stride is
        // rawPixels; using pixels (150) would land in the filler of the channel before.
        if (mode == 3) {
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(line[c * p.rawPixels + x], mfp::usb::SimulatedColorSample(c, x, y));
        } else if (mode == 2) {
          ASSERT_EQ(line[x], mfp::usb::SimulatedGraySample(x, y));
        } else {
          // A set bit is black here, the most significant bit first: pixel 10 is bit 5 of byte 1.
          ASSERT_EQ((line[x / 8] >> (7 - x % 8)) & 1, mfp::usb::SimulatedBlack(mode, x, y) ? 1 : 0);
        }
      }
    }
    // Reading the image to its last byte finishes the scan, and the status is back to 0 without an
    // end command.
    EXPECT_EQ(sim->CommandCount(kEndScan), 0u);
  }
}

TEST_F(ScannerDevice, UnusableParametersEndTheScan) {
  // In the order raw pixels, raw lines, image pixels, image lines. The third row needs 3 x 30000 =
  // 90000 bytes a line, above the 65535 of one read.
  const mfp::usb::SimulatedParameters bad[] = {
      {100, 10, 101, 10},    // image wider than the raw line
      {100, 9, 100, 10},     // fewer raw lines than image lines
      {30000, 10, 30000, 10},  // a colour line above one data read
      {0, 0, 0, 0},
  };
  for (const auto& params : bad) {
    SimulatorOptions options;
    options.overrideParameters = true;
    options.parameters = params;
    auto sim = Attach(0, options);
    CloseScanner();
    ASSERT_EQ(OpenScanner(), 0);
    ScanParameters p;
    EXPECT_EQ(SetScanWindowAndSize(&p, StripWindow(3)), 0);
    // The window has been sent by the time the parameters are judged, so the scan must be ended
    // once, and before any transfer size is set.
    EXPECT_EQ(sim->CommandCount(kEndScan), 1u);
    EXPECT_EQ(sim->CommandCount(kSetTransferSize), 0u);
  }
}

TEST_F(ScannerDevice, StatusAfterTheWindowIsChecked) {
  SimulatorOptions options;
  // Only the status after the window is changed; the idle one stays good, which is why the open
  // still succeeds.
  options.statusArmed = 3;
  Attach(0, options);
  ASSERT_EQ(OpenScanner(), 0);
  ScanParameters p;
  EXPECT_EQ(SetScanWindow(&p, StripWindow(2)), 0);
  EXPECT_EQ(LastScanStatus(), 3);
}

TEST_F(ScannerDevice, ProbeSetsTheLimitsOnlyForAReadyDevice) {
  // Status 0 comes first on purpose of the check: the limits it fills in must be cleared again by
  // the probe that meets status 1.
  for (BYTE status : {0, 1, 2, 3}) {
    SimulatorOptions options;
    options.statusIdle = status;
    Attach(0, options);
    CloseScanner();
    // 100 above the bed height of 1400, so that the clamping shows.
    Settings().bottom = 1500;
    ProbeScanner(nullptr);
    EXPECT_EQ(Limits().maxXResolution, status == 0 ? 600 : 0) << int(status);
    if (status == 0) {
      EXPECT_EQ(Limits().modelText, "VERANTO 7140");
      EXPECT_EQ(Limits().bedHeight, 1400);
      EXPECT_EQ(Settings().bottom, 1400);  // the frame shrinks to the bed
      EXPECT_EQ(Settings().right, 850);
    } else {
      EXPECT_EQ(Limits().modelText, "Unknown");
    }
  }
  mfp::usb::DetachAllDevices();
  CloseScanner();
  ProbeScanner(nullptr);
  EXPECT_EQ(Limits().maxXResolution, 0);
}

}  // namespace
