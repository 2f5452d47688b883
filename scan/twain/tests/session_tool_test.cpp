// The twainharness program, run as a process of its own.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace {

class HarnessTool : public mfp::test::RootFixture {
 protected:
  // Runs the program with `args`; answers its exit status, output in `out`.
  int Run(std::vector<std::string> args, std::string& out) {
    const std::string program = std::string(getenv("MFP_BUILD_DIR")) + "/bin/twainharness";
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    unsetenv("MFP_USBSCAN");
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out.clear();
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

}  // namespace
