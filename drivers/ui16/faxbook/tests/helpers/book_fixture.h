// A private root with the system directory, and address books written and
// read back as the files and the registry hold them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "faxbook/book.h"
#include "faxrec/store.h"
#include "file_test_support.h"
#include "test_support.h"
#include "win/paths.h"
#include "win/windowsx.h"

namespace booktest {

constexpr char kDir[] = "C:\\WINDOWS\\SYSTEM\\";

// A fixed-size record of HKCU\SoftWare\Zenvik\FAX (zero when missing).
template <typename Record>
Record StoredValue(const char* name) {
  Record r{};
  void* block = GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, sizeof r);
  if (block) std::memcpy(&r, block, sizeof r);
  GlobalFreePtr(block);
  return r;
}

class BookFixture : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    dir_ = root_ + "/c/WINDOWS/SYSTEM";
    mfp::MakeDirs(dir_);
  }
  std::string FileBytes(const char* name) { return mfp::test::ReadLinuxFile(dir_ + "/" + name); }
  void WriteBytes(const char* name, const std::string& bytes) { mfp::test::WriteLinuxFile(dir_ + "/" + name, bytes); }
  void SetCounts(COUNTINFO c) {
    ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTINFO, &c, sizeof c));
  }
  COUNTINFO StoredCounts() { return StoredValue<COUNTINFO>(FAX_VALUE_COUNTINFO); }
  std::string dir_;
};

inline USERINFO Person(const std::string& name, const std::string& fax, const std::string& company = "") {
  USERINFO p{};
  faxbook::SetText(p.UserName, sizeof p.UserName, name, 65);
  faxbook::SetText(p.Fax, sizeof p.Fax, fax, 65);
  faxbook::SetText(p.Company, sizeof p.Company, company, 65);
  return p;
}

}  // namespace booktest
