// Helpers of the settings core's tests: a private root with the trace
// folder, the compiled sample models, and running a checking program.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace coretest {

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  const std::string s = ReadFileText(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

inline void WriteFileBytes(const std::string& path, const void* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(n));
}

// A compiled sample model ("VERANTOC5200") from the build.
inline std::vector<uint8_t> SampleModel(const std::string& name) {
  return ReadFileBytes(std::string(MFP_BUILD_DIR_PATH) + "/resources/models/" + name + ".XPI");
}

inline std::string SourceDir() { return MFP_SOURCE_DIR_PATH; }

// Runs a program (argument vector, no shell) with its output into a file.
// Answers its exit status, or -1 when it could not be run.
inline int RunToFile(const std::vector<std::string>& argv, const std::string& outPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A private root whose C:\TEMP exists, so that traces are written.
class TraceRoot : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    unsetenv("MFP_TRACE");
    mkdir((root_ + "/c").c_str(), 0700);
    mkdir((root_ + "/c/TEMP").c_str(), 0700);
  }
  std::string Trace() { return ReadFileText(root_ + "/c/TEMP/trace.out"); }
  bool Traced(const std::string& line) { return Trace().find(line) != std::string::npos; }
};

}  // namespace coretest
