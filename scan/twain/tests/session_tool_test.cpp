// The twainharness program, run as a process of its own, and several of
// them sharing one root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_support.h"
#include "twain_types.h"

extern char** environ;

namespace {

// A running twainharness whose standard input and output are the test's.
// Every wait for it is bounded; one still running at the end is killed.
class HarnessProcess {
 public:
  explicit HarnessProcess(std::vector<std::string> args) {
    const std::string program = std::string(getenv("MFP_BUILD_DIR")) + "/bin/twainharness";
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Close-on-exec, so that no other process started meanwhile keeps an end
    // open. The input is a socket, so that a line to a process that has
    // ended fails instead of raising SIGPIPE.
    int in[2], out[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    unsetenv("MFP_USBSCAN");
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~HarnessProcess() {
    Kill();
    EndInput();
    if (out_ >= 0) close(out_);
  }
  HarnessProcess(const HarnessProcess&) = delete;
  HarnessProcess& operator=(const HarnessProcess&) = delete;

  // The first whole line from the read position on that starts with
  // `prefix`; empty when the output ends or the time is up first.
  std::string Line(const std::string& prefix) {
    for (;;) {
      for (size_t end; (end = output_.find('\n', scanned_)) != std::string::npos;) {
        std::string line = output_.substr(scanned_, end - scanned_);
        scanned_ = end + 1;
        if (line.starts_with(prefix)) return line;
      }
      if (!ReadSome()) return std::string();
    }
  }

  // A line on the input: the next "wait" step goes on.
  void Continue() { EXPECT_EQ(send(in_, "\n", 1, MSG_NOSIGNAL), 1); }

  void EndInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  // Lets the process run to its end; its exit status, -1 when it did not
  // end normally in time.
  int Finish() {
    EndInput();
    while (ReadSome()) {
    }
    if (ended_) return Reap();
    Kill();
    return -1;
  }

  int Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    return Reap();
  }

  const std::string& Output() const { return output_; }

 private:
  // Reads what is there within the time left; false at the end of the
  // output or when the time is up.
  bool ReadSome() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    pollfd p = {out_, POLLIN, 0};
    if (ended_ || left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1) return false;
    char buffer[512];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    output_.append(buffer, n);
    return true;
  }

  int Reap() {
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline_ = Clock::now() + std::chrono::seconds(60);
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string output_;
  size_t scanned_ = 0;
};

class HarnessTool : public mfp::test::RootFixture {
 protected:
  // Runs the program with `args`; answers its exit status, output in `out`.
  int Run(std::vector<std::string> args, std::string& out) {
    HarnessProcess tool(std::move(args));
    const int code = tool.Finish();
    out = tool.Output();
    return code;
  }
};

TEST_F(HarnessTool, RunsAWholeSessionOnTheSimulator) {
  std::string out;
  ASSERT_EQ(Run({"--device", "0=simulator"}, out), 0) << out;
  EXPECT_NE(out.find("identity: \"VERANTO 7140\" version 1.6 protocol 1.9 groups 0x3"), std::string::npos) << out;
  EXPECT_NE(out.find("enable: TWRC_SUCCESS (condition 0, state 6)"), std::string::npos) << out;
  EXPECT_NE(out.find("callback: MSG_XFERREADY in state 4"), std::string::npos) << out;
  EXPECT_EQ(out.find("violation"), std::string::npos) << out;
}

TEST_F(HarnessTool, ReportsARefusedOpenWithItsBox) {
  std::string out;
  EXPECT_EQ(Run({"--device", "0=simulator:status-probe=1", "open"}, out), 1);
  EXPECT_NE(out.find("open: TWRC_FAILURE (condition 5, state 3)"), std::string::npos) << out;
  EXPECT_NE(out.find("box \"VERANTO 7140\": Document JAM on machine"), std::string::npos) << out;
  EXPECT_EQ(Run({"open"}, out), 1);  // no device configured
  EXPECT_EQ(Run({"--device", "0=printer"}, out), 2);
}

// One session per user, between processes of one root: a second one is
// refused while the first holds the source open, and admitted once the
// first closed it or was killed holding it (the lock goes with the process).
TEST_F(HarnessTool, OneSessionPerUserAcrossProcesses) {
  const std::string refused =
      "open: TWRC_FAILURE (condition " + std::to_string(TWCC_MAXCONNECTIONS) + ", state 3)\n";
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the holder is killed" : "the holder closes");
    HarnessProcess holder({"--device", "0=simulator", "open", "wait", "close", "wait"});
    ASSERT_EQ(holder.Line("open: "), "open: TWRC_SUCCESS (condition 0, state 4)") << holder.Output();

    std::string out;
    EXPECT_EQ(Run({"--device", "0=simulator", "open"}, out), 1);
    EXPECT_EQ(out, refused);  // and no message box

    if (killed) {
      EXPECT_EQ(holder.Kill(), 128 + SIGKILL);
    } else {
      // Closed, and the holder still runs.
      holder.Continue();
      ASSERT_EQ(holder.Line("close: "), "close: TWRC_SUCCESS (state 3)") << holder.Output();
    }
    EXPECT_EQ(Run({"--device", "0=simulator", "open", "close"}, out), 0) << out;
    if (!killed) {
      EXPECT_EQ(holder.Finish(), 0) << holder.Output();
    }
  }
}

}  // namespace
