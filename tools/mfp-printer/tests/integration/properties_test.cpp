// mfp-printer properties: the printer's sheet opened through its driver,
// played by a script; what is stored after OK and after Cancel, the pages'
// pictures, and scripts that cannot be played.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "faxrec/records.h"
#include "file_test_support.h"
#include "program_run.h"
#include "test_support.h"
#include "ui16/printer_data.h"
#include "win/errors.h"
#include "win/printerdata.h"
#include "win/registry.h"

namespace {

class PropertiesTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    ASSERT_EQ(Run({"add", "Office Fax", "VERANTO 7140"}).code, 0);
    ASSERT_EQ(GetDevMode("Office Fax", &before_), 1);
  }
  mfp::test::ProgramResult Run(const std::vector<std::string>& args) {
    return mfp::test::RunBuiltProgram(root_, "mfp-printer", args);
  }
  std::string Script(const std::string& text) {
    const std::string path = root_ + "/sheet.ui";
    std::ofstream(path) << text;
    return path;
  }
  // The user's "CoverPageUI", empty when there is none.
  std::vector<BYTE> CoverPageUI() {
    std::vector<BYTE> value(sizeof(FAXCOVERPAGEINFO));
    DWORD size = DWORD(value.size()), type = 0;
    HKEY key = nullptr;
    if (RegOpenKey(HKEY_CURRENT_USER, FAX_KEY, &key) != ERROR_SUCCESS) return {};
    const LONG rc = RegQueryValueEx(key, FAX_VALUE_COVERPAGEUI, nullptr, &type, value.data(), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? value : std::vector<BYTE>{};
  }
  QLDEVMODE Stored() {
    QLDEVMODE r{};
    EXPECT_EQ(GetDevMode("Office Fax", &r), 1);
    return r;
  }
  QLDEVMODE before_{};
};

TEST_F(PropertiesTest, OkStoresTheSenderAndTheSettings) {
  const auto r = Run({"properties", "Office Fax", "--script",
                      Script("dialog \"Office Fax Document Settings\"\npage 1\nset 3151 \"J\xc3\xbcrgen\"\n"
                             "set 3152 \"Velloran\"\nclick OK\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "settings stored\n");
  const std::vector<BYTE> cover = CoverPageUI();
  ASSERT_EQ(cover.size(), sizeof(FAXCOVERPAGEINFO));
  FAXCOVERPAGEINFO c;
  std::memcpy(&c, cover.data(), sizeof c);
  EXPECT_STREQ(c.SenderInfo.UserName, "J\xfcrgen");  // Windows-1252 inside the system
  EXPECT_STREQ(c.SenderInfo.Company, "Velloran");
  // The stored settings are the ones the sheet was opened with, the model's
  // name and the folder of driver files settled as the sheet started.
  QLDEVMODE after = Stored();
  EXPECT_STREQ(after.gui.gui_info.tcModelName, "VERANTO 7140");
  EXPECT_STREQ(after.gui.gui_info.tcDir, "C:\\WINDOWS\\SYSTEM");
  std::memcpy(after.gui.gui_info.tcModelName, before_.gui.gui_info.tcModelName, sizeof after.gui.gui_info.tcModelName);
  std::memcpy(after.gui.gui_info.tcDir, before_.gui.gui_info.tcDir, sizeof after.gui.gui_info.tcDir);
  EXPECT_EQ(std::memcmp(&after, &before_, sizeof after), 0);
}

TEST_F(PropertiesTest, CancelStoresNothing) {
  const auto r = Run({"properties", "Office Fax", "--script",
                      Script("dialog \"Office Fax Document Settings\"\npage 1\nset 3151 \"Anna\"\nclick CANCEL\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "nothing stored (cancelled, or nothing changed)\n");
  EXPECT_TRUE(CoverPageUI().empty());
  const QLDEVMODE after = Stored();
  EXPECT_EQ(std::memcmp(&after, &before_, sizeof after), 0);
}

TEST_F(PropertiesTest, EveryPageIsDrawnAsTheSheetOpens) {
  const std::string folder = root_ + "/pages";
  const auto r = Run({"properties", "Office Fax", "--picture", folder});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* name : {"1-paper.png", "2-sender-information.png", "3-address-book.png"}) {
    const std::string path = folder + "/" + name;
    EXPECT_NE(r.out.find("picture " + path + "\n"), std::string::npos) << r.out;
    const std::string png = mfp::test::ReadLinuxFile(path);
    ASSERT_GT(png.size(), 8u) << path;
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
  EXPECT_NE(r.out.find("nothing stored"), std::string::npos);
}

TEST_F(PropertiesTest, AScriptThatCannotBePlayedIsNamedByItsLine) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"dialog \"Office Fax Document Settings\"\npage 1\nset 3999 \"x\"\n", "line 3"},
      {"dialog \"Office Fax Document Settings\"\nfrobnicate 1\n", "line 2"},
      {"dialog \"Somebody Else\"\nclick OK\n", "line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto r = Run({"properties", "Office Fax", "--script", Script(c.script)});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_TRUE(CoverPageUI().empty());
  }
  EXPECT_EQ(Run({"properties", "No Such Printer"}).code, 1);
  EXPECT_EQ(Run({"properties", "Office Fax", "--script"}).code, 2);
}

// A printer of the printer build whose driver INI offers the Settings
// page: its pages drawn as the sheet opens, and the factory settings of
// the Settings page committed by OK and stored.
class PrinterBuildPropertiesTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    mfp::test::WriteLinuxFile(root_ + "/edit.ini", "[PrinterDriver]\r\nAllowEditDEVMODE=1\r\n");
    ASSERT_EQ(Run({"add", "Office Laser", "VERANTOP6500", "--ini", root_ + "/edit.ini"}).code, 0);
  }
  mfp::test::ProgramResult Run(const std::vector<std::string>& args) {
    return mfp::test::RunBuiltProgram(root_, "mfp-printer", args);
  }
};

TEST_F(PrinterBuildPropertiesTest, ThePagesAreDrawnAndTheSettingsPageCommits) {
  const std::string folder = root_ + "/pages";
  const std::string script = root_ + "/sheet.ui";
  mfp::test::WriteLinuxFile(script, "dialog \"Office Laser\"\npage 4\nclick 1730\ndialog 1081\nclick 1732\n"
                                    "dialog \"Office Laser\"\nclick OK\n");
  const auto r = Run({"properties", "Office Laser", "--script", script, "--picture", folder});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* name : {"1-setup.png", "2-paper.png", "3-fonts.png", "4-options.png", "5-settings.png"}) {
    const std::string png = mfp::test::ReadLinuxFile(folder + "/" + name);
    ASSERT_GT(png.size(), 8u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
  EXPECT_NE(r.out.find("settings stored\n"), std::string::npos) << r.out;
}

// A colour printer of the printer build: the Colour and Fonts pages drawn
// as the sheet opens, their changes committed by OK and stored, nothing by
// Cancel.
TEST_F(PrinterBuildPropertiesTest, TheColourAndFontsPagesCommitByOkOnly) {
  ASSERT_EQ(Run({"add", "Office Colour", "VERANTOC7300"}).code, 0);
  const std::string folder = root_ + "/colour-pages";
  const std::string script = root_ + "/colour.ui";
  const std::string changes = "dialog \"Office Colour\"\npage 2\nclick 1209\nexpect-checked 1209\n"
                              "page 3\nclick 1810\nexpect-checked 1810\n";
  mfp::test::WriteLinuxFile(script, changes + "click CANCEL\n");
  auto r = Run({"properties", "Office Colour", "--script", script});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("nothing stored"), std::string::npos) << r.out;

  mfp::test::WriteLinuxFile(script, changes + "click OK\n");
  r = Run({"properties", "Office Colour", "--script", script, "--picture", folder});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* name : {"3-colour.png", "4-fonts.png"}) {
    const std::string png = mfp::test::ReadLinuxFile(folder + "/" + name);
    ASSERT_GT(png.size(), 8u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
  EXPECT_NE(r.out.find("settings stored\n"), std::string::npos) << r.out;
}

// A printer-data value of the printer (empty when none).
std::vector<BYTE> PrinterValue(const char* printer, LPSTR name, size_t most) {
  std::vector<BYTE> value(most);
  DWORD type = 0, needed = 0;
  std::string device = printer;
  if (DrvGetPrinterData(device.data(), name, &type, value.data(), int(value.size()), &needed) != ERROR_SUCCESS)
    return {};
  value.resize(needed);
  return value;
}

// The zero-ended text at `offset` of a stored record.
std::string TextAt(const std::vector<BYTE>& bytes, size_t offset, size_t size) {
  if (bytes.size() < offset + size) return "";
  const char* text = reinterpret_cast<const char*>(bytes.data() + offset);
  return std::string(text, strnlen(text, size));
}

// Offsets of the printer build's stored settings record (2399 bytes) and
// of a watermark record (888 bytes) in the "Watermarks" value.
constexpr size_t kRecordSize = 2399, kWMType = 276, kWMString = 292, kOverlayFile = 521, kWatermarkName = 4;

// The printer's own sheet (the printers folder's): its Setup page's
// Watermarks button makes a text watermark, both OKs store the list and
// the settings that choose it; a Cancel of the sheet stores neither.
TEST_F(PrinterBuildPropertiesTest, ThePrinterSheetMakesAWatermarkThatIsStored) {
  const std::string script = root_ + "/watermark.ui";
  const std::string make =
      "dialog \"Office Laser\"\nclick 5301\ndialog 1040\nclick 1718\ndialog 1045\nclick 1753\n"
      "dialog 1041\nset 1507 \"DRAFT\"\nclick 1722\n"
      "dialog \"Watermarks\"\nselect 1405 \"DRAFT\"\nclick 1702\n"
      "dialog \"Office Laser\"\nexpect-text 5402 \"DRAFT\"\n";
  mfp::test::WriteLinuxFile(script, make + "click CANCEL\n");
  auto r = Run({"properties", "Office Laser", "--printer-sheet", "--script", script});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "nothing stored (cancelled, or nothing changed)\n");
  EXPECT_TRUE(PrinterValue("Office Laser", const_cast<LPSTR>("Watermarks"), 8 * 888).empty());

  mfp::test::WriteLinuxFile(script, make + "click OK\n");
  r = Run({"properties", "Office Laser", "--printer-sheet", "--script", script});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "settings stored\n");
  const std::vector<BYTE> list = PrinterValue("Office Laser", const_cast<LPSTR>("Watermarks"), 8 * 888);
  ASSERT_EQ(list.size(), 888u);
  EXPECT_EQ(TextAt(list, kWatermarkName, 66), "DRAFT");
  const std::vector<BYTE> stored = PrinterValue("Office Laser", INT_PD_DEFAULT_DEVMODE, kRecordSize + 16);
  ASSERT_EQ(stored.size(), kRecordSize);
  // A PostScript printer draws a plain text itself: type 5, the text in
  // the settings.
  DWORD type = 0;
  std::memcpy(&type, stored.data() + kWMType, sizeof type);
  EXPECT_EQ(type, 5u);
  EXPECT_EQ(TextAt(stored, kWMString, 64), "DRAFT");
}

// The document defaults' sheet: the Paper page's overlays dialog reads
// another folder and chooses an overlay of this model, and the sheet's OK
// stores it.
TEST_F(PrinterBuildPropertiesTest, AnOverlayChosenFromThePaperPageIsStored) {
  mfp::test::WriteLinuxFile(root_ + "/c/FORMS/0000002A.OVL",
                            std::string("PS(,VERANTOP6500.XPI,9,1,600,1,Order form") + std::string(300, '\0'));
  const std::string script = root_ + "/overlay.ui";
  mfp::test::WriteLinuxFile(script,
                            "dialog \"Office Laser\"\npage 1\nclick 5306\ndialog 1070\nclick 1737\n"
                            "dialog 1073\nset 1527 \"C:\\\\FORMS\"\nclick 1742\n"
                            "dialog 1070\nexpect-item 1407 0 \"Order form\"\n"
                            "select 1343 \"Print with an overlay\"\nselect 1407 \"Order form\"\nclick 1702\n"
                            "dialog \"Office Laser\"\nclick OK\n");
  const auto r = Run({"properties", "Office Laser", "--script", script});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "settings stored\n");
  const std::vector<BYTE> stored = PrinterValue("Office Laser", INT_PD_DEFAULT_DEVMODE, kRecordSize + 16);
  ASSERT_EQ(stored.size(), kRecordSize);
  EXPECT_EQ(TextAt(stored, kOverlayFile, 13), "0000002A.OVL");
}

}  // namespace
