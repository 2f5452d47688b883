// The driver module as GDI finds it: by the driver file name printers
// register ("FAX.DRV"), with every entry under its ordinal and its name.
#include <gtest/gtest.h>

#include "test_support.h"
#include "win/ddihost.h"
#include "win/module.h"

namespace imgdrv::hosttest {
namespace {

class DriverModuleTest : public mfp::test::RootFixture {};

TEST_F(DriverModuleTest, TheDriverFileNameLoadsTheDriverWithItsOrdinals) {
  HMODULE driver = LoadLibraryA("FAX.DRV");
  ASSERT_NE(driver, nullptr) << mfp::LastModuleLoadError();
  const struct {
    WORD ordinal;
    const char* name;
  } entries[] = {DDI_EXPORT_ORDINALS};
  for (const auto& e : entries) {
    FARPROC byOrdinal = GetProcAddress(driver, MAKEINTRESOURCE(e.ordinal));
    EXPECT_NE(byOrdinal, nullptr) << e.name;
    EXPECT_EQ(byOrdinal, GetProcAddress(driver, e.name)) << e.name;
  }
  EXPECT_EQ(GetProcAddress(driver, MAKEINTRESOURCE(24)), nullptr);  // no entry there
  auto wep = reinterpret_cast<DDI_WEP>(GetProcAddress(driver, "WEP"));
  EXPECT_EQ(wep(WEP_FREE_DLL), 1);
  FreeLibrary(driver);
}

}  // namespace
}  // namespace imgdrv::hosttest
