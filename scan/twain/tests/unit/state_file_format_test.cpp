// The two blocks of "KM2250.MAP": layout, round trips and refused fields.
#include <gtest/gtest.h>

#include <vector>

#include "state_file_format.h"

namespace {

int Field(const std::vector<BYTE>& b, size_t at) {
  return static_cast<int>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24);
}
void SetField(std::vector<BYTE>& b, size_t at, int v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(static_cast<DWORD>(v) >> (8 * i));
}

AdjustSettings Defaults() {
  AdjustSettings a;
  ResetAdjustments(a);
  return a;
}

std::vector<BYTE> Encoded(const AdjustSettings& a) {
  std::vector<BYTE> b(kValuesBlockSize);
  EncodeValuesBlock(a, b.data());
  return b;
}

TEST(StateFileValues, DefaultsAtTheirOffsets) {
  const std::vector<BYTE> b = Encoded(Defaults());
  EXPECT_EQ(Field(b, 0), 0);
  EXPECT_EQ(Field(b, 12 + 12), 255);   // input white of red
  EXPECT_EQ(Field(b, 12 + 28), 100);   // balance gamma 1.00 as 100
  EXPECT_EQ(Field(b, 108 + 4), 255);   // master levels input white
  EXPECT_EQ(Field(b, 108 + 16), 100);  // gamma percent
  EXPECT_EQ(Field(b, 108 + 20), 128);  // the sixth value
  EXPECT_EQ(Field(b, 208), 100);       // gray master gamma
  EXPECT_EQ(Field(b, 244), 21);        // curve rectangle: left, right, top, bottom
  EXPECT_EQ(Field(b, 248), 279);
  EXPECT_EQ(Field(b, 252), 184);
  EXPECT_EQ(Field(b, 256), 462);
  // Handle 0 of slot 0 at the bottom-left corner, handle 4 at the top right.
  EXPECT_EQ(Field(b, 292 + 16 * 2), 21);
  EXPECT_EQ(Field(b, 292 + 16 * 2 + 4), 462);
  EXPECT_EQ(Field(b, 292 + 16 * 6), 21 + 257);
  EXPECT_EQ(Field(b, 292 + 16 * 6 + 4), 462 - 277);
  EXPECT_EQ(Field(b, 836 + 8 * 4), 21 + 2 * 257 / 4);  // saved gray, middle handle
  for (size_t at = 904; at < kValuesBlockSize; ++at) EXPECT_EQ(b[at], 0);
}

TEST(StateFileValues, EveryValueComesBack) {
  AdjustSettings a = Defaults();
  a.brightness = -37;
  a.contrast = 100;
  a.balanceTone = 2;
  a.balanceCyanRed[1] = -30;
  a.balance[1].gamma = 1.0f / 0.73f;  // stored as 136
  a.balance[2].gamma = 0.5f;
  a.levels[3] = {10, 200, 250, 5, 240};
  a.levelsMarker[2] = 77;
  a.masterColor = {1, 100, 999, 2, 200};
  a.masterGray = {3, 90, 10, 4, 180};
  a.savedGrayRect = {5, 105, 10, 300};
  a.live[2].x[0] = -4;  // positions 0, 1 and 7 are kept as they are
  a.live[2].x[7] = 123456;
  a.savedColorPercent[3] = -100;
  a.curveKind = 3;
  a.curveChannel = 3;
  DiagonalHandles(a.savedGrayRect, a.savedGray);

  AdjustSettings back = Defaults();
  back.hue[0] = 55;  // not in the block: stays
  ASSERT_TRUE(DecodeValuesBlock(Encoded(a).data(), kValuesBlockSize, back));
  EXPECT_EQ(back.brightness, -37);
  EXPECT_EQ(back.contrast, 100);
  EXPECT_EQ(back.balanceTone, 2);
  EXPECT_EQ(back.balanceCyanRed[1], -30);
  EXPECT_FLOAT_EQ(back.balance[1].gamma, 1.36f);
  EXPECT_FLOAT_EQ(back.balance[2].gamma, 0.5f);
  EXPECT_EQ(back.levels[3].outBlack, 5);
  EXPECT_EQ(back.levels[3].gammaPercent, 250);
  EXPECT_EQ(back.levelsMarker[2], 77);
  EXPECT_EQ(back.masterColor.inWhite, 100);
  EXPECT_EQ(back.masterColor.gammaPercent, 999);
  EXPECT_EQ(back.masterGray.outWhite, 180);
  EXPECT_EQ(back.savedGrayRect.bottom, 300);
  EXPECT_EQ(back.savedGray.x[6], 5 + 99);
  EXPECT_EQ(back.live[2].x[0], -4);
  EXPECT_EQ(back.live[2].x[7], 123456);
  EXPECT_EQ(back.savedColorPercent[3], -100);
  EXPECT_EQ(back.curveKind, 3);
  EXPECT_EQ(back.curveChannel, 3);
  EXPECT_EQ(back.hue[0], 55);
  EXPECT_EQ(Encoded(back), Encoded(a));
}

TEST(StateFileValues, EveryStoredBalanceGammaSurvivesALoadAndSave) {
  for (int stored = 1; stored <= 1000; ++stored) {
    std::vector<BYTE> b = Encoded(Defaults());
    SetField(b, 12 + 28, stored);
    AdjustSettings back = Defaults();
    ASSERT_TRUE(DecodeValuesBlock(b.data(), kValuesBlockSize, back)) << stored;
    EXPECT_EQ(Field(Encoded(back), 12 + 28), stored);
  }
}

TEST(StateFileValues, DamagedFieldsRefuseTheBlock) {
  const struct {
    size_t at;
    int value;
  } cases[] = {
      {0, 101},             // brightness
      {4, -101},            // contrast
      {8, 3},               // tone range: an index
      {12, 101},            // a balance slider
      {12 + 16, 255},       // balance input black not below input white
      {12 + 28, 0},         // balance gamma 0
      {108, 250},           // levels input black above input white - 8
      {108 + 16, 5},        // gamma percent below 10
      {204 + 8, 0},         // gray master input white
      {244 + 4, 22},        // colour rectangle one pixel wide
      {260 + 12, 100},      // gray rectangle turned over
      {280, 2},             // curve kind
      {292 + 16 * 3, 21},   // handle 1 of slot 0 on handle 0
      {292 + 16 * 4 + 8, 9999},  // saved colour handle outside its rectangle
      {292 + 128, 101},     // slot percent
      {836 + 8 * 5, 0},     // saved gray handle out of order
      {900, 4},             // curve slot shown
  };
  const std::vector<BYTE> good = Encoded(Defaults());
  for (const auto& c : cases) {
    std::vector<BYTE> b = good;
    SetField(b, c.at, c.value);
    AdjustSettings out = Defaults();
    out.brightness = 42;
    EXPECT_FALSE(DecodeValuesBlock(b.data(), b.size(), out)) << c.at << " = " << c.value;
    EXPECT_EQ(out.brightness, 42);  // left alone
  }
  AdjustSettings out;
  EXPECT_FALSE(DecodeValuesBlock(good.data(), kValuesBlockSize - 1, out));
  std::vector<BYTE> b = good;
  SetField(b, 900, 0x00070002);  // only the low 16 bits count
  ASSERT_TRUE(DecodeValuesBlock(b.data(), b.size(), out));
  EXPECT_EQ(out.curveChannel, 2);
}

TEST(StateFileTables, HueRecordsAndShortBlocks) {
  AdjustTables t;
  IdentityTables(t);
  ClearHueRecords(t);
  t.lut[1][5] = 99;
  const int values[3] = {-180, -100, 100};
  for (int f = 0; f < 3; ++f) {
    const WORD w = EncodeHueWord(values[f]);
    t.hueRecords[2 * f] = static_cast<BYTE>(w);
    t.hueRecords[2 * f + 1] = static_cast<BYTE>(w >> 8);
  }
  EXPECT_EQ(EncodeHueWord(-180), 16204);
  EXPECT_EQ(DecodeHueWord(16204, 180), -180);
  EXPECT_EQ(DecodeHueWord(180, 180), 180);
  EXPECT_EQ(DecodeHueWord(101, 100), 101 - 16384);

  std::vector<BYTE> b(kTablesBlockSize);
  EncodeTablesBlock(t, b.data());
  AdjustTables back;
  ASSERT_TRUE(DecodeTablesBlock(b.data(), b.size(), back));
  EXPECT_EQ(back.lut[1][5], 99);
  EXPECT_EQ(std::vector<BYTE>(back.hueRecords, back.hueRecords + 42), std::vector<BYTE>(t.hueRecords, t.hueRecords + 42));

  EXPECT_FALSE(DecodeTablesBlock(b.data(), kTablesBlockSize - 1, back));
  b[3072 + 6 + 3] = 0x10;  // saturation of record 1: 4096, neither a value nor a stored negative
  EXPECT_FALSE(DecodeTablesBlock(b.data(), b.size(), back));
}

}  // namespace
