// Jobs between processes: a job outlives the process that was writing it,
// and processes spooling at once keep their jobs apart.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "spool_test_support.h"

extern char** environ;

namespace mfp::test {
namespace {

class SpoolProcessesTest : public SpoolFixture {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    MakeFolder("C:\\OUT");
  }

  // Starts spool_writer; with `out` its standard output comes to a pipe.
  static pid_t StartWriter(const std::vector<std::string>& args, int* out = nullptr) {
    std::string program = std::string(getenv("MFP_BUILD_DIR")) + "/bin/spool_writer";
    std::vector<char*> argv = {program.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipefd[2] = {-1, -1};
    if (out) {
      EXPECT_EQ(pipe(pipefd), 0);
      posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
      posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    }
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (out) {
      close(pipefd[1]);
      *out = pipefd[0];
    }
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Waits up to 10 s for a file to appear.
  static bool WaitForFile(const char* windowsPath) {
    for (int i = 0; i < 1000; ++i) {
      if (Exists(windowsPath)) return true;
      usleep(10000);
    }
    return false;
  }

  // What the tests' print processor makes of a record-stream job of
  // spool_writer: each page marked, then what the spooler told it.
  static std::string Processed(const std::string& printer, const std::string& port, const std::string& document,
                               size_t bytes, unsigned seed) {
    const std::string data = Pattern(bytes, seed);
    std::string out;
    size_t pages = 0;
    for (size_t at = 0; at < bytes; at += SP_MAXCHUNK)
      out += "[page " + std::to_string(++pages) + ":" + data.substr(at, SP_MAXCHUNK) + "]";
    return out + "{" + printer + "|" + port + "|" + document + "|QUMF|" + std::to_string(pages) + "|" +
           std::to_string(bytes + 8) + "}";
  }

  // Reads the writer's "ready <id>" line (blocks until it is there).
  static DWORD ReadyJob(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    close(fd);
    unsigned id = 0;
    return sscanf(line.c_str(), "ready %u", &id) == 1 ? id : 0;
  }
};

TEST_F(SpoolProcessesTest, JobOfAKilledWriterIsKeptAndCanBeResent) {
  int out = -1;
  pid_t pid = StartWriter({"C:\\OUT\\half.prn", "50000", "3", "hang"}, &out);
  DWORD id = ReadyJob(out);
  ASSERT_NE(id, 0u);

  // While the writer lives, the job is its own.
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(id, info));
  EXPECT_EQ(info.state, SpoolJobState::Spooling);
  EXPECT_FALSE(info.ownerGone);
  EXPECT_EQ(ResendSpoolJob(id), static_cast<DWORD>(ERROR_BUSY));

  kill(pid, SIGKILL);
  EXPECT_EQ(Wait(pid), 128 + SIGKILL);

  ASSERT_TRUE(GetSpoolJob(id, info));
  EXPECT_EQ(info.state, SpoolJobState::Spooling);
  EXPECT_TRUE(info.ownerGone);
  EXPECT_EQ(info.size, 50000u);
  EXPECT_EQ(info.pages.size(), 2u);
  EXPECT_EQ(SpoolJobStatusText(info), "incomplete: the program writing it ended");
  EXPECT_EQ(SpoolJobStatusBits(info), static_cast<DWORD>(JOB_STATUS_ERROR));
  EXPECT_FALSE(Exists("C:\\OUT\\half.prn"));

  EXPECT_EQ(ResendSpoolJob(id), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Read("C:\\OUT\\half.prn"), Pattern(50000, 3));
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(SpoolProcessesTest, DeletingAnotherProcesssJobWaitsForItsOwner) {
  int out = -1;
  pid_t pid = StartWriter({"C:\\OUT\\never.prn", "1000", "4", "hang"}, &out);
  DWORD id = ReadyJob(out);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(DeleteSpoolJob(id), static_cast<DWORD>(ERROR_SUCCESS));
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(id, info));
  EXPECT_TRUE(info.deleteRequested);
  kill(pid, SIGKILL);
  Wait(pid);
  // The owner is gone now: the marked job goes at the next delete, and a
  // resend deletes it instead of printing.
  EXPECT_EQ(ResendSpoolJob(id), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_FALSE(Exists("C:\\OUT\\never.prn"));
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(SpoolProcessesTest, ADeliveryKilledHalfWayIsCutOffTheDevicePort) {
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>("spooltestpp.DLL"), const_cast<LPSTR>("TESTPP")));
  ASSERT_TRUE(AddTestPrinter("Office", "LPT1:", "TESTPP"));
  const char* portFile = "C:\\WINDOWS\\SPOOL\\PORTS\\LPT1.PRN";
  EXPECT_EQ(Spool16("LPT1:", "before"), 1);

  // The processor writes the first page to the port and stops there.
  pid_t pid = StartWriter({"Office", "100000", "5", "stream", "title", "hang"});
  ASSERT_TRUE(WaitForFile("C:\\OUT\\hanging"));
  kill(pid, SIGKILL);
  EXPECT_EQ(Wait(pid), 128 + SIGKILL);
  const std::string whole = Processed("Office", "LPT1:", "hang", 100000, 5);
  ASSERT_GT(Read(portFile).size(), std::string("before").size()) << "part of the job reached the port";
  std::vector<SpoolJobInfo> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(SpoolJobStatusText(jobs[0]), "printing interrupted");

  // The next job to the port finds the part and cuts it off first.
  EXPECT_EQ(Spool16("LPT1:", "after"), 1);
  EXPECT_EQ(Read(portFile).size(), std::string("beforeafter").size());
  EXPECT_TRUE(Read(portFile) == "beforeafter");

  // The interrupted job resent reaches the port once, whole.
  EXPECT_EQ(ResendSpoolJob(jobs[0].id), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Read(portFile).size(), std::string("beforeafter").size() + whole.size());
  EXPECT_TRUE(Read(portFile) == "beforeafter" + whole);
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(SpoolProcessesTest, TheTemporaryFileOfAKilledDeliveryIsSweptByTheNextOne) {
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>("spooltestpp.DLL"), const_cast<LPSTR>("TESTPP")));
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn", "TESTPP"));
  auto temporaries = [] {
    size_t n = 0;
    for (const std::string& name : FolderFiles("C:\\OUT")) n += name.rfind(".~spool-", 0) == 0;
    return n;
  };
  pid_t pid = StartWriter({"Office", "70000", "6", "stream", "title", "hang"});
  ASSERT_TRUE(WaitForFile("C:\\OUT\\hanging"));
  kill(pid, SIGKILL);
  EXPECT_EQ(Wait(pid), 128 + SIGKILL);
  EXPECT_EQ(temporaries(), 1u) << "the killed delivery's part of the document";
  EXPECT_FALSE(Exists("C:\\OUT\\office.prn"));

  // A delivery into the same folder takes it away; its own is renamed.
  EXPECT_EQ(Spool16("C:\\OUT\\other.prn", "other"), 1);
  EXPECT_EQ(temporaries(), 0u);
  EXPECT_EQ(Read("C:\\OUT\\other.prn"), "other");
  std::vector<SpoolJobInfo> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(ResendSpoolJob(jobs[0].id), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(Read("C:\\OUT\\office.prn") == Processed("Office", "C:\\OUT\\office.prn", "hang", 70000, 6));
  EXPECT_EQ(temporaries(), 0u);
}

// A writer that died after closing its job, before delivering it, left the
// job queued with nobody to deliver it.
TEST_F(SpoolProcessesTest, AQueuedJobWhoseOwnerEndedIsDeliveredFirstByTheNextJob) {
  std::vector<DWORD> left;
  for (unsigned seed : {21u, 22u}) {
    int out = -1;
    pid_t pid = StartWriter({"LPT2:", "40000", std::to_string(seed), "hang"}, &out);
    DWORD id = ReadyJob(out);
    ASSERT_NE(id, 0u);
    kill(pid, SIGKILL);
    Wait(pid);
    // Its status record as the closing left it: complete and queued.
    char name[16];
    snprintf(name, sizeof name, "/%05u.SHD", id);
    FILE* f = fopen((Linux(kSpoolFolder) + name).c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const DWORD queued = static_cast<DWORD>(SpoolJobState::Queued);
    fseek(f, 12, SEEK_SET);  // the state word of the status record
    fwrite(&queued, sizeof queued, 1, f);
    fclose(f);
    left.push_back(id);
  }
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(left[0], info));
  EXPECT_TRUE(info.ownerGone);
  EXPECT_EQ(SpoolJobStatusText(info), "queued: the program that closed it ended before delivering it");

  // A job to another port leaves them; the next job to theirs delivers
  // them first, in their order.
  EXPECT_EQ(Spool16("LPT3:", "elsewhere"), 1);
  EXPECT_EQ(Jobs().size(), 2u);
  EXPECT_EQ(Spool16("LPT2:", "later"), 1);
  const std::string port = Read("C:\\WINDOWS\\SPOOL\\PORTS\\LPT2.PRN");
  EXPECT_EQ(port.size(), 80005u);
  EXPECT_TRUE(port == Pattern(40000, 21) + Pattern(40000, 22) + "later");
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(SpoolProcessesTest, WritersAtOnceKeepTheirJobsApart) {
  constexpr int kWriters = 4;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    // Each to its own file, and each also to the one shared device port.
    pids.push_back(StartWriter({"C:\\OUT\\w" + std::to_string(w) + ".prn", "120000", std::to_string(w)}));
    pids.push_back(StartWriter({"LPT2:", "70000", std::to_string(10 + w)}));
  }
  for (pid_t pid : pids) EXPECT_EQ(Wait(pid), 0);
  for (int w = 0; w < kWriters; ++w)
    EXPECT_EQ(Read(("C:\\OUT\\w" + std::to_string(w) + ".prn").c_str()), Pattern(120000, w)) << w;

  // The device port got every job whole, one after the other.
  std::string port = Read("C:\\WINDOWS\\SPOOL\\PORTS\\LPT2.PRN");
  ASSERT_EQ(port.size(), size_t{70000} * kWriters);
  std::vector<bool> seen(kWriters, false);
  for (int piece = 0; piece < kWriters; ++piece) {
    std::string part = port.substr(size_t{70000} * piece, 70000);
    int found = -1;
    for (int w = 0; w < kWriters; ++w)
      if (part == Pattern(70000, 10 + w)) found = w;
    ASSERT_GE(found, 0) << "piece " << piece << " is not one job whole";
    EXPECT_FALSE(seen[found]);
    seen[found] = true;
  }
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(SpoolFolderFiles().empty());
}

}  // namespace
}  // namespace mfp::test
