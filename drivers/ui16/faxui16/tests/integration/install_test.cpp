// The install routine as the printer driver starts it (GUIGETVALUE group
// 0x0100, item 0x0002) on a printer of the platform's spooler: the printer
// data it writes, the font installer it starts and the print processor it
// installs through ppinstall.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "gui_test_support.h"
#include "ui16/driver_files.h"
#include "ui16/printer_data.h"
#include "ui16/stored_values.h"
#include "win/registry.h"
#include "win/spooler.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace {

using guitest::GuiTest;

const char kIni[] =
    "[PrinterDriver]\r\n"
    "Core32Lib=CORE32.DLL\r\n"
    "FontLst=FONTS.LST\r\n"
    "FontInstaller=FONT INST.EXE\r\n"
    "Overlays=C:\\OVERLAYS\r\n"
    "Empty=\r\n"
    "\r\n"
    "[PrinterSettings]\r\n"
    "NumCustomSizes=1\r\n"
    "CustomName0=Card\r\nCustomWidth0=12700\r\nCustomLength0=20320\r\nCustomMetric0=0\r\n";

class InstallTest : public GuiTest {
 protected:
  // A printer of the spooler whose driver files are a model, the INI and
  // the named files.
  void AddSpoolPrinter(const std::string& printer, const std::string& modelFile, const std::vector<uint8_t>& xpi,
                  const std::string& modelName, std::vector<std::string> files) {
    coretest::WriteFileBytes(coretest::SystemDir(root_) + "/" + modelFile, xpi.data(), xpi.size());
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<LPSTR>(printer.c_str());
    info.pPortName = const_cast<LPSTR>("FILE:");
    info.pDriverName = const_cast<LPSTR>(modelName.c_str());
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(h, nullptr);
    ClosePrinter(h);
    files.insert(files.begin(), {modelFile, "FAX.DRV"});
    coretest::InstallPrinter(printer, modelName, {files, "", "", "FAX.DRV"});
  }
  std::string Text(const char* printer, const char* name) {
    char value[DRIVER_PATH_SIZE] = {};
    DWORD type = 0, needed = 0;
    if (w9xGetPrinterData(printer, name, &type, reinterpret_cast<LPBYTE>(value), sizeof value, &needed) !=
        ERROR_SUCCESS)
      return "(missing)";
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(needed, std::strlen(value) + 1);  // stored with its terminator
    return value;
  }
  static std::string Processor(const char* printer) {
    HANDLE h = nullptr;
    OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr);
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> buf(needed);
    GetPrinterA(h, 2, buf.data(), needed, &needed);
    ClosePrinter(h);
    return reinterpret_cast<PRINTER_INFO_2A*>(buf.data())->pPrintProcessor;
  }
  static DWORD ProcessorCount() {
    DWORD needed = 0, count = 0;
    EnumPrintProcessorsA(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buf(needed);
    EnumPrintProcessorsA(nullptr, nullptr, 1, buf.data(), needed, &needed, &count);
    return count;
  }
  void Install(QLDEVMODE& r) { EXPECT_EQ(GetValue(GUI_VALUE_INSTALL, &r.gui), 0); }
};

TEST_F(InstallTest, WritesThePrinterDataAndInstallsTheProcessorOnce) {
  AddSpoolPrinter("Office Colour", "VERANTOC5200.XPI", coretest::SampleModel("VERANTOC5200"), "VERANTO C5200",
             {"VERANTO.INI", "INPP.EXE", "PPR.DLL", "CORE32.DLL", "FONT INST.EXE"});
  coretest::WriteFileBytes(coretest::SystemDir(root_) + "/VERANTO.INI", kIni, sizeof kIni - 1);
  // The font installer: a program that writes down how it was started.
  const std::string installer = coretest::SystemDir(root_) + "/FONT INST.EXE";
  std::filesystem::copy_file(std::string(MFP_BUILD_DIR_PATH) + "/bin/proc_argv_dump", installer);
  const std::string dump = root_ + "/font-installer.dump";
  setenv("PROC_DUMP_FILE", dump.c_str(), 1);

  QLDEVMODE r = Defaults("Office Colour");
  Install(r);

  EXPECT_EQ(Text("Office Colour", "Core32Lib"), "C:\\WINDOWS\\SYSTEM\\CORE32.DLL");
  EXPECT_EQ(Text("Office Colour", "FontLst"), "FONTS.LST");  // no such driver file: the value itself
  EXPECT_EQ(Text("Office Colour", "FontInstaller"), "C:\\WINDOWS\\SYSTEM\\FONT INST.EXE");
  EXPECT_EQ(Text("Office Colour", "Overlays"), "(missing)");
  EXPECT_EQ(Text("Office Colour", "Empty"), "(missing)");
  EXPECT_EQ(GetArbitraryMargins("Office Colour"), 0u);  // every margin row is symmetric

  LPDEVICE_INFO di = GetDeviceInfo("Office Colour", nullptr);
  ASSERT_NE(di, nullptr);
  EXPECT_EQ(std::memcmp(di, &GuiInfo(&r)->DeviceInfo, sizeof *di), 0);
  GlobalFreePtr(di);
  EXPECT_EQ(GetMemory("Office Colour"), 48);  // the memory row of the 64 installed

  LPSTR subs = nullptr;
  const DWORD subSize = GetFontSubs("Office Colour", &subs);
  ASSERT_GT(subSize, 0u);
  EXPECT_STREQ(subs, "Arial");
  EXPECT_STREQ(subs + 6, "Swiss");
  GlobalFreePtr(subs);

  LPSIZE_INFO sizes = nullptr;
  EXPECT_EQ(GetCustomSizes("Office Colour", nullptr, &sizes), 1);
  EXPECT_STREQ(sizes[0].tcName, "Card");
  GlobalFreePtr(sizes);

  EXPECT_EQ(Processor("Office Colour"), "PPR");
  EXPECT_EQ(ProcessorCount(), 2u);
  EXPECT_TRUE(Traced("   Calling InstallPrintProcessor(Office Colour,C:\\WINDOWS\\SYSTEM\\PPR.DLL)\n"));
  EXPECT_TRUE(Traced("   Print processor successfully installed.\n"));
  EXPECT_TRUE(Traced("   sizeof(DEVMODE)=148  sizeof(DDIGUIINFO)=2321\n"
                     "   sizeof(GUIINFO)=848  sizeof(bGuiPrivate)=1708\n"
                     "   ulOEMOffset=848  ulOEMSize=860\n"));

  // The font installer ran hidden, its whole path one word.
  for (int i = 0; i < 500 && access(dump.c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string started = coretest::ReadFileText(dump);
  EXPECT_NE(started.find(std::string("cmdline=\"C:\\WINDOWS\\SYSTEM\\FONT INST.EXE\"") + '\0'), std::string::npos)
      << started;
  EXPECT_NE(started.find(std::string("show=0") + '\0'), std::string::npos);
  unsetenv("PROC_DUMP_FILE");

  // A second install does not register the processor again.
  Install(r);
  EXPECT_TRUE(Traced("   Print processor already installed.\n"));
  EXPECT_EQ(ProcessorCount(), 2u);
  EXPECT_EQ(Processor("Office Colour"), "PPR");
}

TEST_F(InstallTest, MissingFilesSkipTheirSteps) {
  // No INI, no installer module, no font installer.
  AddSpoolPrinter("Office Fax", "VERANTO7140.XPI", coretest::SampleModel("VERANTO7140"), "VERANTO 7140", {});
  QLDEVMODE r = Defaults("Office Fax");
  Install(r);
  EXPECT_TRUE(Traced("   No INI file.\n"));
  EXPECT_FALSE(Traced("InstallPrintProcessor"));
  EXPECT_EQ(Processor("Office Fax"), "WinPrint");
  LPDEVICE_INFO di = GetDeviceInfo("Office Fax", nullptr);
  EXPECT_EQ(di->dwSources, 0x1u);
  GlobalFreePtr(di);
  EXPECT_EQ(GetMemory("Office Fax"), 0);  // the model lists no memory
  LPSTR subs = nullptr;
  EXPECT_EQ(GetFontSubs("Office Fax", &subs), 0u);  // no resident fonts

  // An installer module but no print processor among the files: loaded,
  // not called.
  coretest::InstallPrinter("Office Fax", "VERANTO 7140", {{"VERANTO7140.XPI", "INPP.EXE"}, "", "", "FAX.DRV"});
  Install(r);
  EXPECT_FALSE(Traced("Calling InstallPrintProcessor"));
  // A font installer that is not there is traced.
  coretest::InstallPrinter("Office Fax", "VERANTO 7140", {{"VERANTO7140.XPI", "FONT.EXE"}, "", "", "FAX.DRV"});
  Install(r);
  EXPECT_TRUE(Traced("ERROR: WinExec(C:\\WINDOWS\\SYSTEM\\FONT.EXE) failed.  rc=2\n"));
}

TEST_F(InstallTest, AsymmetricMarginsAndDiskMemory) {
  const std::string text =
      "model \"ASYM\"\npdl pcl5\nnative-options 0x2\nnative-memory 16\ndisk-memory 100\n"
      "memory total=16 avail=12\n"
      "margin papers=1 orientation=3 resolution=300 left=10 top=10 right=10 bottom=10\n"
      "margin-fallback resolution=300 left=10 top=10 right=10 bottom=20\nlanguage 9\n";
  std::vector<uint8_t> xpi;
  std::string error;
  ASSERT_TRUE(xpic::CompileXpi(text, ".", &xpi, &error)) << error;
  AddSpoolPrinter("Asym", "ASYM.XPI", xpi, "ASYM", {});
  QLDEVMODE r = Defaults("Asym");
  Install(r);
  EXPECT_EQ(GetArbitraryMargins("Asym"), 1u);  // the fallback row counts too
  EXPECT_EQ(GetMemory("Asym"), 12 + 100);
}

}  // namespace
