// The tools' text edge: Windows-1252 bytes to UTF-8 and back.
#include <string>

#include <gtest/gtest.h>

#include "cp1252_edge.h"

namespace mfptool {
namespace {

TEST(Cp1252Test, EveryByteConvertsToUtf8AndBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp1252ToUtf8(all);
  std::string back;
  ASSERT_TRUE(Utf8ToCp1252(utf8, back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(Cp1252ToUtf8("\x80\x9F\xE9"), "\xE2\x82\xAC\xC5\xB8\xC3\xA9");
  size_t bad = 0;
  EXPECT_FALSE(Utf8ToCp1252("ab\xE2\x98\x83", back, &bad));  // a snowman is not in the code page
  EXPECT_EQ(bad, 2u);
  for (const char* broken : {"\xC3", "\xC3\x28", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"})
    EXPECT_FALSE(Utf8ToCp1252(broken, back)) << broken;
}

}  // namespace
}  // namespace mfptool
