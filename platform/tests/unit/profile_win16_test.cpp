// A 16-bit module's view: with MFP_WIN16 the usual names read 16-bit UINTs.
#define MFP_WIN16
#include "profile_support.h"
#include "win/profile.h"

namespace mfp::test {
namespace {

class ProfileWin16Test : public ProfileFixture {};

TEST_F(ProfileWin16Test, UsualNamesGiveTheSixteenBitAnswer) {
  PutFile("C:\\WINDOWS\\MAKEWM.INI", "[MAKEWM]\r\nResult=-1\r\nSize.x=40000\r\n");
  // The -1 seed and a stored -1 both read back as 65535.
  EXPECT_EQ(GetPrivateProfileInt("MAKEWM", "Size.y", -1, "MAKEWM.INI"), 65535);
  EXPECT_EQ(GetPrivateProfileInt("MAKEWM", "Result", 0, "MAKEWM.INI"), 65535);
  EXPECT_EQ(GetPrivateProfileInt("MAKEWM", "Size.x", 0, "MAKEWM.INI"), 40000);
  EXPECT_EQ(static_cast<SHORT>(GetPrivateProfileInt("MAKEWM", "Size.x", 0, "MAKEWM.INI")), -25536);
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", -1), 65535);
}

}  // namespace
}  // namespace mfp::test
