// Shared pieces of the output-module tests: a fresh root, files in it, job
// data records and a readable transcript of a job stream.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../../../../platform/tests/helpers/test_support.h"
#include "imodriver/module_driver.h"
#include "ui16/ocm_data.h"
#include "win/paths.h"

namespace ocmtest {

class ModuleTest : public mfp::test::RootFixture {
 protected:
  // Writes a file under the root at a Windows path.
  void PutFile(const std::string& windowsPath, const std::string& bytes) {
    std::string linux;
    ASSERT_TRUE(mfp::MapPath(windowsPath.c_str(), linux));
    std::filesystem::create_directories(std::filesystem::path(linux).parent_path());
    std::ofstream(linux, std::ios::binary) << bytes;
  }
  std::string LinuxPath(const std::string& windowsPath) {
    std::string linux;
    mfp::MapPath(windowsPath.c_str(), linux);
    return linux;
  }
};

// Loads a module and initialises it with the built-in defaults.
inline ::testing::AssertionResult Ready(imo::ModuleDriver& driver, const char* module) {
  if (!driver.Load(module)) return ::testing::AssertionFailure() << module << " could not be loaded";
  if (int r = driver.Initialize("x")) return ::testing::AssertionFailure() << module << " answered " << r;
  return ::testing::AssertionSuccess();
}

inline std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A job data record with the given fax numbers.
inline ui16::ocm_data JobData(const std::vector<std::string>& numbers = {}, uint16_t copies = 1) {
  ui16::ocm_data d{};
  d.dwColorFormat = 0x4000;
  d.sXResolution = 600;
  d.sYResolution = 600;
  d.ReceiveInfoCount = static_cast<uint16_t>(numbers.size());
  d.DocumentCopies = copies;
  for (size_t i = 0; i < numbers.size() && i < 50; ++i)
    std::memcpy(d.ReceiveInfo[i].Fax, numbers[i].data(), std::min<size_t>(numbers[i].size(), 64));
  return d;
}

// The stream as text: ESC as "\e", CR LF as "\r\n" followed by a line
// break, other control bytes in hex; the image data of "\e*b<n>V/W" blocks
// and IMAGELEN lines as "[n bytes]".
inline std::string Transcript(const std::vector<uint8_t>& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c = s[i];
    if (c == 0x1B && i + 2 < s.size() && s[i + 1] == '*' && s[i + 2] == 'b') {
      size_t j = i + 3;
      long n = 0;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') n = n * 10 + (s[j++] - '0');
      if (j < s.size() && (s[j] == 'V' || s[j] == 'W')) {
        out += "\\e*b" + std::to_string(n) + static_cast<char>(s[j]) + "[" + std::to_string(n) + " bytes]\n";
        i = j + 1 + n;
        continue;
      }
    }
    static const char kImageLen[] = "@PJL SET IMAGELEN = ";
    if (c == '@' && s.size() - i > sizeof kImageLen && std::memcmp(&s[i], kImageLen, sizeof kImageLen - 1) == 0) {
      size_t j = i + sizeof kImageLen - 1;
      long n = 0;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') n = n * 10 + (s[j++] - '0');
      out += "@PJL SET IMAGELEN = " + std::to_string(n) + "\\r\\n\n[" + std::to_string(n) + " bytes]\n";
      i = j + 2 + n;
      continue;
    }
    if (c == 0x1B) {
      out += "\\e";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

// Compares with the golden file; MFP_UPDATE_GOLDEN=1 rewrites it.
inline void ExpectGolden(const std::string& name, const std::string& text) {
  const std::string path = std::string(OCM_GOLDEN_DIR) + "/" + name;
  if (std::getenv("MFP_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "missing golden file " << path;
  const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, expected) << "golden file " << name;
}

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace ocmtest
