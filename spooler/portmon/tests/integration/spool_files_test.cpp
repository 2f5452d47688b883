// The monitor's files under the root without a network: the LPR job
// counter that every process shares, and the sweep of spool files that
// ended processes left behind.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

#include "file_test_support.h"
#include "lpr_job_number.h"
#include "spool_file.h"
#include "test_support.h"
#include "trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"

namespace tcpmon {
const char kModuleName[] = "portmon_tests";
const bool kWritesIpAddress = true;
}  // namespace tcpmon

namespace tcpmon {
namespace {

namespace fs = std::filesystem;

class SpoolFilesTest : public mfp::test::RootFixture {
 protected:
  std::string Folder() {
    std::string folder;
    EXPECT_TRUE(LprSpoolFolder(folder));
    return folder;
  }
  std::string LinuxPath(const std::string& windowsPath) {
    std::string path;
    mfp::MapPath(windowsPath.c_str(), path);
    return path;
  }
  unsigned Next() {
    unsigned n = 12345;
    EXPECT_TRUE(NextLprJobNumber(n));
    return n;
  }
};

TEST_F(SpoolFilesTest, JobNumbersGoOnAcrossProcessesAndWrapAfter999) {
  EXPECT_EQ(Next(), 1u);
  EXPECT_EQ(Next(), 2u);
  // Another process takes the next one, and this one goes on after it.
  pid_t child = fork();
  if (child == 0) {
    unsigned n = 0;
    _exit(NextLprJobNumber(n) && n == 3 ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Next(), 4u);

  const std::string counter = LinuxPath(Folder() + "\\LPRJOB.NUM");
  EXPECT_EQ(mfp::test::ReadLinuxFile(counter), "4");
  struct Case {
    const char* stored;
    unsigned next;
  };
  // Three digits: 999 is followed by 000. A damaged counter starts again.
  for (Case c : {Case{"998", 999}, Case{"999", 0}, Case{"0", 1}, Case{"12x", 1}, Case{"1234", 1}, Case{"", 1}}) {
    mfp::test::WriteLinuxFile(counter, c.stored);
    EXPECT_EQ(Next(), c.next) << c.stored;
  }
}

TEST_F(SpoolFilesTest, ThreadsNeverShareAJobNumber) {
  std::vector<unsigned> numbers(4 * 50);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) NextLprJobNumber(numbers[t * 50 + i]);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(std::set<unsigned>(numbers.begin(), numbers.end()).size(), numbers.size());
}

TEST_F(SpoolFilesTest, TheSweepTakesOnlyFilesNoJobHolds) {
  const std::string folder = Folder();
  // A file whose job still runs: its handle holds the lock.
  SpoolFile running;
  ASSERT_TRUE(running.Create());
  ASSERT_TRUE(running.Append("still printing", 14));
  auto put = [&](const char* name, const std::string& bytes, int ageSeconds) {
    std::string path = LinuxPath(folder + "\\" + name);
    mfp::test::WriteLinuxFile(path, bytes);
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(ageSeconds));
    return path;
  };
  const std::string left = put("LPR1A2B.TMP", "a document", 0);
  const std::string emptyNew = put("LPR1A2C.TMP", "", 5);
  const std::string emptyOld = put("LPR1A2D.TMP", "", 120);
  const std::string other = put("LPRJOB.NUM", "7", 0);
  const std::string otherTemp = put("ABC1.TMP", "someone else's", 120);

  EXPECT_EQ(SweepLeftSpoolFiles(folder), 2);
  EXPECT_FALSE(fs::exists(left)) << "left by a process that ended";
  EXPECT_FALSE(fs::exists(emptyOld));
  EXPECT_TRUE(fs::exists(emptyNew)) << "perhaps just made and not yet locked";
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(otherTemp));
  size_t spoolFiles = 0;
  for (const auto& e : fs::directory_iterator(LinuxPath(folder)))
    spoolFiles += e.path().filename().string().rfind("LPR", 0) == 0 && e.path().extension() == ".TMP";
  EXPECT_EQ(spoolFiles, 2u) << "the running job's file and the new empty one";

  // A new job sweeps first; the lock goes with the job, and its file too.
  SpoolFile next;
  ASSERT_TRUE(next.Create());
  running.Discard();
  next.Discard();
  EXPECT_EQ(SweepLeftSpoolFiles(folder), 0);
}

TEST_F(SpoolFilesTest, AJobOfAnotherProcessKeepsItsFile) {
  const std::string folder = Folder();
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  if (child == 0) {
    SpoolFile job;
    char ok = job.Create() && job.Append("another process's job", 21) ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    if (read(done[0], &ok, 1) != 1) _exit(1);  // until the parent has swept
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  EXPECT_EQ(SweepLeftSpoolFiles(folder), 0);
  // Killed before it could remove its file: the next sweep takes it.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(SweepLeftSpoolFiles(folder), 1);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
}  // namespace tcpmon
