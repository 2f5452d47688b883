// Bitmap records decoded into pictures (the driver's run codes and the
// application's run-length DIBs), and the reader's check that every bitmap
// decodes to its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "metstream/pictures.h"

namespace metstream {
namespace {

// A job of one page holding one bitmap record.
std::vector<uint8_t> BitmapJob(int32_t width, int32_t height, uint8_t bpp, uint8_t kind,
                               const std::vector<uint8_t>& palette, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b = {'Q', 'u', 'M', 'f', 8, 0, 0, 0};
  auto add = [&](uint16_t type, uint16_t sub, std::vector<uint8_t> body) {
    const uint32_t length = uint32_t(8 + body.size());
    const size_t at = b.size();
    b.resize(at + 8);
    std::memcpy(&b[at], &type, 2), std::memcpy(&b[at + 2], &sub, 2), std::memcpy(&b[at + 4], &length, 4);
    b.insert(b.end(), body.begin(), body.end());
  };
  add(kMetJobHeader, 2, std::vector<uint8_t>(kJobHeaderFixed - 8));
  add(kMetPageHeader, 3, std::vector<uint8_t>(kPageHeaderFixed - 8));
  std::vector<uint8_t> bitmap(16);
  const uint32_t id = 1;
  const uint16_t entries = uint16_t(palette.size() / 4);
  std::memcpy(&bitmap[0], &id, 4), std::memcpy(&bitmap[4], &width, 4), std::memcpy(&bitmap[8], &height, 4);
  std::memcpy(&bitmap[12], &entries, 2);
  bitmap[14] = bpp, bitmap[15] = kind;
  bitmap.insert(bitmap.end(), palette.begin(), palette.end());
  bitmap.insert(bitmap.end(), data.begin(), data.end());
  add(kMetBitmap, 0, bitmap);
  add(kMetPageEnd, 2, std::vector<uint8_t>(kPageEndSize - 8));
  add(kMetJobEnd, 1, std::vector<uint8_t>(kJobEndFixed - 8));
  return b;
}

// One kind 7 bitmap of `width` x `rows` whose data is `code`.
std::vector<uint8_t> RunsJob(int32_t width, int32_t rows, const std::vector<uint8_t>& code) {
  return BitmapJob(width, -rows, 24, 7, {}, code);
}

TEST(MetStreamPictures, RunCodedRowsDecodeOrAreReported) {
  // Row 0: a run of 2 red, then a plain row, then a repeat of... nothing
  // runs-coded before it is a fault; here row 2 repeats row 1's runs.
  const std::vector<uint8_t> good = {0x83, 2, 0, 0, 255,  // two red
                                     0x81, 1, 2, 3, 4, 5, 6,  // plain
                                     0x83, 1, 255, 0, 0, 1, 0, 255, 0, 0x82};
  const auto job = RunsJob(2, 4, good);
  const Stream s = ParseStream(job.data(), job.size());
  EXPECT_TRUE(s.problems.empty()) << s.problems.front().text;
  Picture p;
  std::string why;
  ASSERT_TRUE(BitmapPicture(s, 3, &p, &why)) << why;
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.height, 4);
  EXPECT_EQ(p.rgb[0], 255);  // red, as red, green, blue
  EXPECT_EQ(p.rgb[6 + 0], 3);
  EXPECT_EQ(p.rgb[18 + 2], 255);  // the repeated row: blue first
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
  };
  const Case bad[] = {
      {"runs wider than the row", {0x83, 3, 0, 0, 0}},
      {"a repeat with nothing before it", {0x82, 0x82}},
      {"an unknown code", {0x90, 0x90}},
      {"rows that end early", {0x83, 2, 0, 0, 0}},
  };
  for (const Case& c : bad) {
    const auto broken = RunsJob(2, 2, c.code);
    const Stream b = ParseStream(broken.data(), broken.size());
    ASSERT_FALSE(b.problems.empty()) << c.what;
    EXPECT_NE(b.problems[0].text.find("does not decode"), std::string::npos) << c.what << ": " << b.problems[0].text;
  }
}

TEST(MetStreamPictures, RunLengthDibsDecodeBottomRowFirstAndSkippedPixelsStayWhite) {
  const std::vector<uint8_t> palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue
  struct Case {
    const char* what;
    int32_t width, height;
    uint8_t bpp, kind;
    std::vector<uint8_t> data;
    std::vector<const char*> rows;  // top row first: r, g, b or w for each pixel
  };
  const Case cases[] = {
      {"runs, ends of rows, absolute pixels", 4, 2, 8, 2,
       {2, 1, 0, 0,  // the bottom row: two green
        0, 3, 2, 0, 1, 0, 0, 1},  // the top row: blue, red, green (padded), then the end
       {"brgw", "ggww"}},
      {"4-bit runs alternate their two indexes", 4, 1, 4, 1, {4, 0x12, 0, 1}, {"gbgb"}},
      {"4-bit absolute pixels", 3, 1, 4, 1, {0, 3, 0x21, 0x00, 0, 1}, {"bgr"}},
      {"a move right and up", 3, 2, 8, 2, {0, 2, 1, 1, 1, 2, 0, 1}, {"wbw", "www"}},
      {"pixels past a row's end are dropped", 2, 1, 8, 2, {5, 1, 0, 1}, {"gg"}},
  };
  const char* names = "rgbw";
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (const Case& c : cases) {
    const auto job = BitmapJob(c.width, c.height, c.bpp, c.kind, palette, c.data);
    const Stream s = ParseStream(job.data(), job.size());
    EXPECT_TRUE(s.problems.empty()) << c.what << ": " << s.problems.front().text;
    Picture p;
    std::string why;
    ASSERT_TRUE(BitmapPicture(s, 3, &p, &why)) << c.what << ": " << why;
    for (size_t y = 0; y < c.rows.size(); ++y)
      for (size_t x = 0; x < size_t(c.width); ++x) {
        const uint8_t* want = colours[std::strchr(names, c.rows[y][x]) - names];
        const uint8_t* got = &p.rgb[(y * size_t(c.width) + x) * 3];
        EXPECT_TRUE(std::equal(want, want + 3, got)) << c.what << " at " << x << ", " << y;
      }
  }
  struct Bad {
    const char* what;
    std::vector<uint8_t> data;
  };
  const Bad bad[] = {
      {"codes without the end code", {2, 1, 0, 0}},
      {"a pixel beyond the palette", {1, 7, 0, 1}},
      {"absolute pixels past the data", {0, 4, 1, 2}},
      {"a move past the data", {0, 2, 1}},
      {"bytes after the end code", {1, 1, 0, 1, 9, 9}},
  };
  for (const Bad& b : bad) {
    const auto job = BitmapJob(4, 2, 8, 2, palette, b.data);
    const Stream s = ParseStream(job.data(), job.size());
    ASSERT_FALSE(s.problems.empty()) << b.what;
    EXPECT_NE(s.problems[0].text.find("does not decode"), std::string::npos) << b.what << ": " << s.problems[0].text;
  }
}

}  // namespace
}  // namespace metstream
