// Message boxes: the default button answers unless answers were set (in
// the process or through MFP_MESSAGEBOX_ANSWERS) or a UI script that names
// the box answers it as a dialog; every box is logged to
// <root>/run/messagebox.log.
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/dialog.h"
#include "win/process.h"
#include "win/snapshot.h"
#include "win/uiscript.h"
#include "win/thread.h"
#include "win/user.h"

namespace {

// Shows real message boxes and compares the returned button, the log line or the box's own child
// windows with what is expected. Answers can come from a list, from a dialog driver that is called
// while the box is open, or from the default button when neither decides. The list and the driver
// are held for the whole process, so TearDown resets both. That matters most for the driver, a
// plain pointer to an object owned by a test, which must not be used by a later box.
class MessageBoxTest : public mfp::test::RootFixture {
 protected:
  void TearDown() override {
    mfp::SetMessageBoxAnswers("");
    mfp::SetDialogDriver(nullptr);
    RootFixture::TearDown();
  }
  // Returns the whole log, or an empty string if no box has written it yet.
  std::string Log() {
    std::ifstream in(root_ + "/run/messagebox.log");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(MessageBoxTest, TheDefaultButtonAnswers) {
  mfp::SetMessageBoxAnswers("");
  // The DEFBUTTON number counts the buttons from the left: the third of Yes, No, Cancel is Cancel.
  // Icon and modality bits must not change the answer.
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
  // An answer may be a name with or without ID, in either case, or a number (2 is IDCANCEL),
  // separated by commas or blanks.
  mfp::SetMessageBoxAnswers("no, 2 IDYES");
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OKCANCEL), IDCANCEL);
  // The unsuitable IDYES is used up here, not kept: otherwise the next box, which has a Yes
  // button, would return it instead of its default No.
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OK), IDOK);  // YES is no button of it
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO | MB_DEFBUTTON2), IDNO);  // none left
}

TEST_F(MessageBoxTest, EachBoxIsLoggedOnOneLineInUtf8) {
  mfp::SetMessageBoxAnswers("");
  // 0xE9 is one byte in the ANSI code page and becomes C3 A9 in UTF-8. The quotes and the line
  // break are escaped, which keeps the entry on one line. A null caption is logged as "Error", and
  // the type 0x31 is MB_OKCANCEL (1) plus MB_ICONWARNING (0x30).
  MessageBoxA(nullptr, "Caf\xE9 \"ready\"\nline two", nullptr, MB_OKCANCEL | MB_ICONWARNING);
  EXPECT_EQ(Log(),
            "MessageBox caption=\"Error\" text=\"Caf\xC3\xA9 \\\"ready\\\"\\nline two\" type=0x00000031 "
            "answer=IDOK\n");
}

TEST_F(MessageBoxTest, AScriptThatNamesTheBoxAnswersItAsADialog) {
  mfp::SetMessageBoxAnswers("");
  const char* pictures = getenv("MFP_TEST_PICTURES");
  // Scripts name a control by its button id: 7 is IDNO and 6 is IDYES. Control 3 would be IDABORT,
  // which a Yes, No, Cancel box lacks, so that script fails on its second line and the box is
  // cancelled.
  struct Case {
    const char* what;
    const char* script;
    UINT type;
    int answer;
    const char* error;  // of the script afterwards
  } cases[] = {
      {"named by its caption, clicked", "dialog \"Delete\"\npicture \"box.png\"\nclick 7\n",
       MB_YESNO | MB_ICONQUESTION, IDNO, ""},
      {"Alt and a button's letter", "dialog \"Delete\"\nalt \"y\"\n", MB_YESNO | MB_DEFBUTTON2, IDYES, ""},
      {"Escape is its Cancel", "dialog \"Delete\"\nkey 6 escape\n", MB_YESNOCANCEL, IDCANCEL, ""},
      {"Escape in a box without Cancel does nothing, the default answers", "dialog \"Delete\"\nkey 6 escape\n",
       MB_YESNO | MB_DEFBUTTON2, IDNO, ""},
      {"not named: the default, the statement kept", "click 7\n", MB_YESNO, IDYES,
       "line 1: not played (its dialog never came)"},
      {"a statement it cannot play: cancelled", "dialog \"Delete\"\nclick 3\n", MB_YESNOCANCEL, IDCANCEL,
       "line 2: dialog \"Delete\" has no control 3"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto script = mfp::UiScript::Parse(c.script, &error);
    ASSERT_NE(script, nullptr) << error;
    script->SetPictureFolder(pictures ? pictures : root_);
    mfp::SetDialogDriver(script.get());
    EXPECT_EQ(MessageBoxA(nullptr, "Delete the address book \"Sales\"? Its 12 entries go with it, and so do the "
                                   "groups that hold nothing else.",
                          "Delete", c.type),
              c.answer)
        << c.what;
    // The driver is removed before script goes out of scope at the end of the round, since
    // SetDialogDriver was given only the bare pointer.
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(script->Error(), c.error) << c.what;
  }
  // The picture comes from the first case, the only script with a picture statement.
  const std::string png = (pictures ? std::string(pictures) : root_) + "/box.png";
  ASSERT_TRUE(std::ifstream(png).good()) << png;
  EXPECT_NE(Log().find("caption=\"Delete\" text=\"Delete the address book \\\"Sales\\\"?"), std::string::npos);
  EXPECT_NE(Log().find("answer=IDNO"), std::string::npos);
}

TEST_F(MessageBoxTest, TheBoxShowsItsIconTextAndButtons) {
  mfp::SetMessageBoxAnswers("");
  // Inspects the box from inside the dialog loop and never answers it. Button captions are
  // gathered in child order, and text keeps the last caption that is not empty and not a button's.
  // If drawing fails, width stays 0 and the icon is not looked at.
  struct Probe : mfp::DialogDriver {
    std::vector<std::string> buttons;
    std::string text;
    bool blueIcon = false;
    int width = 0;
    bool NextStep(HWND box) override {
      for (HWND h = GetWindow(box, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char t[256] = "", cls[16] = "";
        GetWindowTextA(h, t, sizeof t);
        GetClassNameA(h, cls, sizeof cls);
        if (std::string(cls) == "Button") buttons.push_back(t);
        else if (t[0]) text = t;
      }
      mfp::WindowPicture pic;
      if (mfp::DrawWindowPicture(box, &pic)) width = pic.width;
      if (width && GetDlgItem(box, 0x14)) {
        RECT window, icon;
        GetWindowRect(box, &window);
        GetWindowRect(GetDlgItem(box, 0x14), &icon);
        // The window's corner is subtracted to turn screen coordinates into picture coordinates.
        const int x = icon.left - window.left + 5, y = icon.top - window.top + 15;  // the disc, off its mark
        const uint8_t* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
        blueIcon = p[0] == 0 && p[1] == 0x40 && p[2] == 0xC0;
      }
      return false;  // then its default answers
    }
    bool NextStepAmong(const HWND*, size_t) override { return false; }
  } probe;
  mfp::SetDialogDriver(&probe);
  EXPECT_EQ(MessageBoxA(nullptr, "short", "Q", MB_ABORTRETRYIGNORE | MB_ICONQUESTION | MB_DEFBUTTON2), IDRETRY);
  EXPECT_EQ(probe.buttons, (std::vector<std::string>{"&Abort", "&Retry", "&Ignore"}));
  EXPECT_EQ(probe.text, "short");
  EXPECT_TRUE(probe.blueIcon);
  const int narrow = probe.width;
  // Assigning a new value empties the results but keeps the object's address, so the registered
  // driver pointer stays valid.
  probe = Probe{};
  const std::string longText(300, 'x');
  EXPECT_EQ(MessageBoxA(nullptr, (longText + " " + longText + " end").c_str(), "Q", MB_OK), IDOK);
  // Probe reads at most 255 characters, so the line break must fall within the first run of 300: a
  // word too long for a line is split as well.
  EXPECT_NE(probe.text.find('\n'), std::string::npos) << "a long text is wrapped";
  EXPECT_GT(probe.width, narrow);
  EXPECT_LT(probe.width, 1200) << "and the box stays narrow enough";
}

TEST_F(MessageBoxTest, AStartedProgramTakesItsAnswersFromTheEnvironment) {
  // The child inherits the environment as it is when CreateProcessA runs, so the variable is set
  // before and removed directly after, leaving this process without it.
  setenv("MFP_MESSAGEBOX_ANSWERS", "RETRY", 1);
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  // The command line has to be a writable array, as CreateProcessA may change it.
  char line[] = "user_peer msgbox 5";  // MB_RETRYCANCEL
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  unsetenv("MFP_MESSAGEBOX_ANSWERS");
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  // The peer passes the box's answer back as its exit code.
  EXPECT_EQ(code, static_cast<DWORD>(IDRETRY));
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // The peer's box appears in the log this test reads, so both processes work under the same root.
  EXPECT_NE(Log().find("caption=\"peer caption\" text=\"peer text\" type=0x00000005 answer=IDRETRY"),
            std::string::npos);
}

}  // namespace
