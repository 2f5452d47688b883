// The record's text form shows every byte: changing any byte of the record
// changes its text, and only its own line.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "record_text.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RecordTextTest, EveryByteShowsOnExactlyOneLine) {
  const QLDEVMODE base = DefaultDevMode;
  const std::vector<std::string> before = Lines(mfpprinter::RecordText(base));
  for (size_t i = 0; i < sizeof base; ++i) {
    QLDEVMODE changed = base;
    reinterpret_cast<BYTE*>(&changed)[i] ^= 0x41;
    const std::vector<std::string> after = Lines(mfpprinter::RecordText(changed));
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (size_t l = 0; l < after.size(); ++l) differing += after[l] != before[l];
    ASSERT_EQ(differing, 1) << "byte " << i;
  }
}

TEST(RecordTextTest, TextsAreQuotedWithEscapes) {
  QLDEVMODE r = DefaultDevMode;
  std::memcpy(r.dm.dmDeviceName, "A\"b\\c\0d\x01", 8);
  const std::string text = mfpprinter::RecordText(r);
  EXPECT_NE(text.find("dmDeviceName = \"A\\\"b\\\\c\\0d\\x01\"\n"), std::string::npos) << text.substr(0, 80);
  EXPECT_NE(text.find("ulVersion = 0xCACA0001\n"), std::string::npos);
  EXPECT_NE(text.find("bOEMArea = zero\n"), std::string::npos);
}

}  // namespace
