// Bitmap records decoded into pictures, and the reader's check that every
// bitmap the driver coded decodes to its size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "metstream/pictures.h"

namespace metstream {
namespace {

// A job of one page holding one kind 7 bitmap of `width` x `rows` whose
// data is `code`.
std::vector<uint8_t> RunsJob(int32_t width, int32_t rows, const std::vector<uint8_t>& code) {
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
  const int32_t height = -rows;
  std::memcpy(&bitmap[0], &id, 4), std::memcpy(&bitmap[4], &width, 4), std::memcpy(&bitmap[8], &height, 4);
  bitmap[14] = 24, bitmap[15] = 7;
  bitmap.insert(bitmap.end(), code.begin(), code.end());
  add(kMetBitmap, 0, bitmap);
  add(kMetPageEnd, 2, std::vector<uint8_t>(kPageEndSize - 8));
  add(kMetJobEnd, 1, std::vector<uint8_t>(kJobEndFixed - 8));
  return b;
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

}  // namespace
}  // namespace metstream
