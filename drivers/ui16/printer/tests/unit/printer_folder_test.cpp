// The printer folder and the settings file's name and path.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core_test_support.h"
#include "ui16/printer_folder.h"

namespace {

TEST(MakeValidFileNameTest, CharactersNoFileNameHoldsAreReplaced) {
  struct Case {
    const char* in;
    int max;
    const char* out;
  };
  const Case cases[] = {
      {"VELLORAN C9300", 32, "VELLORAN C9300"},
      {"a\"b*c:d?e|f", 32, "a'b c d e f"},
      {"x/y\\z<1>", 32, "x-y-z(1)"},
      {"tab\there", 32, "tab here"},
      {"..", 32, "_"},
      {". .", 32, "_"},
      {"", 32, "_"},
      {"a:b:c", 2, "a b:c"},  // only inside the maximum length
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, c.in);
    MakeValidFileName(text, c.max);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

class PrinterFolderTest : public coretest::TraceRoot {};

TEST_F(PrinterFolderTest, TheFolderIsNamedAfterTheModelAndMade) {
  coretest::InstallPrinter("Office", "VELLORAN C9300/PS", {});
  char folder[MAX_PATH] = {};
  GetPrinterFolder("Office", folder, sizeof folder);
  EXPECT_STREQ(folder, "C:\\Program Files\\Velloran Imaging\\VELLORAN C9300-PS");
  struct stat st {};
  ASSERT_EQ(stat((root_ + "/c/Program Files/Velloran Imaging/VELLORAN C9300-PS").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  char small[20] = {};
  GetPrinterFolder("Office", small, sizeof small);
  EXPECT_STREQ(small, "");
}

TEST_F(PrinterFolderTest, TheSettingsPathNeedsAPlainFileName) {
  coretest::InstallPrinter("Office", "VELLORAN C9300", {});
  char path[MAX_PATH] = "junk";
  EXPECT_EQ(GetSettingsFilePath("Office", path, sizeof path), 0);
  EXPECT_STREQ(path, "");

  struct Case {
    const char* name;
    int answer;
  };
  const Case cases[] = {{"0000ABCD.QST", 1}, {"..\\..\\WINDOWS\\WIN.INI", 0}, {"..", 0}, {"C:EVIL.INI", 0},
                        {"sub/x.ini", 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(SetSettingsFileName("Office", c.name), DWORD(ERROR_SUCCESS));
    char name[MAX_PATH] = {};
    DWORD needed = 0;
    ASSERT_EQ(GetSettingsFileName("Office", name, sizeof name, &needed), 1);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(needed, std::strlen(c.name) + 1);
    EXPECT_EQ(GetSettingsFilePath("Office", path, sizeof path), c.answer) << c.name;
    if (c.answer == 1)
      EXPECT_STREQ(path, (std::string("C:\\Program Files\\Velloran Imaging\\VELLORAN C9300\\") + c.name).c_str());
    else
      EXPECT_STREQ(path, "") << c.name;
  }
  char tiny[4] = {};
  DWORD needed = 0;
  EXPECT_EQ(GetSettingsFileName("Office", tiny, sizeof tiny, &needed), 0);  // too long for the buffer
  EXPECT_STREQ(tiny, "");
}

}  // namespace
