// Programs of the build run as processes of their own by the tests.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace mfp::test {

// A running program of the build whose standard input and output are the
// test's (its standard error too when asked). Every wait for it is bounded;
// one still running at the end is killed. It gets the test's environment
// without $MFP_USBSCAN, and the entries given ("NAME=value").
class ProgramProcess {
 public:
  ProgramProcess(const std::string& name, std::vector<std::string> args, std::vector<std::string> env = {},
                 bool withErrors = false) {
    const std::string program = std::string(getenv("MFP_BUILD_DIR")) + "/bin/" + name;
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
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<std::string> variables = std::move(env);
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "MFP_USBSCAN=", 12) != 0) variables.push_back(*e);
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~ProgramProcess() {
    Kill();
    EndInput();
    if (out_ >= 0) close(out_);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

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

// The source-manager tool.
class HarnessProcess : public ProgramProcess {
 public:
  explicit HarnessProcess(std::vector<std::string> args, std::vector<std::string> env = {}, bool withErrors = false)
      : ProgramProcess("twainharness", std::move(args), std::move(env), withErrors) {}
};

}  // namespace mfp::test
