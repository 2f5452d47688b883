// Headless message boxes: the default button answers unless answers were
// set (in the process or through MFP_MESSAGEBOX_ANSWERS); every box is
// logged to <root>/run/messagebox.log.
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"
#include "win/process.h"
#include "win/thread.h"
#include "win/user.h"

namespace {

class MessageBoxTest : public mfp::test::RootFixture {
 protected:
  void TearDown() override {
    mfp::SetMessageBoxAnswers("");
    RootFixture::TearDown();
  }
  std::string Log() {
    std::ifstream in(root_ + "/run/messagebox.log");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(MessageBoxTest, TheDefaultButtonAnswers) {
  mfp::SetMessageBoxAnswers("");
  struct Case {
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK},
               {MB_OKCANCEL, IDOK},
               {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
               {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONQUESTION, IDCANCEL},
               {MB_YESNO | MB_DEFBUTTON2, IDNO},
               {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
               {MB_ABORTRETRYIGNORE, IDABORT},
               {MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_SYSTEMMODAL, IDCANCEL}};
  for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer) << c.type;
}

TEST_F(MessageBoxTest, SetAnswersAreTakenInOrderWhenTheBoxHasThem) {
  mfp::SetMessageBoxAnswers("no, 2 IDYES");
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OK), IDOK);  // YES is no button of it
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO | MB_DEFBUTTON2), IDNO);  // none left
}

TEST_F(MessageBoxTest, EachBoxIsLoggedOnOneLineInUtf8) {
  mfp::SetMessageBoxAnswers("");
  MessageBoxA(nullptr, "Caf\xE9 \"ready\"\nline two", nullptr, MB_OKCANCEL | MB_ICONWARNING);
  EXPECT_EQ(Log(),
            "MessageBox caption=\"Error\" text=\"Caf\xC3\xA9 \\\"ready\\\"\\nline two\" type=0x00000031 "
            "answer=IDOK\n");
}

TEST_F(MessageBoxTest, AStartedProgramTakesItsAnswersFromTheEnvironment) {
  setenv("MFP_MESSAGEBOX_ANSWERS", "RETRY", 1);
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  char line[] = "user_peer msgbox 5";  // MB_RETRYCANCEL
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  unsetenv("MFP_MESSAGEBOX_ANSWERS");
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, static_cast<DWORD>(IDRETRY));
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  EXPECT_NE(Log().find("caption=\"peer caption\" text=\"peer text\" type=0x00000005 answer=IDRETRY"),
            std::string::npos);
}

}  // namespace
