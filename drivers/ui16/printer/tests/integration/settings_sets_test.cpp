// The settings-set list of the Settings page: which saved files it offers
// (this model's only, never the printer's own file, never the shared
// temporary folder) in its order, and a set loaded and committed.
#include <gtest/gtest.h>

#include <string>

#include "sheet_support.h"
#include "settings_files.h"
#include "ui16/printer_folder.h"
#include "win/paths.h"

namespace {

using sheettest::kEditablePrinter;

// Write puts files where the sheet will look for them and Settings makes their text, so a test
// decides by folder, extension and model name which files can be offered.
class SettingsSetsTest : public sheettest::PrinterSheetRoot {
 protected:
  // Takes a Windows path and writes to the Linux path it maps to, making the parent folder first.
  // A path that does not map fails the test and leaves before anything is written.
  void Write(const std::string& windowsPath, const std::string& text) {
    std::string linux;
    ASSERT_TRUE(mfp::MapPath(windowsPath.c_str(), linux));
    mfp::MakeDirs(linux.substr(0, linux.rfind('/')));
    coretest::WriteFileBytes(linux, text.data(), text.size());
  }
  // Each file gets its own copies number, so the number in the record afterwards tells which file
  // was loaded.
  static std::string Settings(const char* model, int copies) {
    return "[PrinterSettings]\r\nXPI=" + std::string(model) + "\r\nCopies=" + std::to_string(copies) + "\r\n";
  }
};

TEST_F(SettingsSetsTest, TheListOffersThisModelsFilesInTheirOrder) {
  char folder[260] = {};
  GetPrinterFolder(kEditablePrinter, folder, sizeof folder);
  ASSERT_NE(folder[0], '\0');
  const std::string printer = folder, user = "C:\\WINDOWS\\Application Data\\Velloran Imaging\\Settings Sets";
  Write(printer + "\\Team.QLS", Settings("EDITABLE.XPI", 2));
  Write(printer + "\\Other.QLS", Settings("OTHER.XPI", 2));       // another model
  Write(printer + "\\Notes.INI", "[Notes]\r\nXPI=EDITABLE.XPI\r\n");  // no settings section
  Write(printer + "\\Dept.INI", Settings("EDITABLE.XPI", 3));
  Write(user + "\\Mine.QLS", Settings("EDITABLE.XPI", 4));
  Write(user + "\\Mine2.INI", Settings("EDITABLE.XPI", 5));
  Write("C:\\TEMP\\Planted.QLS", Settings("EDITABLE.XPI", 9));  // anybody may write there
  // Seven files are written and three drop out (Other, Notes, Planted); the remaining four and the
  // two fixed entries, printer and factory settings, make the six expected.
  const Run run = RunOwnSheet(kEditablePrinter,
                              "dialog \"Editable P6500\"\npage 4\nexpect-count 1349 6\n"
                              "expect-item 1349 0 \"Mine2\"\nexpect-item 1349 1 \"Mine\"\n"
                              "expect-item 1349 2 \"Team\"\nexpect-item 1349 3 \"Printer settings\"\n"
                              "expect-item 1349 4 \"Factory settings\"\nexpect-item 1349 5 \"Dept\"\n"
                              "select 1349 \"Mine\"\nclick 1720\nclick OK\n",
                              DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  // Only Mine.QLS carries 4; the other files hold 2, 3, 5 or 9, so a wrong pick would show here.
  EXPECT_EQ(run.record.dm.dmCopies, 4);
  const std::vector<BYTE> stored = StoredDefaults(kEditablePrinter);
  // The size must hold before the bytes are read as a QLDEVMODE below.
  ASSERT_EQ(stored.size(), sizeof(QLDEVMODE));
  EXPECT_EQ(reinterpret_cast<const QLDEVMODE*>(stored.data())->dm.dmCopies, 4);
}

// A file named in the list that no longer holds this model's settings
// changes nothing.
TEST_F(SettingsSetsTest, ASetThatCannotBeReadChangesNothing) {
  const std::string user = "C:\\WINDOWS\\Application Data\\Velloran Imaging\\Settings Sets";
  Write(user + "\\Gone.QLS", Settings("EDITABLE.XPI", 4));
  QLDEVMODE* r = Handed(kEditablePrinter);
  const SHORT copies = r->dm.dmCopies;
  PROMPT* p = GetPrompt(r, r);
  ASSERT_NE(p, nullptr);
  // The file still named Gone.QLS now belongs to another model, so the refusal has to come from
  // reading it again, not from its name.
  Write(user + "\\Gone.QLS", Settings("OTHER.XPI", 4));
  EXPECT_FALSE(ReadSettingsInto(p, SettingsSetPath(p, SET_USER_FOLDER, "Gone").c_str()));
  EXPECT_EQ(r->dm.dmCopies, copies);
  EXPECT_EQ(SettingsSetPath(p, SET_USER_FOLDER, "..\\Escape"), "") << "a listed name is a plain file name";
  // The prompt was made from r, so it is freed before the record.
  FreePrompt(p);
  GlobalFreePtr(r);
}

}  // namespace
