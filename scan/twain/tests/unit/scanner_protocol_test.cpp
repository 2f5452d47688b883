// Command blocks, replies and the scan window, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scan_window.h"
#include "scanner_protocol.h"

namespace {

// Copies the whole object, so comparing with a 64-byte vector also checks the block's size and
// that its unused bytes are zero.
std::vector<BYTE> Bytes(const ScanCommandBlock& b) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&b);
  return std::vector<BYTE>(p, p + sizeof b);
}

// A block of 64 bytes: 3, code, length, three zeros, then `params`.
std::vector<BYTE> Expected(BYTE code, BYTE length, std::vector<BYTE> params) {
  // The parameters start at byte 6, which leaves room for 58. The length byte is passed separately
  // because it need not match their number: the status block has length 1 and no parameters, the
  // transfer size length 4 and five bytes.
  std::vector<BYTE> v(64, 0);
  v[0] = 3;
  v[1] = code;
  v[2] = length;
  std::copy(params.begin(), params.end(), v.begin() + 6);
  return v;
}

TEST(CommandBlocks, EveryCommandByteForByte) {
  ScanWindow w{};
  w.resolutionCode = 2;
  w.modeCode = 3;
  w.brightnessStep = 5;
  w.sizeCode = 255;
  // Each 16-bit field has two different bytes, so a swapped order would show: 0x0258 goes out as
  // 58 02.
  w.left = 0x0258;
  w.top = 0x012C;
  w.width = 0x13EC;
  w.height = 0x19C8;
  const struct {
    const char* name;
    ScanCommandBlock block;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"transfer size", MakeSetTransferSize(0x01020304), Expected(8, 4, {0x04, 0x03, 0x02, 0x01, 1})},
      {"status", MakeGetScanStatus(), Expected(9, 1, {})},
      {"end", MakeEndScan(), Expected(10, 0, {})},
      {"parameters", MakeReadScanParameters(), Expected(11, 8, {})},
      {"window", MakeSendScanWindow(w),
       Expected(12, 13, {2, 3, 5, 255, 0x58, 0x02, 0x2C, 0x01, 0xEC, 0x13, 0xC8, 0x19, 0})},
      {"device state", MakeGetDeviceState(), Expected(13, 10, {})},
      {"data", MakeReadScanData(65535), Expected(14, 4, {0xFF, 0xFF, 0, 0})},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(c.block), c.bytes) << c.name;
}

TEST(Replies, OnlyTheExactSizeParses) {
  // Longer than any of the replies parsed, so the sizes that are one too many still lie inside the
  // array. Fields are 16 bits, low byte first: 10 02 is 0x0210.
  const BYTE reply[12] = {0x10, 0x02, 0x20, 0x03, 0x0F, 0x02, 0x1F, 0x03, 1, 2, 3, 4};
  ScanParameters p;
  EXPECT_FALSE(ParseScanParameters(reply, 7, p));
  EXPECT_FALSE(ParseScanParameters(reply, 9, p));
  ASSERT_TRUE(ParseScanParameters(reply, 8, p));
  EXPECT_EQ(+p.rawPixels, 0x0210);
  EXPECT_EQ(+p.rawLines, 0x0320);
  EXPECT_EQ(+p.pixels, 0x020F);
  EXPECT_EQ(+p.lines, 0x031F);

  // A value the reply does not contain, so the 1 found below can only have come from the parser.
  BYTE status = 9;
  EXPECT_FALSE(ParseScanStatus(reply, 0, status));
  EXPECT_FALSE(ParseScanStatus(reply, 2, status));
  ASSERT_TRUE(ParseScanStatus(reply + 8, 1, status));
  EXPECT_EQ(status, 1);

  DeviceState state;
  EXPECT_FALSE(ParseDeviceState(reply, 9, state));
  EXPECT_FALSE(ParseDeviceState(reply, 11, state));
  // The second byte carries both flags, bit 0 for paper in the feeder and bit 1 for a jam; the
  // bytes not listed are zero. Each predicate is checked against the other's bit too.
  const BYTE feeder[10] = {0, 0x01}, jam[10] = {0, 0x02};
  ASSERT_TRUE(ParseDeviceState(feeder, 10, state));
  EXPECT_TRUE(DocumentInFeeder(state));
  EXPECT_FALSE(PaperJammed(state));
  ASSERT_TRUE(ParseDeviceState(jam, 10, state));
  EXPECT_TRUE(PaperJammed(state));
  EXPECT_FALSE(DocumentInFeeder(state));
}

TEST(RawSizes, LineBytesAndTransferByMode) {
  // Raw and image sizes differ so that using the wrong one shows. 1001 raw pixels are 3 x 1001 =
  // 3003 bytes in colour and, 1001 / 8 rounded up, 126 in one bit; 20 raw lines of 3003 make
  // 60060.
  const ScanParameters p = {1001, 20, 1000, 19};
  EXPECT_EQ(RawLineBytes(p, 3), 3003u);
  EXPECT_EQ(RawLineBytes(p, 2), 1001u);
  EXPECT_EQ(RawLineBytes(p, 1), 126u);
  EXPECT_EQ(RawLineBytes(p, 0), 126u);
  EXPECT_EQ(RawTransferSize(p, 3), 60060u);
}

// The limit is the line's bytes, not its pixels: 3 x 21845 is exactly 65535 and passes, one pixel
// more gives 65538 and fails, while 65535 one-bit pixels need only 8192 bytes.
TEST(RawSizes, OnlyConsistentParametersAreUsable) {
  const struct {
    ScanParameters p;
    BYTE mode;
    bool usable;
  } cases[] = {
      {{5104, 7015, 5102, 7015}, 3, true},
      {{21845, 10, 21845, 10}, 3, true},    // 65535 bytes a line
      {{21846, 10, 21846, 10}, 3, false},   // one line above a data read
      {{65535, 10, 65535, 10}, 0, true},    // 1-bit lines stay small
      {{100, 10, 101, 10}, 2, false},       // image wider than the raw line
      {{100, 9, 100, 10}, 2, false},        // more image lines than raw lines
      {{100, 10, 0, 10}, 2, false},
      {{100, 10, 100, 0}, 2, false},
      {{0, 0, 0, 0}, 2, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScanParametersUsable(c.p, c.mode), c.usable)
        << c.p.rawPixels << " " << c.p.rawLines << " " << c.p.pixels << " " << c.p.lines;
}

TEST(ScanWindowFromSettings, CustomFrameAndStandardSizes) {
  ScanSettings s;
  AdjustSettings a;
  s.originalSize = kSizeCustom;
  s.mode = 0;
  s.resolution = 600;
  s.left = 100;
  s.top = 50;
  s.width = 850;
  s.length = 1100;
  DeriveSettings(s);
  // Settings are in hundredths of an inch and the window in 600ths, so each value is multiplied by
  // 6: left 100 becomes 600 (0x0258), width 850 becomes 5100 (0x13EC).
  ScanWindow w = MakeScanWindow(s, a);
  const BYTE* b = reinterpret_cast<const BYTE*>(&w);
  EXPECT_EQ(std::vector<BYTE>(b, b + 13),
            (std::vector<BYTE>{2, 3, 5, 255, 0x58, 0x02, 0x2C, 0x01, 0xEC, 0x13, 0xC8, 0x19, 0}));

  s.originalSize = 4;  // Legal: offsets 0, the table's size
  s.mode = 5;
  s.resolution = 150;
  DeriveSettings(s);
  w = MakeScanWindow(s, a);
  EXPECT_EQ(+w.resolutionCode, 0);
  EXPECT_EQ(+w.modeCode, 0);
  EXPECT_EQ(+w.sizeCode, 11);
  // The custom offsets of 100 and 50 set above must not reach the window. Neither term can be
  // negative, so a zero sum means both are zero.
  EXPECT_EQ(w.left + w.top, 0);
  EXPECT_EQ(+w.width, 5102);
  EXPECT_EQ(+w.height, 8409);
}

TEST(ScanWindowFromSettings, BrightnessStepInManualMode) {
  ScanSettings s;
  AdjustSettings a;
  DeriveSettings(s);
  a.brightness = -100;
  // The lowest brightness still gives the middle step, the same as brightness 0 in manual mode,
  // because automatic mode ignores the setting.
  EXPECT_EQ(MakeScanWindow(s, a).brightnessStep, 5);  // automatic mode
  s.manual = 1;
  const struct {
    int brightness, step;
  } cases[] = {{-100, 1}, {-79, 1}, {-78, 2}, {0, 5}, {76, 9}, {100, 9}};
  // Steps run from 1 to 9; -79 and -78 lie on either side of the first boundary, and 76 already
  // reaches the top step.
  for (const auto& c : cases) {
    a.brightness = c.brightness;
    EXPECT_EQ(MakeScanWindow(s, a).brightnessStep, c.step) << c.brightness;
  }
}

}  // namespace
