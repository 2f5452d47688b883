// Shared fixture: every test runs against a fresh private root folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "win/paths.h"

namespace mfp::test {

class RootFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mfp-test-XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("MFP_ROOT", root_.c_str(), 1);
    mfp::ResetRootForTests();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    mfp::ResetRootForTests();
  }
  std::string root_;
};

}  // namespace mfp::test
