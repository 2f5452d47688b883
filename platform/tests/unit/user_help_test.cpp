// WinHelp calls are recorded, one line each, in the run folder's log.
#include <fstream>
#include <sstream>
#include <string>

#include "user_test_support.h"
#include "win/winhelp.h"

namespace {

// Makes four WinHelpA calls and compares the whole log under root_ with the expected text, so the
// order, the number of lines and the escaping of quotes and backslashes are checked together.
class HelpTest : public mfp::test::UserFixture {};

TEST_F(HelpTest, EveryCallIsALineOfTheLog) {
  // Pairs of control and topic; the closing 0, 0 ends the array and does not appear in the logged
  // data.
  const DWORD pairs[] = {1004, 100, 1005, 200, 0, 0};
  EXPECT_TRUE(WinHelpA(nullptr, "C:\\WINDOWS\\FAX.HLP", HELP_CONTEXT, 300));
  EXPECT_TRUE(WinHelpA(nullptr, "FAX.HLP", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(pairs)));
  EXPECT_TRUE(WinHelpA(nullptr, "FAX.HLP", HELP_KEY, reinterpret_cast<ULONG_PTR>("cover \"page\"")));
  EXPECT_TRUE(WinHelpA(nullptr, "FAX.HLP", HELP_QUIT, 0));
  std::ifstream in(root_ + "/run/winhelp.log");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "WinHelp file=\"C:\\\\WINDOWS\\\\FAX.HLP\" command=0x0001 data=300\n"
            "WinHelp file=\"FAX.HLP\" command=0x000c data=1004:100,1005:200\n"
            "WinHelp file=\"FAX.HLP\" command=0x0101 data=\"cover \\\"page\\\"\"\n"
            "WinHelp file=\"FAX.HLP\" command=0x0002 data=0\n");
}

}  // namespace
