// Icons and cursors of resource scripts: the image and group bytes as the
// 16-bit system keeps them, found again through the platform's lookup, and
// the scripts refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rc_script.h"
#include "win/resource.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

class RcIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "/rc_icons";
    std::filesystem::create_directories(dir_);
    // 3 x 2: a magenta (see-through) pixel, white, black; then red, green, magenta.
    std::ofstream(dir_ + "/small.ppm") << "P3 3 2 255\n255 0 255  255 255 255  0 0 0\n255 0 0  0 255 0  255 0 255\n";
    std::string big = "P3 65 1 255\n";
    for (int i = 0; i < 65; ++i) big += "0 0 0 ";
    std::ofstream(dir_ + "/big.ppm") << big;
  }
  rc::Script Parse(const std::string& text) {
    rc::Script s;
    std::string error;
    EXPECT_TRUE(rc::ParseScript(text, dir_, &s, &error)) << error;
    return s;
  }
  std::string dir_;
};

TEST_F(RcIconTest, AnIconsImageHoldsItsColoursThenItsMask) {
  const rc::Script s = Parse("icon 5 \"small.ppm\"\n");
  const std::vector<uint8_t> d = rc::IconResourceData(s.icons.at(5), false);
  EXPECT_EQ(U32(d, 0), 40u);
  EXPECT_EQ(U32(d, 4), 3u);
  EXPECT_EQ(U32(d, 8), 4u) << "twice the height: colours and mask";
  EXPECT_EQ(U16(d, 14), 24);
  ASSERT_EQ(d.size(), 40u + 2 * 12 + 2 * 4);  // rows of 9 bytes padded to 12, mask rows of 4
  // Bottom-up: first the picture's second row (red, green, see-through as black).
  const std::vector<uint8_t> row0(d.begin() + 40, d.begin() + 49);
  EXPECT_EQ(row0, (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 0, 0, 0}));
  const std::vector<uint8_t> row1(d.begin() + 52, d.begin() + 61);
  EXPECT_EQ(row1, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 0, 0, 0}));
  EXPECT_EQ(d[64], 0x20) << "mask of the bottom row: its third pixel";
  EXPECT_EQ(d[68], 0x80) << "mask of the top row: its first pixel";
}

TEST_F(RcIconTest, ACursorIsBlackAndWhiteWithItsHotSpotFirst) {
  const rc::Script s = Parse("cursor 9 \"small.ppm\" hotspot-x=2 hotspot-y=1\n");
  const std::vector<uint8_t> d = rc::IconResourceData(s.cursors.at(9), true);
  EXPECT_EQ(U16(d, 0), 2);
  EXPECT_EQ(U16(d, 2), 1);
  EXPECT_EQ(U16(d, 4 + 14), 1) << "one bit a pixel";
  EXPECT_EQ(U32(d, 4 + 40), 0x000000u);
  EXPECT_EQ(U32(d, 4 + 44), 0xFFFFFFu);
  const size_t bits = 4 + 48;
  EXPECT_EQ(d[bits], 0x40) << "bottom row: red is dark, green light";
  EXPECT_EQ(d[bits + 4], 0x40) << "top row: white light, black dark, the see-through pixel 0";
  EXPECT_EQ(d[bits + 8], 0x20) << "mask of the bottom row";
  EXPECT_EQ(d[bits + 12], 0x80) << "mask of the top row";
}

TEST_F(RcIconTest, GroupsNameTheirImageAndTheBlobKeepsTypeOrder) {
  const rc::Script s = Parse("icon 5 \"small.ppm\"\ncursor 9 \"small.ppm\" hotspot-x=1 hotspot-y=0\nstring 1 \"x\"\n");
  const std::vector<uint8_t> g = rc::IconGroup(s.icons.at(5), 5, false);
  ASSERT_EQ(g.size(), 6u + 14u);
  EXPECT_EQ(U16(g, 2), 1);
  EXPECT_EQ(U16(g, 4), 1);
  EXPECT_EQ(g[6], 3);
  EXPECT_EQ(g[7], 2);
  EXPECT_EQ(U16(g, 12), 24);
  EXPECT_EQ(U32(g, 14), rc::IconResourceData(s.icons.at(5), false).size());
  EXPECT_EQ(U16(g, 18), 5);
  const std::vector<uint8_t> c = rc::IconGroup(s.cursors.at(9), 9, true);
  EXPECT_EQ(U16(c, 2), 2);
  EXPECT_EQ(U16(c, 6), 3);
  EXPECT_EQ(U16(c, 8), 4) << "a cursor's group gives twice the height";
  const std::vector<uint8_t> blob = rc::ResourceBlob(s);
  for (const auto& [type, id] : {std::pair<WORD, WORD>{1, 9}, {3, 5}, {6, 1}, {12, 9}, {14, 5}})
    EXPECT_NE(mfp::FindResourceEntry(blob.data(), blob.size(), type, id), nullptr) << type << "/" << id;
  std::vector<int> types;
  for (uint32_t i = 0; i < U32(blob, 8); ++i) types.push_back(U16(blob, 16 + 12 * i));
  EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
}

TEST_F(RcIconTest, BadIconsNameTheirLine) {
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {"icon 1 \"big.ppm\"\n", "line 1: " + dir_ + "/big.ppm: an icon or cursor is 1 to 64 pixels a side"},
      {"cursor 1 \"small.ppm\" hotspot-x=3\n", "line 1: the hot spot lies outside the cursor"},
      {"icon 1 \"small.ppm\"\nicon 1 \"small.ppm\"\n", "line 2: icon given twice"},
      {"cursor 1 \"none.ppm\"\n", "line 1: cannot read " + dir_ + "/none.ppm"},
  };
  for (const Case& c : cases) {
    rc::Script s;
    std::string error;
    EXPECT_FALSE(rc::ParseScript(c.text, dir_, &s, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
