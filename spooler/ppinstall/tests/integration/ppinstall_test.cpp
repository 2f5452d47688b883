// The print-processor installer as the install routine reaches it: loaded
// by name, its export called with a printer name and a processor path, over
// the platform's spooler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spool_test_support.h"
#include "win/module.h"
#include "win/registry.h"

namespace {

// Drives the installer's export through a plain function pointer and judges it from outside: by
// its answer, the printer's processor name, the spooler's processor list and the Driver value in
// the registry. SetUp loads the module and adds "Office Fax", and each test then calls install_
// and reads the state back through the static helpers. In these tests 1 means the processor was
// set on the printer, 2 that the printer already had it, and 0 a failure.
typedef int (*InstallProc)(LPCSTR printer, LPCSTR path);

class PpInstallTest : public mfp::test::SpoolFixture {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so the tests use install_ without
  // checking it.
  void SetUp() override {
    SpoolFixture::SetUp();
    module_ = LoadLibrary("ppinstall");
    ASSERT_NE(module_, nullptr);
    // The cast is unchecked: InstallProc must match the export's real signature.
    install_ = reinterpret_cast<InstallProc>(GetProcAddress(module_, "InstallPrintProcessor"));
    ASSERT_NE(install_, nullptr);
    ASSERT_TRUE(AddTestPrinter("Office Fax", "FILE:"));
  }
  void TearDown() override {
    FreeLibrary(module_);
    SpoolFixture::TearDown();
  }

  // Answers "?" when the printer cannot be opened or read, so a comparison with a real name fails
  // visibly.
  static std::string PrinterProcessor(const char* printer) {
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr)) return "?";
    DWORD needed = 0;
    // The first call has no buffer and only learns the size; the strings of level 2 lie in the
    // same buffer as the structure, so the name is copied out before buf goes.
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> buf(needed);
    std::string name = "?";
    if (GetPrinterA(h, 2, buf.data(), needed, &needed))
      name = reinterpret_cast<PRINTER_INFO_2A*>(buf.data())->pPrintProcessor;
    ClosePrinter(h);
    return name;
  }
  // The registered processors and their module files.
  static std::vector<std::string> Registered() {
    std::vector<std::string> out;
    DWORD needed = 0, count = 0;
    EnumPrintProcessorsA(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buf(needed);
    EnumPrintProcessorsA(nullptr, nullptr, 1, buf.data(), needed, &needed, &count);
    const auto* info = reinterpret_cast<const PRINTPROCESSOR_INFO_1A*>(buf.data());
    for (DWORD i = 0; i < count; ++i) out.push_back(info[i].pName);
    return out;
  }
  // Answers an empty string when the key or its Driver value is missing, because the buffer starts
  // zeroed.
  static std::string DriverOf(const std::string& processor) {
    const std::string key = std::string(MFP_PRINT_PROCESSORS_KEY) + "\\" + processor;
    char value[MAX_PATH] = {};
    HKEY h = nullptr;
    if (RegOpenKey(HKEY_LOCAL_MACHINE, key.c_str(), &h) == ERROR_SUCCESS) {
      DWORD type = 0, n = sizeof value;
      RegQueryValueEx(h, "Driver", nullptr, &type, reinterpret_cast<BYTE*>(value), &n);
      RegCloseKey(h);
    }
    return value;
  }

  HMODULE module_ = nullptr;
  InstallProc install_ = nullptr;
};

TEST_F(PpInstallTest, InstallsOnceThenReportsItInUse) {
  EXPECT_EQ(install_("Office Fax", "C:\\WINDOWS\\SYSTEM\\PPR.DLL"), 1);
  EXPECT_EQ(PrinterProcessor("Office Fax"), "PPR");
  EXPECT_EQ(Registered(), (std::vector<std::string>{"WinPrint", "PPR"}));
  EXPECT_EQ(DriverOf("PPR"), "PPR.DLL");

  EXPECT_EQ(install_("Office Fax", "C:\\WINDOWS\\SYSTEM\\PPR.DLL"), 2);
  EXPECT_EQ(Registered().size(), 2u);

  // A second printer gets the registered processor set, not registered again.
  ASSERT_TRUE(AddTestPrinter("Second Fax", "FILE:"));
  // The answer depends on the printer, not on the registration: PPR is already known, yet setting
  // it on this printer still gives 1.
  EXPECT_EQ(install_("Second Fax", "C:\\WINDOWS\\SYSTEM\\PPR.DLL"), 1);
  EXPECT_EQ(PrinterProcessor("Second Fax"), "PPR");
  EXPECT_EQ(Registered().size(), 2u);
}

TEST_F(PpInstallTest, NamesComeFromTheFileName) {
  struct Case {
    const char* path;
    const char* processor;
    const char* file;
  } cases[] = {
      {"PPR.DLL", "PPR", "PPR.DLL"},                          // no backslash: the whole path
      {"C:\\DRV\\QLPROC", "QLPROC", "QLPROC"},                // no dot: the whole file name
      {"C:\\DRV\\my.print.dll", "my.print", "my.print.dll"},  // only the last extension goes
  };
  // All cases use one printer in turn. Each answers 1 because its name differs from the one the
  // case before left there; a repeated name would answer 2.
  for (const Case& c : cases) {
    EXPECT_EQ(install_("Office Fax", c.path), 1) << c.path;
    EXPECT_EQ(PrinterProcessor("Office Fax"), c.processor) << c.path;
    EXPECT_EQ(DriverOf(c.processor), c.file) << c.path;
  }
}

TEST_F(PpInstallTest, AProcessorKnownInAnotherCaseIsNotRegisteredAgain) {
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>("ppr.dll"), const_cast<LPSTR>("ppr")));
  EXPECT_EQ(install_("Office Fax", "C:\\WINDOWS\\SYSTEM\\PPR.DLL"), 1);
  // The printer gets the name as the path spells it, while the list keeps the earlier spelling.
  EXPECT_EQ(PrinterProcessor("Office Fax"), "PPR");
  EXPECT_EQ(Registered(), (std::vector<std::string>{"WinPrint", "ppr"}));
  EXPECT_EQ(DriverOf("ppr"), "ppr.dll");  // the registration stays as it was
}

TEST_F(PpInstallTest, FailuresAnswerZeroAndLeaveThePrinter) {
  EXPECT_EQ(install_("No Such Printer", "C:\\WINDOWS\\SYSTEM\\PPR.DLL"), 0);
  EXPECT_EQ(install_("Office Fax", "C:\\WINDOWS\\SYSTEM\\"), 0);          // no file name
  EXPECT_EQ(install_("Office Fax", "C:\\WINDOWS\\SYSTEM\\a:b.DLL"), 0);   // the spooler refuses the file
  EXPECT_EQ(install_("Office Fax", nullptr), 0);
  // Checked after all four calls, so none of them may have changed the printer or left a
  // registration behind.
  EXPECT_EQ(PrinterProcessor("Office Fax"), "WinPrint");
  EXPECT_EQ(Registered(), std::vector<std::string>{"WinPrint"});
}

}  // namespace
