// The printer build's language module carries the Setup, Paper and Options
// pages and the cover-sheet and custom-size dialogs with every control the
// pages drive, their lists' and labels' texts, and the pictures they show.
// Each template is opened in a sheet or as a dialog of its own and written
// as a PNG file beside the build for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/images.h"
#include "win/prsht.h"
#include "win/resource.h"
#include "win/snapshot.h"

namespace {

INT_PTR CALLBACK Plain(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class PageTemplatesTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    module_ = LoadLibrary("DRVML.DLL");
    ASSERT_NE(module_, nullptr);
    pictures_ = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures";
    std::filesystem::create_directories(pictures_);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    RootFixture::TearDown();
  }
  std::string Text(UINT id) {
    char buf[256] = {};
    LoadString(module_, id, buf, sizeof buf);
    return buf;
  }
  HMODULE module_ = nullptr;
  std::string pictures_;
};

struct Template {
  int id;
  bool page;
  const char* png;
  std::vector<int> controls;
};

const Template kTemplates[] = {
    {8001, true, "setup-page.png",
     {5404, 5307, 1302, 1854, 1344, 1891, 1109, 1205, 1206, 1207, 1659, 1688, 1110, 1306, 1683, 1919, 1323, 1803,
      1513, 1606, 5402, 5301, 5756, 5705, 5706, 1920, 1925, 1926, 1927, 1928, 1929, 1651, 5004, 5759}},
    {1001, true, "paper-page.png",
     {5404, 5307, 5705, 5706, 1920, 1925, 1926, 1927, 1928, 1929, 1651, 1851, 1301, 1853, 1501, 1601, 5766, 5767,
      5768, 7011, 7012, 1101, 5764, 5765, 7013, 7014, 1802, 1121, 1305, 1818, 1823, 5502, 1122, 1506, 1602, 1997,
      1661, 1662, 1692, 5302, 5303, 5306, 5007, 5008, 5504}},
    {1050, true, "options-page.png", {1401, 1704, 1705, 1406, 5404, 5307, 5773, 5772, 5705, 5706, 1701, 1651, 1920,
                                      5006, 5510}},
    {1051, true, "options-page-application.png", {1401, 1704, 1705, 1406, 1701, 1651, 5006, 5510}},
    {8007, false, "cover-sheets.png",
     {1108, 1310, 1941, 1311, 1885, 1312, 1858, 1318, 1123, 1313, 1943, 1314, 1944, 1315, 1859, 1332, 1702, 1703,
      1682, 1663, 1666, 1667, 1669, 1671}},
    {1010, false, "custom-sizes.png",
     {1403, 1706, 1707, 1708, 5308, 5309, 1012, 1864, 1503, 1104, 1865, 1504, 1622, 1866, 1867, 1505, 1623, 1868,
      1746, 1709, 1703, 1856}},
};

TEST_F(PageTemplatesTest, EveryTemplateHasTheControlsItsPageDrives) {
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.id);
    HWND sheet = nullptr, window = nullptr;
    PROPSHEETPAGEA psp{};
    if (t.page) {
      psp.dwSize = sizeof psp;
      psp.hInstance = module_;
      psp.pszTemplate = MAKEINTRESOURCEA(t.id);
      psp.pfnDlgProc = Plain;
      PROPSHEETHEADERA h{};
      h.dwSize = sizeof h;
      h.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
      h.pszCaption = "Printer";
      h.nPages = 1;
      h.ppsp = &psp;
      sheet = reinterpret_cast<HWND>(PropertySheetA(&h));
      ASSERT_NE(sheet, nullptr);
      window = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    } else {
      window = CreateDialogParamA(module_, MAKEINTRESOURCEA(t.id), nullptr, Plain, 0);
    }
    ASSERT_NE(window, nullptr);
    for (int id : t.controls) EXPECT_NE(GetDlgItem(window, id), nullptr) << "control " << id;
    EXPECT_TRUE(mfp::WriteWindowPng(sheet ? sheet : window, pictures_ + "/" + t.png));
    DestroyWindow(sheet ? sheet : window);
  }
}

TEST_F(PageTemplatesTest, ListsAndLabelsHaveTheirTexts) {
  std::vector<UINT> ids = {6001, 1001, 1050, 1111, 1010, 1012, 5507, 1091, 2455, 2456, 2999, 2346, 1919, 2450, 2451};
  for (UINT id = 2320; id <= 2327; ++id)
    if (id != 2325) ids.push_back(id);
  for (UINT id = 2330; id <= 2341; ++id) ids.push_back(id);
  for (UINT id = 2355; id <= 2357; ++id) ids.push_back(id);
  for (UINT id = 2400; id <= 2402; ++id) ids.push_back(id);
  for (UINT id = 1706; id <= 1709; ++id) ids.push_back(id);
  for (UINT id : ids) EXPECT_FALSE(Text(id).empty()) << "string " << id;
  EXPECT_EQ(Text(2456), "mm");
  EXPECT_EQ(Text(2455), "in");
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
