// The driver-file lookup: overrides, the installed file lists in their
// order, names compared without regard to case, and nothing outside the
// driver's folder.
#include <gtest/gtest.h>

#include <cstring>

#include "core_test_support.h"
#include "ui16/driver_files.h"
#include "ui16/nls.h"
#include "ui16/printer_data.h"
#include "ui16/xpi.h"
#include "ui16/filewrap.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/resource.h"
#include "win/windowsx.h"

namespace {

const char kPrinter[] = "Office Fax";
const char kModel[] = "VERANTO 7140";

// Each test describes an installed driver through Install, then asks for a file by value name and
// ending through Find. The lookup works on registry entries: most tests here write no file to
// disk, so a result of 1 means that a name was accepted, not that the file exists.
class DriverFilesTest : public coretest::TraceRoot {
 protected:
  void Install(const coretest::DriverFiles& files) { coretest::InstallPrinter(kPrinter, kModel, files); }
  // The length counts the terminating zero, so an empty override is stored as a one-byte value and
  // is not the same as a missing one.
  void SetOverride(const char* name, const char* value) {
    DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>(name), REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char*>(value)), DWORD(std::strlen(value) + 1));
  }
  // The buffer starts out with old text, so a test that expects "" also proves that a failed
  // lookup clears the caller's path. A wrong return value is reported but the path is still handed
  // back for its own check.
  std::string Find(const char* value, const char* name, int expected = 1) {
    char path[DRIVER_PATH_SIZE];
    std::strcpy(path, "left over from before");
    EXPECT_EQ(FindDependentFile(kPrinter, value, name, path), expected) << (name ? name : "");
    return path;
  }
  // Gives the host path behind C:\WINDOWS\SYSTEM and creates the folder first, so that the caller
  // can write the file at once.
  std::string SystemFile(const char* name) {
    const std::string dir = root_ + "/c/WINDOWS/SYSTEM";
    mfp::MakeDirs(dir);
    return dir + "/" + name;
  }
};

TEST_F(DriverFilesTest, ListsAreSearchedInOrderWithoutRegardToCase) {
  // Two entries compete for .XPI and two for .INI. The dependent files come first, so their
  // lower-case veranto.xpi wins over the VERANTO.XPI behind them, and VERANTO.INI wins over
  // coverpage.INI because it stands earlier in the list.
  Install({{"FAXUI16.DLL", "veranto.xpi", "VERANTO.INI", "coverpage.INI"}, "VERANTO.XPI", "FAXML.HLP", "FAX.DRV"});
  EXPECT_EQ(Find(nullptr, ".XPI"), "C:\\WINDOWS\\SYSTEM\\veranto.xpi");  // the entry's own spelling
  EXPECT_EQ(Find(nullptr, ".INI"), "C:\\WINDOWS\\SYSTEM\\VERANTO.INI");
  EXPECT_EQ(Find(nullptr, ".hlp"), "C:\\WINDOWS\\SYSTEM\\FAXML.HLP");
  char path[DRIVER_PATH_SIZE];
  EXPECT_EQ(FindCoreFile(kPrinter, path), 1);
  EXPECT_STREQ(path, "C:\\WINDOWS\\SYSTEM\\FAX.DRV");
  EXPECT_EQ(Find(nullptr, "SCAN.DLL", 0), "");
  EXPECT_EQ(Find(nullptr, nullptr, 0), "");
}

TEST_F(DriverFilesTest, UnreadableListsArePassedOver) {
  // No "Dependent Files" and no "Help File": the lists behind them are
  // still searched.
  Install({{}, "VERANTO.XPI", "", "FAX.DRV"});
  EXPECT_EQ(Find(nullptr, ".DRV"), "C:\\WINDOWS\\SYSTEM\\FAX.DRV");
  EXPECT_EQ(Find(nullptr, ".XPI"), "C:\\WINDOWS\\SYSTEM\\VERANTO.XPI");
  EXPECT_TRUE(Traced("ERROR: RegQueryValueEx(Dependent Files) failed\n"));
  EXPECT_EQ(Find(nullptr, ".HLP", 0), "");
}

TEST_F(DriverFilesTest, NoInstalledDriver) {
  // With no file lists at all the driver's key itself is missing, so the lookup fails on opening
  // the key and not on reading a value.
  coretest::InstallPrinter(kPrinter, "UNKNOWN MODEL", {});
  EXPECT_EQ(Find(nullptr, ".XPI", 0), "");
  EXPECT_TRUE(Traced("ERROR: RegOpenKey(" MFP_DRIVERS_KEY "\\UNKNOWN MODEL) failed\n"));
}

TEST_F(DriverFilesTest, DeviceNameStandsForAMissingModel) {
  // The model is empty, so X.XPI can be found only if the printer's own name is used for the
  // driver's key.
  coretest::InstallPrinter("Office Fax", "", {{"X.XPI"}, "", "", ""});
  EXPECT_EQ(Find(nullptr, ".XPI"), "C:\\WINDOWS\\SYSTEM\\X.XPI");
  EXPECT_TRUE(Traced("   Using device name 'Office Fax' as model name.\n"));
}

TEST_F(DriverFilesTest, OverridesInPrinterData) {
  Install({{"VERANTO.XPI", "OTHER.XPI"}, "", "", "FAX.DRV"});
  // A full path inside the folder is accepted although nothing lists or creates MISSING.XPI. A
  // bare name must match a list entry and comes back in that entry's spelling. SYSTEMX shares its
  // first letters with the folder, so the comparison has to end at a path separator.
  struct Case {
    const char* value;
    int found;
    const char* path;
    const char* trace;
  } cases[] = {
      {"C:\\WINDOWS\\SYSTEM\\MISSING.XPI", 1, "C:\\WINDOWS\\SYSTEM\\MISSING.XPI", nullptr},
      {"other.xpi", 1, "C:\\WINDOWS\\SYSTEM\\OTHER.XPI", "   found in INI registry entry.  filename='other.xpi'\n"},
      {"", 1, "C:\\WINDOWS\\SYSTEM\\VERANTO.XPI", "   ignoring empty registry entry\n"},
      {"C:\\ELSEWHERE\\EVIL.XPI", 0, "", "ERROR: 'C:\\ELSEWHERE\\EVIL.XPI' lies outside the driver's folder\n"},
      {"C:\\WINDOWS\\SYSTEM\\..\\EVIL.XPI", 0, "", nullptr},
      {"C:\\WINDOWS\\SYSTEMX\\EVIL.XPI", 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SetOverride("XPI", c.value);
    EXPECT_EQ(Find("XPI", ".XPI", c.found), c.path) << c.value;
    // A null trace means that the case checks the result alone.
    if (c.trace) {
      EXPECT_TRUE(Traced(c.trace)) << c.trace;
    }
  }
  // No override value: the caller's old text is not taken for one.
  EXPECT_EQ(Find("QLscan", ".XPI"), "C:\\WINDOWS\\SYSTEM\\VERANTO.XPI");
}

TEST_F(DriverFilesTest, EntriesThatLeaveTheFolderAreSkipped) {
  // The first two entries leave the folder and are skipped without ending the search. SUB\GOOD.XPI
  // lies below the folder, so it is taken before VERANTO.XPI is reached.
  Install({{"..\\..\\EVIL.XPI", "C:\\EVIL.XPI", "SUB\\GOOD.XPI", "VERANTO.XPI"}, "", "", ""});
  EXPECT_EQ(Find(nullptr, ".XPI"), "C:\\WINDOWS\\SYSTEM\\SUB\\GOOD.XPI");
  EXPECT_TRUE(Traced("ERROR: driver file entry '..\\..\\EVIL.XPI' lies outside the driver's folder\n"));
}

TEST_F(DriverFilesTest, ModelFileOpensAndReadsThroughItsHandle) {
  Install({{"VERANTO.XPI"}, "", "", ""});
  const std::vector<uint8_t> model = coretest::SampleModel("VERANTO7140");
  coretest::WriteFileBytes(SystemFile("VERANTO.XPI"), model.data(), model.size());
  HFILE file = OpenXPI(kPrinter);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_TRUE(Traced("-> OpenXPI\n   ignoring empty registry entry\n<- OpenXPI\n"));
  // The reads below share this one handle and fetch different parts of the model in turn, so it is
  // closed after the last of them. The info block and the bitmap belong to the caller, who frees
  // each.
  LPPRNINFO info = GetXPIinfo(file);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nResolutions, 3);
  GlobalFreePtr(info);
  char text[64];
  GetXPIidString(file, 7, 602, text, sizeof text);
  EXPECT_STREQ(text, "Fein");
  LPVOID dib = GetXPIdib(file, 1);
  EXPECT_NE(dib, nullptr);
  GlobalFreePtr(dib);
  EXPECT_EQ(GetXPIColorCommands(file, nullptr, 0), 0);
  EXPECT_EQ(GetXPIFontList(file, nullptr, 0), 0);
  ui16::CloseFile16(file);

  EXPECT_EQ(GetXPIinfo(HFILE_ERROR), nullptr);
  EXPECT_TRUE(Traced("ERROR: Invalid XPI file handle.\n"));
  // Two failures are kept apart: here no list names an XPI file, while the GONE.XPI case below
  // finds a name but cannot open the file.
  coretest::InstallPrinter("Bare Printer", "NO MODEL", {});
  EXPECT_EQ(OpenXPI("Bare Printer"), HFILE_ERROR);
  EXPECT_TRUE(Traced("ERROR: XPI file not found\n"));
  Install({{"GONE.XPI"}, "", "", ""});
  EXPECT_EQ(OpenXPI(kPrinter), HFILE_ERROR);
  EXPECT_TRUE(Traced("ERROR: CreateFile(C:\\WINDOWS\\SYSTEM\\GONE.XPI) failed.  error=2\n"));
}

TEST_F(DriverFilesTest, LanguageModuleBesideTheCoreFile) {
  Install({{"VERANTO.XPI"}, "VERANTO.XPI", "FAXML.HLP", "FAX.DRV"});
  WriteProfileString("intl", "sDecimal", ",");
  char help[260], dot[4];
  HINSTANCE module = LoadNLS(kPrinter, help, sizeof help, dot, sizeof dot);
  ASSERT_NE(module, nullptr);
  EXPECT_STREQ(help, "C:\\WINDOWS\\SYSTEM\\FAXML.HLP");
  EXPECT_STREQ(dot, ",");
  char text[64];
  EXPECT_GT(LoadString(module, 8097, text, sizeof text), 0);
  EXPECT_STREQ(text, "Fax Number");
  FreeLibrary(module);

  // Without a core file the bare "ML.DLL" is asked for, which no build has.
  coretest::InstallPrinter("Bare Printer", "NO MODEL", {});
  EXPECT_EQ(LoadNLS("Bare Printer", help, sizeof help), nullptr);
  // The help name is filled in even though the module could not be loaded.
  EXPECT_STREQ(help, "ML.HLP");
  EXPECT_TRUE(Traced("ERROR: LoadLibrary(ML.DLL) failed\n"));
  // A null value deletes the entry, so the next call has to fall back to the point. That call also
  // passes no help buffer, which LoadNLS accepts.
  WriteProfileString("intl", "sDecimal", nullptr);
  module = LoadNLS(kPrinter, nullptr, 0, dot, sizeof dot);
  EXPECT_STREQ(dot, ".");
  FreeLibrary(module);
}

}  // namespace
