// Runs a program of the build (<build>/bin/<name>) for a test, with its
// output and errors caught in files of the test's root folder.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "file_test_support.h"

extern char** environ;

namespace mfp::test {

struct ProgramResult {
  int code = -1;  // the exit code; -1 when it did not start or end normally
  std::string out;
  std::string err;
  long peakKilobytes = 0;  // the most memory it held at once (resident set)
};

// Runs the program at `path` with its arguments, its output and errors
// caught in files of the root.
inline ProgramResult RunProgram(const std::string& root, std::string program, const std::vector<std::string>& args) {
  std::vector<char*> argv{program.data()};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::string outPath = root + "/tool.out", errPath = root + "/tool.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProgramResult r;
  pid_t pid = -1;
  int status = 0;
  struct rusage usage {};
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
      wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
    r.code = WEXITSTATUS(status);
  r.peakKilobytes = usage.ru_maxrss;
  posix_spawn_file_actions_destroy(&actions);
  r.out = ReadLinuxFile(outPath);
  r.err = ReadLinuxFile(errPath);
  return r;
}

// Runs a program of the build's bin folder.
inline ProgramResult RunBuiltProgram(const std::string& root, const char* name, const std::vector<std::string>& args) {
  const char* build = getenv("MFP_BUILD_DIR");
  return RunProgram(root, std::string(build ? build : ".") + "/bin/" + name, args);
}

// Runs a program found on PATH (a peer such as jbigkit's jbgtopbm) with
// its arguments; its exit code, -1 when it did not start or end normally.
inline int RunPathProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int status = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace mfp::test
