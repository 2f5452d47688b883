// The printer build's language module carries the cover-sheet and
// custom-size dialogs with every control they drive, the texts of the
// Setup, Paper and Options pages' lists and labels, and the pictures they
// show. Each template is opened as a dialog of its own and written as a
// PNG file beside the build for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "language_module_support.h"
#include "template_window_support.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/images.h"
#include "win/prsht.h"
#include "win/resource.h"
#include "win/snapshot.h"

namespace {

class PageTemplatesTest : public langtest::LanguageModuleRoot {
 protected:
  void SetUp() override {
    LanguageModuleRoot::SetUp();
    pictures_ = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures";
    std::filesystem::create_directories(pictures_);
  }
  std::string Text(UINT id) {
    char buf[256] = {};
    LoadString(module_, id, buf, sizeof buf);
    return buf;
  }
  std::string pictures_;
};

struct Template {
  int id;
  bool page;
  const char* png;
  std::vector<int> controls;
};

const Template kTemplates[] = {
    {8007, false, "cover-sheets.png",
     {1108, 1310, 1941, 1311, 1885, 1312, 1858, 1318, 1123, 1313, 1943, 1314, 1944, 1315, 1859, 1332, 1702, 1703,
      1682, 1663, 1666, 1667, 1669, 1671}},
    {1010, false, "custom-sizes.png",
     {1403, 1706, 1707, 1708, 5308, 5309, 1012, 1864, 1503, 1104, 1865, 1504, 1622, 1866, 1867, 1505, 1623, 1868,
      1746, 1709, 1703, 1856}},
    // The pages' labels and icons the page code shows and hides.
    {8001, true, "setup-page-template.png", {5004, 5759, 1659, 1688}},
    {1001, true, "paper-page-template.png", {1686, 1661, 1662, 1692}},
};

TEST_F(PageTemplatesTest, EveryTemplateHasTheControlsItsPageDrives) {
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.id);
    templatetest::OpenedTemplate opened;
    templatetest::OpenTemplate(module_, t.id, t.page, &opened);
    HWND sheet = opened.sheet, window = opened.window;
    ASSERT_NE(window, nullptr);
    for (int id : t.controls) EXPECT_NE(GetDlgItem(window, id), nullptr) << "control " << id;
    EXPECT_TRUE(mfp::WriteWindowPng(sheet ? sheet : window, pictures_ + "/" + t.png));
  }
}

TEST_F(PageTemplatesTest, ListsAndLabelsHaveTheirTexts) {
  {
    templatetest::OpenedTemplate opened;
    templatetest::OpenTemplate(module_, 8001, true, &opened);
    ASSERT_NE(opened.window, nullptr);
    char label[64] = {};
    GetDlgItemTextA(opened.window, 5004, label, sizeof label);
    EXPECT_EQ(std::string(label), Text(5004));
    EXPECT_EQ(Text(5004), "Easy set:");
  }
  std::vector<UINT> ids = {1111, 1010, 1012, 5507, 2346, 1919, 2450, 2451};
  for (UINT id = 2320; id <= 2327; ++id)
    if (id != 2325) ids.push_back(id);
  for (UINT id = 2330; id <= 2341; ++id) ids.push_back(id);
  for (UINT id = 2355; id <= 2357; ++id) ids.push_back(id);
  for (UINT id = 2400; id <= 2402; ++id) ids.push_back(id);
  for (UINT id = 1706; id <= 1709; ++id) ids.push_back(id);
  for (UINT id : ids) EXPECT_FALSE(Text(id).empty()) << "string " << id;
}

TEST_F(PageTemplatesTest, ThePicturesThePagesShowAreThere) {
  // Collation and orientation; the printer with each source set, with and
  // without the duplex unit.
  std::vector<int> ids = {7011, 7012, 7013, 7014};
  for (int id = 1; id < 32; ++id)
    if (id != 16) ids.push_back(id);
  for (int id : ids) {
    HBITMAP b = LoadBitmapA(module_, MAKEINTRESOURCEA(id));
    EXPECT_NE(b, nullptr) << "bitmap " << id;
    if (b) DeleteObject(b);
  }
}

}  // namespace
