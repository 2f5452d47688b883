// Working files: a file its process holds survives a sweep; one nobody
// holds (its process ended) is removed when its name is one of the
// patterns swept.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/workfiles.h"

namespace mfp::test {
namespace {

// Works in a TEMP folder below the fixture's root, so the C:\TEMP given to the sweep is the
// folder_ that Make fills and Left lists.
class WorkingFilesTest : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    folder_ = root_ + "/c/TEMP";
    std::filesystem::create_directories(folder_);
  }
  void Make(const std::string& name) { WriteLinuxFile(folder_ + "/" + name, "document " + name); }
  std::vector<std::string> Left() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    // Directory order is not defined, so the names are sorted. The order is by byte: capitals come
    // before small letters.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string folder_;
};

TEST_F(WorkingFilesTest, OnlyFilesNobodyHoldsAreSwept) {
  for (const char* name : {"QLIMG0.MET", "QLIMG1.MET", "qlimg2.met", "QLIMG3.TXT", "trace.out"}) Make(name);
  HANDLE held = HoldWorkingFile("C:\\TEMP\\QLIMG1.MET");
  ASSERT_NE(held, nullptr);
  // Two go: QLIMG0.MET and qlimg2.met, as the pattern ignores case. QLIMG1.MET matches but is
  // held; the .TXT and .out files do not match.
  EXPECT_EQ(SweepWorkingFiles("C:\\TEMP", "QLIMG*.MET"), 2);
  EXPECT_EQ(Left(), (std::vector<std::string>{"QLIMG1.MET", "QLIMG3.TXT", "trace.out"}));

  // Let go of, it is a left-over too.
  EXPECT_TRUE(CloseHandle(held));
  // A folder given with a closing backslash means the same folder.
  EXPECT_EQ(SweepWorkingFiles("C:\\TEMP\\", "QLIMG*.MET"), 1);
  EXPECT_EQ(Left(), (std::vector<std::string>{"QLIMG3.TXT", "trace.out"}));
  // A folder that does not exist is simply nothing to sweep, not an error.
  EXPECT_EQ(SweepWorkingFiles("C:\\NOWHERE", "*"), 0);
}

TEST_F(WorkingFilesTest, AFileHeldByAnotherProcessStaysUntilItEnds) {
  Make("QLIMG5.MET");
  // ready tells the parent that the child holds the file, and go keeps the child alive until the
  // first sweep is done. Without them the sweep could run too early or too late.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c = HoldWorkingFile("C:\\TEMP\\QLIMG5.MET") ? 'y' : 'n';
    // _exit skips the exit handlers and buffered output copied from the parent, which would
    // otherwise run twice.
    if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) < 0) _exit(1);
    _exit(0);  // ends holding it, as a killed process would
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  // The hold belongs to another process, so the sweep has to see it across processes and not in a
  // table of its own.
  EXPECT_EQ(SweepWorkingFiles("C:\\TEMP", "QLIMG*.MET"), 0);
  EXPECT_EQ(Left(), std::vector<std::string>{"QLIMG5.MET"});
  EXPECT_EQ(write(go[1], "x", 1), 1);
  int status = 0;
  // The hold ends with the process, so the second sweep has to wait until the child is gone.
  waitpid(child, &status, 0);
  EXPECT_EQ(SweepWorkingFiles("C:\\TEMP", "QLIMG*.MET"), 1);
  EXPECT_TRUE(Left().empty());
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

TEST_F(WorkingFilesTest, OnlyRegularFilesAreTakenAndLinksAreNotFollowed) {
  // Lies outside the swept folder and is reached through a link whose own name matches the
  // pattern.
  const std::string outside = root_ + "/outside.MET";
  WriteLinuxFile(outside, "kept");
  ASSERT_EQ(symlink(outside.c_str(), (folder_ + "/QLIMG7.MET").c_str()), 0);
  std::filesystem::create_directories(folder_ + "/QLIMG8.MET");
  // Opening a named pipe to read normally waits for a writer, so a sweep that opened it that way
  // would hang here.
  ASSERT_EQ(mkfifo((folder_ + "/QLIMG9.MET").c_str(), 0600), 0);
  EXPECT_EQ(SweepWorkingFiles("C:\\TEMP", "QLIMG*.MET"), 0);
  EXPECT_EQ(Left(), (std::vector<std::string>{"QLIMG7.MET", "QLIMG8.MET", "QLIMG9.MET"}));
  // The link was left alone and so was its target.
  EXPECT_EQ(ReadLinuxFile(outside), "kept");
}

TEST_F(WorkingFilesTest, AFolderLinkLeadingOutOfTheRootIsNeitherSweptNorHeld) {
  // This folder is outside root_ altogether. The link below makes it look like a folder of drive
  // C:, so a check of the path's text alone would not notice.
  char outside[] = "/tmp/mfp-workfiles-XXXXXX";
  ASSERT_NE(mkdtemp(outside), nullptr);
  const std::string kept = std::string(outside) + "/QLIMG1.MET";
  WriteLinuxFile(kept, "kept");
  ASSERT_EQ(symlink(outside, (root_ + "/c/LINKED").c_str()), 0);
  EXPECT_EQ(SweepWorkingFiles("C:\\LINKED", "QLIMG*.MET"), 0);
  // Holding is refused as well as sweeping, so neither call reaches out of the root.
  EXPECT_EQ(HoldWorkingFile("C:\\LINKED\\QLIMG1.MET"), nullptr);
  EXPECT_EQ(ReadLinuxFile(kept), "kept");
  // It is not part of the fixture's root, so the test removes it itself.
  std::filesystem::remove_all(outside);
}

TEST_F(WorkingFilesTest, AFileSweptBeforeItWasHeldIsNotHeld) {
  // Clears any older code, so the error checked below must come from this call. The missing file
  // is reported and not created.
  SetLastError(0);
  EXPECT_EQ(HoldWorkingFile("C:\\TEMP\\QLIMG4.MET"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // A descriptor of a file that is no longer at its name is not held either.
  Make("QLIMG6.MET");
  const std::string path = folder_ + "/QLIMG6.MET";
  // The descriptor stays usable after unlink although no name leads to the file. A sweep can come
  // between opening a file and holding it in just this way, so HoldWorkingFd has to check that the
  // name is still there.
  int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_FALSE(HoldWorkingFd(fd));
  close(fd);
}

}  // namespace
}  // namespace mfp::test
