// The Open and Save As dialogs: the name given, checked and stored; files of
// the folder listed by filter; the overwrite question; a buffer too small.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "user_test_support.h"
#include "win/commdlg.h"
#include "win/uiscript.h"

namespace {

// file_ is both the name handed in and the path handed back, and ofn_ points at it. Neither is
// reset between two runs of one test, so a test sets what it needs before each Run.
class FileDialogTest : public mfp::test::UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    // The folder C:\FAX is c/FAX under the fixture's root; mkdir makes one level at a time, so the
    // parent comes first.
    mkdir((root_ + "/c").c_str(), 0700);
    mkdir((root_ + "/c/FAX").c_str(), 0700);
    for (const char* name : {"note.txt", "old.txt", "cover.doc"}) std::ofstream(root_ + "/c/FAX/" + name) << "x";
    std::memset(file_, 0, sizeof file_);
    ofn_ = OPENFILENAMEA{};
    ofn_.lStructSize = sizeof ofn_;
    // The filter list ends at an empty string: the last written \0 closes "*.doc" and the
    // literal's own terminator closes the list.
    ofn_.lpstrFilter = "Text files\0*.txt\0Documents\0*.doc\0";
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrInitialDir = "C:\\FAX";
  }
  void TearDown() override {
    // Driver and answers are set through free functions and would outlast the fixture, so both are
    // cleared for the next test.
    mfp::SetDialogDriver(nullptr);
    mfp::SetMessageBoxAnswers("");
    UserFixture::TearDown();
  }
  // A null script leaves no driver installed, so the dialog answers itself.
  BOOL Run(bool save, const char* script) {
    std::unique_ptr<mfp::UiScript> s;
    if (script) {
      std::string error;
      s = mfp::UiScript::Parse(script, &error);
      EXPECT_NE(s, nullptr) << error;
      mfp::SetDialogDriver(s.get());
    }
    BOOL r = save ? GetSaveFileNameA(&ofn_) : GetOpenFileNameA(&ofn_);
    // Cleared before s is destroyed on return, as the driver is a raw pointer to it.
    mfp::SetDialogDriver(nullptr);
    if (s) {
      EXPECT_EQ(s->Error(), "");
    }
    return r;
  }
  char file_[64];
  OPENFILENAMEA ofn_;
};

TEST_F(FileDialogTest, WithoutAScriptTheGivenNameIsTaken) {
  std::strcpy(file_, "note.txt");
  ofn_.Flags = OFN_FILEMUSTEXIST;
  EXPECT_TRUE(Run(false, nullptr));
  EXPECT_STREQ(file_, "C:\\FAX\\note.txt");
  // "C:\FAX\" takes 7 characters, so the name starts at index 7; "note." takes 5 more, which puts
  // the extension at 12.
  EXPECT_EQ(ofn_.nFileOffset, 7);
  EXPECT_EQ(ofn_.nFileExtension, 12);
  // A file that must exist and does not: the dialog stays, is cancelled.
  std::strcpy(file_, "gone.txt");
  EXPECT_FALSE(Run(false, nullptr));
  // Zero tells a cancelled dialog from a failed one, as both return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, AScriptChoosesFromTheListedFiles) {
  ofn_.Flags = OFN_FILEMUSTEXIST;
  EXPECT_TRUE(Run(false,
                  "dialog \"Open\"\n"
                  "expect-text 1088 \"C:\\\\FAX\"\n"
                  "select 1120 \"old.txt\"\n"
                  "expect-text 1152 \"old.txt\"\n"
                  "select 1136 \"Documents\"   # the list follows the filter\n"
                  "select 1120 0\n"
                  "expect-text 1152 \"cover.doc\"\n"
                  "click OK\n"));
  EXPECT_STREQ(file_, "C:\\FAX\\cover.doc");
  // The index counts filter pairs from 1, and "Documents" is the second pair.
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, SavingAsksBeforeReplacingAndAddsTheExtension) {
  struct Case {
    const char* name;
    const char* answer;
    BOOL result;
    const char* stored;
  } cases[] = {
      {"note.txt", "NO", FALSE, ""},
      {"note.txt", "YES", TRUE, "C:\\FAX\\note.txt"},
      {"letter", "", TRUE, "C:\\FAX\\letter.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.answer);
    // The run before may have left a full path here.
    std::memset(file_, 0, sizeof file_);
    std::strcpy(file_, c.name);
    ofn_.Flags = OFN_OVERWRITEPROMPT;
    ofn_.lpstrDefExt = "txt";
    mfp::SetMessageBoxAnswers(c.answer);
    EXPECT_EQ(Run(true, nullptr), c.result);
    if (c.result) {
      EXPECT_STREQ(file_, c.stored);
    }
  }
}

TEST_F(FileDialogTest, ABufferTooSmallGetsTheSizeItNeeds) {
  std::strcpy(file_, "note.txt");
  ofn_.nMaxFile = 8;
  EXPECT_FALSE(Run(false, nullptr));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD need;
  std::memcpy(&need, file_, sizeof need);
  // "C:\FAX\note.txt" is 15 characters and its terminator makes 16. The size comes back as a WORD
  // in the first two bytes of the buffer.
  EXPECT_EQ(need, 16);
  // nMaxFile is still 8, yet the structure size is the error expected, so that check has to come
  // first.
  ofn_.lStructSize = 8;
  EXPECT_FALSE(Run(false, nullptr));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

}  // namespace
