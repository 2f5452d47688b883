// mfp-printer run as a program: a printer set up in the root is one the
// spooler, the settings core and the print processor know.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "test_support.h"
#include "ui16/caps.h"
#include "ui16/printer_data.h"
#include "ui16/printer_values.h"
#include "ui16/stored_values.h"
#include "ui16/gui.h"
#include "win/module.h"
#include "win/spooler.h"
#include "win/windowsx.h"

namespace {

// Each test runs the built program on the fixture's root, then asks the libraries in the test's
// own process about the same root. What was stored is thereby checked apart from what the program
// prints.
class MfpPrinterTest : public mfp::test::RootFixture {
 protected:
  mfp::test::ProgramResult Run(const std::vector<std::string>& args) {
    return mfp::test::RunBuiltProgram(root_, "mfp-printer", args);
  }
  static std::string ProcessorOf(const char* printer) {
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr)) return "(no printer)";
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> buf(needed);
    GetPrinterA(h, 2, buf.data(), needed, &needed);
    ClosePrinter(h);
    // The name points into `buf`; returning a std::string copies it before the buffer goes.
    return reinterpret_cast<PRINTER_INFO_2A*>(buf.data())->pPrintProcessor;
  }
};

TEST_F(MfpPrinterTest, SetsUpASampleModelPrinter) {
  const auto r = Run({"add", "Office Fax", "VERANTO 7140"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The model was named with a space, while its file name has none.
  EXPECT_NE(r.out.find("model file C:\\WINDOWS\\SYSTEM\\VERANTO7140.XPI (VERANTO 7140)\n"), std::string::npos);
  EXPECT_NE(r.out.find("print processor PPR\n"), std::string::npos);

  EXPECT_EQ(ProcessorOf("Office Fax"), "PPR");
  QLDEVMODE stored;
  ASSERT_EQ(GetDevMode("Office Fax", &stored), 1);
  EXPECT_STREQ(stored.dm.dmDeviceName, "Office Fax");
  EXPECT_STREQ(stored.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\VERANTO7140.XPI");
  EXPECT_EQ(stored.dm.dmPrintQuality, 200);
  LPDEVICE_INFO di = GetDeviceInfo("Office Fax", nullptr);
  ASSERT_NE(di, nullptr);
  EXPECT_EQ(di->dwSources, 1u);
  GlobalFreePtr(di);
  // With a null output the call returns just the number of papers.
  EXPECT_EQ(GuiDeviceCapabilities("Office Fax", DC_PAPERS, nullptr), 3);

  const auto show = Run({"show", "Office Fax"});
  ASSERT_EQ(show.code, 0) << show.err;
  // Whole lines with their padding, so a change to the label width in show.cpp breaks these
  // checks.
  for (const char* line : {"Printer Office Fax\n", "  print processor    PPR\n",
                           "  resolution         200 x 100 dpi (row 0, Windows value 100)\n",
                           "  page language      Image\n", "  resolutions        200 x 100, 200 x 200, 300 x 300 dpi\n"})
    EXPECT_NE(show.out.find(line), std::string::npos) << line << show.out;
  const auto fields = Run({"show", "Office Fax", "--fields"});
  EXPECT_NE(fields.out.find("gui_info.ulOEMOffset = 848\n"), std::string::npos);
}

TEST_F(MfpPrinterTest, TakesAModelTextAnIniAndAPort) {
  const std::string ini = root_ + "/settings.ini";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(ini) << "[PrinterSettings]\r\nOrientation=2\r\nNumCustomSizes=1\r\nCustomName0=Card\r\n"
                        "CustomWidth0=12700\r\nCustomLength0=20320\r\nCustomMetric0=0\r\n";
  const std::string model = std::string(MFP_SOURCE_DIR_PATH) + "/resources/models/verantop4100.xpt";
  // The command line is UTF-8, where the accented letter takes two bytes; the program must convert
  // it to the single byte used in the name below.
  const auto r = Run({"add", "Laser \xc3\xa9t\xc3\xa9", model, "--ini", ini, "--port", "C:\\OUT\\laser.prn"});
  ASSERT_EQ(r.code, 0) << r.err;
  const char* printer = "Laser \xe9t\xe9";  // Windows-1252 inside the system
  QLDEVMODE stored;
  ASSERT_EQ(GetDevMode(printer, &stored), 1);
  EXPECT_EQ(stored.dm.dmOrientation, 2);
  LPSIZE_INFO sizes = nullptr;
  EXPECT_EQ(GetCustomSizes(printer, nullptr, &sizes), 1);
  GlobalFreePtr(sizes);
  const auto show = Run({"show", "Laser \xc3\xa9t\xc3\xa9"});
  EXPECT_NE(show.out.find("  port               C:\\OUT\\laser.prn\n"), std::string::npos) << show.out;
  // The sizes in the INI are hundredths of a millimetre: 12700 gives 127.0 and 20320 gives 203.2.
  EXPECT_NE(show.out.find("  custom sizes       257 \"Card\" 127.0 x 203.2 mm\n"), std::string::npos) << show.out;
}

// A model of the printer build is set up on drvui16: its record is the
// printer build's, its output module is named in printer data, and the
// module answers the model's own papers at their own sizes.
TEST_F(MfpPrinterTest, SetsAPrinterBuildModelUpOnThePrinterBuildsModule) {
  const auto r = Run({"add", "Colour Office", "VERANTOC7300"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("output module ocmprn.DLL\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("user-interface module DRVUI16.DLL: default settings stored"), std::string::npos) << r.out;

  char ocm[64] = {};
  DWORD type = 0, needed = 0;
  ASSERT_EQ(w9xGetPrinterData("Colour Office", "Ocm", &type, reinterpret_cast<LPBYTE>(ocm), sizeof ocm, &needed),
            0u);
  EXPECT_STREQ(ocm, "ocmprn.DLL");
  // Larger than the record on purpose, so that `needed` reports the stored length and not the
  // buffer's limit.
  std::vector<BYTE> record(4096);
  ASSERT_EQ(w9xGetPrinterData("Colour Office", "Default DevMode", &type, record.data(), DWORD(record.size()),
                              &needed),
            0u);
  // This length is also how show recognises a record of the printer build.
  EXPECT_EQ(needed, 2399u);

  HMODULE ui = LoadLibrary("drvui16");
  ASSERT_NE(ui, nullptr) << mfp::LastModuleLoadError();
  // decltype takes only the function's type. The call itself goes to the export of the module just
  // loaded, not to a function of the same name in the test program.
  auto papers = reinterpret_cast<decltype(&GUIPAPERS)>(GetProcAddress(ui, "GUIPAPERS"));
  auto sizes = reinterpret_cast<decltype(&GUIPAPERSIZE)>(GetProcAddress(ui, "GUIPAPERSIZE"));
  ASSERT_TRUE(papers != nullptr && sizes != nullptr);
  // The private part begins directly after the public DEVMODE, and the paper exports take a
  // pointer to that part.
  auto* priv = reinterpret_cast<LPDDIGUIINFO>(record.data() + sizeof(DEVMODE));
  SHORT numbers[16] = {};
  struct {
    SHORT x, y;
  } dims[16] = {};
  // The count is asserted before the arrays are filled, so nine entries are known to fit in the
  // sixteen provided.
  ASSERT_EQ(papers(priv, nullptr), 9);
  ASSERT_EQ(papers(priv, numbers), 9);
  ASSERT_EQ(sizes(priv, dims), 9);
  // The order matters as well as the numbers: entry i here is also entry i of the sizes checked
  // below.
  const SHORT want[] = {1, 5, 7, 8, 9, 11, 20, 27, 256};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(numbers[i], want[i]) << i;
  EXPECT_EQ(dims[0].x, 2159);  // Letter as it is, not the fax page
  EXPECT_EQ(dims[0].y, 2794);
  EXPECT_EQ(dims[4].x, 2100);  // A4
  EXPECT_EQ(dims[4].y, 2970);
  FreeLibrary(ui);
}

// show asks each printer's own user-interface module: the record is read
// in the view of its build, the capabilities are the build's answers (the
// printer build's true paper sizes, not the fax page), and custom sizes
// carry the build's numbers.
TEST_F(MfpPrinterTest, ShowsEachPrinterAsItsOwnBuildAnswers) {
  const std::string ini = root_ + "/card.ini";
  std::ofstream(ini) << "[PrinterSettings]\r\nNumCustomSizes=1\r\nCustomName0=Card\r\n"
                        "CustomWidth0=12700\r\nCustomLength0=20320\r\nCustomMetric0=0\r\n";
  // Both cases use the same INI, so differences in the expected lines come from the model and its
  // build: the one card size is number 257 on the fax printer and 448 on the printer build's.
  // Letter likewise shows as 216.2 x 305.6 mm on the first and 215.9 x 279.4 mm on the second.
  struct Case {
    const char* printer;
    const char* model;
    std::vector<std::string> lines;
    const char* field;
  } cases[] = {
      {"Office Fax", "VERANTO7140",
       {"  settings module    FAXUI16.DLL\n", "Settings (fax build's record, 2469 bytes)\n",
        "  resolution         200 x 100 dpi (row 0, Windows value 100)\n", "  page language      Image\n",
        "  custom sizes       257 \"Card\" 127.0 x 203.2 mm\n",
        "                         1  Letter                       216.2 x 305.6 mm\n"},
       "gui_info.ulOEMOffset = 848\n"},
      {"Colour Office", "VERANTOC7300",
       {"  settings module    DRVUI16.DLL\n", "Settings (printer build's record, 2399 bytes)\n",
        "  media              row 1\n", "  resolutions        600 x 600, 1200 x 1200 dpi\n",
        "  custom sizes       448 \"Card\" 127.0 x 203.2 mm\n",
        "  papers                 1  Letter                       215.9 x 279.4 mm\n",
        "                       448  Card                         127.0 x 203.2 mm\n", "  page language      PCL6\n"},
       "gui_info.ulOEMOffset = 1248\n"},
  };
  // The printers share one root, so the second is set up and shown while the first is still
  // installed, and each must still get its own module.
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"add", c.printer, c.model, "--ini", ini}).code, 0) << c.model;
    const auto show = Run({"show", c.printer, "--fields"});
    ASSERT_EQ(show.code, 0) << show.err;
    for (const std::string& line : c.lines) EXPECT_NE(show.out.find(line), std::string::npos) << line << show.out;
    EXPECT_NE(show.out.find(c.field), std::string::npos) << c.model;
  }
}

// Exit code 1 stands for a request that could not be carried out, 2 for a command line that is
// incomplete or unknown.
TEST_F(MfpPrinterTest, RefusesWhatItCannotSetUp) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* error;
  } cases[] = {
      {{"add", "Fax", "NO SUCH MODEL"}, 1, "no model file or sample model 'NO SUCH MODEL'"},
      {{"add", "A printer name well beyond thirty-two characters", "VERANTO7140"}, 1, "1 to 32 characters"},
      {{"add", "Fax"}, 2, "add needs a printer and a model"},
      {{"show"}, 2, "show needs a printer"},
      {{"frob"}, 2, "unknown command frob"},
      {{"show", "Nobody"}, 1, ""},
  };
  // An empty expected error is found in any text, so for the unknown printer "Nobody" only the
  // exit code is really checked.
  for (const Case& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[0];
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  // Kept out of the table because the refusal depends on an earlier success: the first add must
  // work for the second to meet an existing printer.
  ASSERT_EQ(Run({"add", "Fax", "VERANTO7140"}).code, 0);
  const auto again = Run({"add", "Fax", "VERANTO7140"});
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("the spooler refused the printer: the printer already exists"), std::string::npos)
      << again.err;
}

}  // namespace
