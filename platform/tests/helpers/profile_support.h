// Fixture for the profile tests: files placed and read back byte for byte
// under the test's private root, by their Windows paths.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "test_support.h"
#include "win/paths.h"

namespace mfp::test {

class ProfileFixture : public RootFixture {
 protected:
  std::string LinuxPath(const std::string& windowsPath) {
    std::string linux;
    EXPECT_TRUE(MapPath(windowsPath.c_str(), linux)) << windowsPath;
    return linux;
  }

  void PutFile(const std::string& windowsPath, const std::string& bytes) {
    std::string linux = LinuxPath(windowsPath);
    MakeDirs(linux.substr(0, linux.rfind('/')));
    std::ofstream(linux, std::ios::binary) << bytes;
  }

  std::string FileBytes(const std::string& windowsPath) {
    std::ifstream in(LinuxPath(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace mfp::test
