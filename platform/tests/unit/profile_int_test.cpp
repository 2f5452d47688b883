#include <string>

#include "profile_support.h"
#include "win/profile.h"

namespace mfp::test {
namespace {

constexpr const char* kIni = "C:\\DATA\\numbers.ini";

class ProfileIntTest : public ProfileFixture {};

// The 32-bit reading and its 16-bit cut, for one stored text each.
TEST_F(ProfileIntTest, ReadsAsWindowsDoes) {
  struct Case {
    const char* text;
    UINT wide;
    WORD narrow;
  } cases[] = {
      {"-1", 0xFFFFFFFFu, 65535},
      {"65535", 65535, 65535},
      {"65536", 65536, 0},
      {"40000", 40000, 40000},
      {" 12abc", 12, 12},
      {"abc", 0, 0},
      {"+5", 0, 0},  // the 9x family reads no sign but '-'
      {" +5", 0, 0},
      {"0x10", 0, 0},
      {"\"-3\"", 0xFFFFFFFDu, 65533},
      {"-32768", 0xFFFF8000u, 32768},
      {"2147483647", 0x7FFFFFFFu, 65535},
      {"4294967297", 1, 1},
      {"- 5", 0, 0},
      {"", 7, 0},      // empty: the 32-bit default, the Win16 0 of a value that is no integer
      {"   ", 7, 0},   // blanks only: the same
      {"\"\"", 7, 0},  // quotes around nothing: the same
  };
  for (const Case& c : cases) {
    PutFile(kIni, std::string("[n]\r\nv=") + c.text + "\r\n");
    EXPECT_EQ(GetPrivateProfileInt("n", "v", 7, kIni), c.wide) << '"' << c.text << '"';
    EXPECT_EQ(GetPrivateProfileInt16("n", "v", 7, kIni), c.narrow) << '"' << c.text << '"';
  }
  // A signed receiver sees the negative number.
  PutFile(kIni, "[n]\r\nv=-25\r\n");
  EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt("n", "v", 0, kIni)), -25);
}

TEST_F(ProfileIntTest, MissingKeysAnswerTheDefault) {
  PutFile(kIni, "[n]\r\nother=1\r\n");
  struct Case {
    INT defaultValue;
    UINT wide;
    WORD narrow;
  } cases[] = {{-1, 0xFFFFFFFFu, 65535}, {70000, 70000, 4464}, {0x7FFFFFFF, 0x7FFFFFFFu, 65535}, {5, 5, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("n", "v", c.defaultValue, kIni), c.wide) << c.defaultValue;
    EXPECT_EQ(GetPrivateProfileInt16("n", "v", c.defaultValue, kIni), c.narrow) << c.defaultValue;
    EXPECT_EQ(GetPrivateProfileInt("none", "v", c.defaultValue, kIni), c.wide) << c.defaultValue;
    EXPECT_EQ(GetPrivateProfileInt("n", "v", c.defaultValue, "C:\\DATA\\absent.ini"), c.wide);
  }
  EXPECT_EQ(GetPrivateProfileInt(nullptr, "v", 3, kIni), 3u);
  EXPECT_EQ(GetPrivateProfileInt("n", nullptr, 3, kIni), 3u);
}

TEST_F(ProfileIntTest, WinIniForms) {
  PutFile("C:\\WINDOWS\\WIN.INI", "[intl]\r\niMeasure=0\r\niNeg=-2\r\n");
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 0u);
  EXPECT_EQ(GetProfileInt("intl", "iNeg", 1), 0xFFFFFFFEu);
  EXPECT_EQ(GetProfileInt16("intl", "iNeg", 1), 65534);
  EXPECT_EQ(GetProfileInt("intl", "missing", 1), 1u);
}

}  // namespace
}  // namespace mfp::test
