// Running the build's programs as a user does, in a test's private root:
// their exit status and what they wrote to stdout and stderr.
#pragma once

#include <sys/wait.h>

#include <string>
#include <vector>

#include "net_peers.h"
#include "test_support.h"

namespace mfplptest {

struct ToolRun {
  int status;
  std::string out, err;
};

// `name` from the build's bin folder with `args`; its output is kept in
// files under `root`.
inline ToolRun RunProgram(const std::string& root, const std::string& name, std::vector<std::string> args) {
  args.insert(args.begin(), std::string(MFP_BUILD_DIR_PATH) + "/bin/" + name);
  mfp::test::PeerProcess tool;
  const std::string out = root + "/out.txt", err = root + "/err.txt";
  EXPECT_TRUE(tool.Start(args, out, err));
  int status = -1;
  EXPECT_TRUE(tool.Wait(120000, &status));
  return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, mfp::test::ReadWholeFile(out),
                 mfp::test::ReadWholeFile(err)};
}

}  // namespace mfplptest
