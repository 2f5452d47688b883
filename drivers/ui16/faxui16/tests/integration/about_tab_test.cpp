// The fax about tab in a host's sheet: the device's name, the fax
// software's version line and the module's texts, line by line.
#include <sys/stat.h>

#include <string>

#include "core_test_support.h"
#include "gui_test_support.h"
#include "page_in_sheet.h"
#include "sheet.h"
#include "win/uiscript.h"

namespace {

class AboutTabTest : public guitest::GuiTest {
 protected:
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
    GuiTest::TearDown();
  }
};

TEST_F(AboutTabTest, TheTabShowsTheDeviceTheVersionAndTheModulesTexts) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
  QLDEVMODE r = Defaults("Office Fax");
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  const std::string pictures = std::string(MFP_BUILD_DIR_PATH) + "/faxui16_pictures";
  mkdir(pictures.c_str(), 0700);
  std::string error;
  auto script = mfp::UiScript::Parse(
      "dialog \"About Test\"\n"
      "expect-text 3502 \"VERANTO 7140\"\n"
      "expect-text 3503 \"Zenvik Version V1.00\"\n"
      "expect-text 3504 \"Fax driver for the VERANTO 7140\"\n"
      "expect-text 3509 \"All rights reserved.\"\n"
      "expect-text 3510 \"http://www.velloran.example/\"\n"
      "picture \"about-tab.png\"\n"
      "click OK\n",
      &error);
  ASSERT_NE(script, nullptr) << error;
  script->SetPictureFolder(pictures);
  mfp::SetDialogDriver(script.get());
  RunPageSheet(p, 3501, ZRB_GUIABOUTTABDLGPROC, "About Test", false);
  EXPECT_EQ(script->Error(), "");
  EXPECT_EQ(p->hWnd[PAGE_ABOUT], nullptr);  // the page let go of its slot
  EXPECT_TRUE(Traced("-> ZRB_AboutTab_WM_INITDIALOG\n"));
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

}  // namespace
