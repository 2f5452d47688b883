// The printer's own settings file: a free name of the printer folder kept
// in printer data, the record written into a new file, never a file that
// another printer's name already holds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <set>
#include <string>

#include "core_test_support.h"
#include "ui16/devmode.h"
#include "ui16/ini_settings.h"
#include "ui16/printer_folder.h"
#include "ui16/printer_settings_file.h"
#include "ui16/settings_sections.h"
#include "ui16/xpi_format.h"
#include "win/system.h"

namespace {

// A file's text with its line ends as "\n".
std::string TextOf(const std::string& path) {
  std::string text = coretest::ReadFileText(path);
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

constexpr const char* kFolder = "/c/Program Files/Velloran Imaging/VELLORAN C9300";

class SettingsFileCreateTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    coretest::InstallPrinter("Office", "VELLORAN C9300", {});
    coretest::InstallPrinter("Annex", "VELLORAN C9300", {});
    record_ = DefaultDevMode;
    std::strcpy(GuiInfo(&record_)->tcXPIName, "C:\\WINDOWS\\SYSTEM\\VELC9300.XPI");
    record_.dm.dmCopies = 4;
  }
  std::string StoredName(const char* printer) {
    char name[MAX_PATH] = {};
    DWORD needed = 0;
    return GetSettingsFileName(printer, name, sizeof name, &needed) ? name : "";
  }
  QLDEVMODE record_;
};

TEST_F(SettingsFileCreateTest, ANewFileGetsAFreeNameAndTheRecord) {
  ASSERT_EQ(CreateSettingsFile("Office", &record_, PDL_PCL6), 1);
  const std::string name = StoredName("Office");
  EXPECT_TRUE(std::regex_match(name, std::regex("[0-9A-F]{8}\\.QLS"))) << name;
  const std::string text = TextOf(root_ + kFolder + "/" + name);
  EXPECT_NE(text.find("[PrinterSettings]\nXPI=VELC9300.XPI\n"), std::string::npos);
  EXPECT_NE(text.find("Copies=4\n"), std::string::npos);

  // The file is there now: nothing is written again, the name stays.
  record_.dm.dmCopies = 5;
  EXPECT_EQ(CreateSettingsFile("Office", &record_, PDL_PCL6), 0);
  EXPECT_EQ(StoredName("Office"), name);
  EXPECT_NE(TextOf(root_ + kFolder + "/" + name).find("Copies=4\n"), std::string::npos);

  // A second printer of the model shares the folder but not the file, even
  // within the same millisecond count.
  ASSERT_EQ(CreateSettingsFile("Annex", &record_, PDL_PCL6), 1);
  EXPECT_NE(StoredName("Annex"), name);

  // Read back through the printer's path.
  char path[MAX_PATH] = {};
  ASSERT_EQ(GetSettingsFilePath("Annex", path, sizeof path), 1);
  QLDEVMODE back = DefaultDevMode;
  std::strcpy(GuiInfo(&back)->tcXPIName, "C:\\OTHER\\VELC9300.XPI");
  ASSERT_EQ(ZRB_ReadDevModeFromFile(path, SETTINGS_SECTION_DEVMODE, &back, FALSE, PDL_PCL6), 1);
  EXPECT_EQ(coretest::Packed(back.dm.dmCopies), 5);
}

TEST_F(SettingsFileCreateTest, ANameAlreadyTakenIsNeverStored) {
  // Files for the next few thousand millisecond counts: whatever the call
  // finds, it must not take one of them (they belong to other printers).
  char folder[MAX_PATH] = {};
  GetPrinterFolder("Office", folder, sizeof folder);
  const DWORD now = GetTickCount();
  std::set<std::string> taken;
  for (DWORD n = now; n < now + 3000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%08lX.QLS", static_cast<unsigned long>(n));
    taken.insert(name);
    coretest::WriteFileBytes(root_ + kFolder + "/" + name, "x", 1);
  }
  const int created = CreateSettingsFile("Office", &record_, PDL_PCL6);
  const std::string name = StoredName("Office");
  if (created == 1) {
    EXPECT_EQ(taken.count(name), 0u) << name;
  } else {
    EXPECT_EQ(name, "") << "no name is stored when none was free";
  }
}

TEST_F(SettingsFileCreateTest, WithoutARecordTheNameIsStoredAndNothingWritten) {
  EXPECT_EQ(CreateSettingsFile("Office", nullptr, PDL_PCL6), 1);
  const std::string name = StoredName("Office");
  ASSERT_FALSE(name.empty());
  struct stat st {};
  EXPECT_NE(stat((root_ + kFolder + "/" + name).c_str(), &st), 0);
}

}  // namespace
