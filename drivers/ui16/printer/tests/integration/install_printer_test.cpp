// The printer build's install routine as the printer driver starts it
// (GUIGETVALUE group 0x0100, item 0x0002): the printer folder and its
// settings file, the driver INI's [PrinterDriver] values as written and its
// watermarks, which never replace a list the printer already has; and the
// INI's [PrinterSettings] in the defaults.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "gui_test_support.h"
#include "ui16/printer_data.h"
#include "ui16/printer_folder.h"
#include "ui16/watermark_list.h"
#include "win/registry.h"
#include "win/windowsx.h"

namespace {

using guitest::GuiTest;

const char kIni[] =
    "[PrinterDriver]\r\n"
    "RenderLib=IME.DLL\r\n"
    "Overlays=C:\\OVERLAYS\r\n"
    "\r\n"
    "[PrinterSettings]\r\n"
    "XPI=VERANTOC7300.XPI\r\n"
    "Copies=2\r\n"
    "\r\n"
    "[Watermarks]\r\n"
    "NumWatermarks=2\r\n"
    "WMType0=1\r\nWMString0=DRAFT\r\nWMAngle0=450\r\nWMCharSet0=0\r\nWMFace0=Arial\r\nWMBold0=0\r\n"
    "WMItalic0=0\r\nWMSize0=72\r\nWMColor0=000000FF\r\nWMOutline0=0\r\n"
    "WMType1=2\r\nWMString1=LOGO\r\nWMImageName1=C:\\LOGO.BMP\r\n";

constexpr const char* kFolder = "/c/Program Files/Velloran Imaging/VERANTO C7300";

class PrinterInstallTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, "Laser", "VERANTOC7300", {"VERANTOC7300.INI"});
    coretest::WriteFileBytes(coretest::SystemDir(root_) + "/VERANTOC7300.INI", kIni, sizeof kIni - 1);
  }
  std::string Text(const char* name) {
    char value[260] = {};
    DWORD type = 0, needed = 0;
    if (w9xGetPrinterData("Laser", name, &type, reinterpret_cast<LPBYTE>(value), sizeof value, &needed) !=
        ERROR_SUCCESS)
      return "(missing)";
    return value;
  }
  void Install() {
    QLDEVMODE r = Defaults("Laser");
    EXPECT_EQ(GetValue(GUI_VALUE_INSTALL, &r.gui), 0);
  }
};

TEST_F(PrinterInstallTest, LeavesTheFolderTheSettingsFileAndThePrinterData) {
  // The INI's [PrinterSettings] is the defaults' last layer.
  EXPECT_EQ(coretest::Packed(Defaults("Laser").dm.dmCopies), 2);
  Install();

  EXPECT_EQ(Text("RenderLib"), "IME.DLL") << "the value as written, not a path";
  EXPECT_EQ(Text("Overlays"), "C:\\OVERLAYS");

  const std::string name = Text(REG_SETTINGS_FILE);
  ASSERT_NE(name, "(missing)");
  struct stat st {};
  ASSERT_EQ(stat((root_ + kFolder).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  const std::string settings = coretest::ReadFileText(root_ + kFolder + "/" + name);
  EXPECT_NE(settings.find("[PrinterSettings]\r\nXPI=VERANTOC7300.XPI\r\n"), std::string::npos);
  EXPECT_NE(settings.find("Copies=2\r\n"), std::string::npos);
  EXPECT_NE(settings.find("[Watermarks]\r\nNumWatermarks=2\r\n"), std::string::npos);

  // The watermarks: the text one is left to the watermark maker (its text as
  // the monochrome file's name), the picture one is not.
  watermark* list = nullptr;
  ASSERT_EQ(GetWatermarks("Laser", &list), 2);
  EXPECT_STREQ(list[0].tcWMString, "DRAFT");
  EXPECT_STREQ(list[0].tcMonoName, "DRAFT");
  EXPECT_EQ(coretest::Packed(list[0].sWMResolution), 1);
  EXPECT_EQ(coretest::Packed(list[0].lWidth), 1);
  EXPECT_STREQ(list[1].tcImageName, "C:\\LOGO.BMP");
  EXPECT_STREQ(list[1].tcMonoName, "");
  GlobalFreePtr(list);
}

TEST_F(PrinterInstallTest, ASecondInstallKeepsThePrintersOwnWatermarksAndFile) {
  Install();
  const std::string name = Text(REG_SETTINGS_FILE);
  watermark* list = nullptr;
  ASSERT_EQ(GetWatermarks("Laser", &list), 2);
  ASSERT_EQ(SetWatermarks("Laser", &list[1], 1), DWORD(ERROR_SUCCESS));  // the user kept only the logo
  GlobalFreePtr(list);

  Install();
  EXPECT_EQ(Text(REG_SETTINGS_FILE), name);
  ASSERT_EQ(GetWatermarks("Laser", &list), 1);
  EXPECT_STREQ(list[0].tcWMString, "LOGO");
  GlobalFreePtr(list);
}

}  // namespace
