// Reading and writing Linux files directly, beside the platform's calls,
// for the tests of the files family.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mfp::test {

inline std::string ReadLinuxFile(const std::string& linuxPath) {
  std::ifstream in(linuxPath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes a file, making its folders first.
inline void WriteLinuxFile(const std::string& linuxPath, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(linuxPath).parent_path());
  std::ofstream(linuxPath, std::ios::binary) << content;
}

}  // namespace mfp::test
