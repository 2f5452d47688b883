// Binding the GUI functions of a user-interface module: by ordinal, and
// the printer build's GUISTARTJOBPJL by name when the module has it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "gui_link.h"
#include "win/module.h"

namespace imgdrv::test {
namespace {

TEST(GuiLinkTest, ThePjlJobTextIsBoundWhereTheModuleExportsIt) {
  HMODULE fax = LoadLibraryA("faxui16");
  ASSERT_NE(fax, nullptr);
  GuiApi api;
  ASSERT_TRUE(BindGui(api, fax));
  EXPECT_NE(api.GetValue, nullptr);
  EXPECT_NE(api.StartJob, nullptr);
  EXPECT_NE(api.EndJob, nullptr);
  EXPECT_NE(api.EnumResolutions, nullptr);
  EXPECT_EQ(api.StartJobPjl, nullptr);  // the fax build has none
  FreeLibrary(fax);

  setenv("MFP_PATH", MFP_RENDER_DOUBLES_DIR, 1);
  HMODULE printer = LoadLibraryA("UIPJL.DLL");
  unsetenv("MFP_PATH");
  ASSERT_NE(printer, nullptr) << mfp::LastModuleLoadError();
  GuiApi other;
  ASSERT_TRUE(BindGui(other, printer));
  ASSERT_NE(other.GetValue, nullptr);
  EXPECT_EQ(other.GetValue(0, nullptr), 64);
  ASSERT_NE(other.StartJobPjl, nullptr);
  char text[32] = {};
  other.StartJobPjl(nullptr, nullptr, "doc", text);
  EXPECT_STREQ(text, "@PJL JOB\r\n");
  FreeLibrary(printer);
}

}  // namespace
}  // namespace imgdrv::test
