// A test root with the printer build's language module loaded (its
// templates and strings), freed at the end.
#pragma once

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "win/module.h"

namespace langtest {

class LanguageModuleRoot : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    module_ = LoadLibrary("DRVML.DLL");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    RootFixture::TearDown();
  }
  HMODULE module_ = nullptr;
};

}  // namespace langtest
