// Companion files, port kinds and the temporary directory.
#include "device_fixture.h"
#include "driver_files.h"
#include "win/files.h"

namespace imgdrv::test {
namespace {

class DriverFilesTest : public DeviceFixture {
 protected:
  std::string Lookup(const ModuleLookup& lookup) {
    char out[PATH_SIZE] = "x";
    const BOOL found = GetModulePathSetting(kPrinter, lookup, out);
    EXPECT_EQ(found != 0, out[0] != '\0');
    return out;
  }
};

TEST_F(DriverFilesTest, PrinterDataComesFirstAndProgramsAreBareNames) {
  AddPrinter("LPT1:");
  SetDependentFiles({"QLFAX.XPI", "QLSPL.EXE", "ocmfaxO.DLL", "IMGENGINE.DLL", "IMGCORE32.DLL"});
  EXPECT_EQ(Lookup(kRenderProgram), "QLSPL.EXE");
  EXPECT_EQ(Lookup(kOutputModule), "ocmfaxO.DLL");
  EXPECT_EQ(Lookup(kRenderLibrary), "IMGENGINE.DLL");
  EXPECT_EQ(Lookup(kCore32Library), "C:\\WINDOWS\\SYSTEM\\IMGCORE32.DLL");

  SetPrinterString("RenderExe", "D:\\TOOLS\\OTHER\\render.exe");  // a full path keeps only its name
  SetPrinterString("Ocm", "../../ocm.dll");
  SetPrinterString("Core32Lib", "mycore32.dll");                  // a bare name gets the system directory
  EXPECT_EQ(Lookup(kRenderProgram), "render.exe");
  EXPECT_EQ(Lookup(kOutputModule), "ocm.dll");
  EXPECT_EQ(Lookup(kCore32Library), "C:\\WINDOWS\\SYSTEM\\mycore32.dll");
  SetPrinterString("Core32Lib", "C:\\LIB\\core32.dll");
  EXPECT_EQ(Lookup(kCore32Library), "C:\\LIB\\core32.dll");
  SetPrinterString("RenderLib", "C:\\LIB\\");  // a folder names no file
  EXPECT_EQ(Lookup(kRenderLibrary), "");

  // A value too long for the buffer is refused, not replaced by the
  // dependent file; so is a full path that does not fit.
  SetPrinterString("Core32Lib", "C:\\" + std::string(PATH_SIZE, 'x') + "\\core32.dll");
  EXPECT_EQ(Lookup(kCore32Library), "");
  SetPrinterString("RenderExe", std::string(PATH_SIZE + 5, 'r') + ".exe");
  EXPECT_EQ(Lookup(kRenderProgram), "");
  SetPrinterString("Core32Lib", std::string(PATH_SIZE - 10, 'c'));  // the system directory would not fit
  EXPECT_EQ(Lookup(kCore32Library), "");
}

TEST_F(DriverFilesTest, DependentFilesMatchTheSuffixCaseSensitively) {
  AddPrinter("LPT1:");
  SetDependentFiles({"qlspl.exe", "README.TXT"});
  EXPECT_EQ(Lookup(kRenderProgram), "");
  SetDependentFiles({});
  EXPECT_EQ(Lookup(kOutputModule), "");
  char out[PATH_SIZE];
  EXPECT_FALSE(FindDependentFileBySuffix("No Such Printer", "SPL.EXE", out, false));
}

TEST_F(DriverFilesTest, PortKinds) {
  struct Case {
    const char* port;
    DWORD attributes;
    SHORT flags;
  } cases[] = {
      {"LPT1:", PRINTER_ATTRIBUTE_LOCAL, PORT_SPOOLED},
      {"LPT1:", PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DIRECT, PORT_LOCAL_RENDER},
      {"FILE:", PRINTER_ATTRIBUTE_LOCAL, PORT_LOCAL_RENDER},
      {"file:", PRINTER_ATTRIBUTE_LOCAL, PORT_LOCAL_RENDER},
      {"C:\\OUT\\page.prn", PRINTER_ATTRIBUTE_LOCAL, PORT_LOCAL_RENDER},
      {"\\\\SERVER\\QUEUE", PRINTER_ATTRIBUTE_LOCAL, PORT_SPOOLED},
      {"C:", PRINTER_ATTRIBUTE_LOCAL, PORT_SPOOLED},
  };
  for (const Case& c : cases) {
    AddPrinter("LPT1:", c.attributes);
    std::strcpy(dev_.szPort, c.port);
    ReadPortAttributes(&dev_);
    EXPECT_EQ(dev_.sPortFlags, c.flags) << c.port << " " << c.attributes;
    DeletePrinterKey();
  }
}

TEST_F(DriverFilesTest, TheTemporaryDirectoryIsAWritableOne) {
  MakeFolder("C:\\MINE");
  MakeFolder("C:\\ALSO");
  struct Case {
    const char* temp;  // null: unset
    const char* tmp;
    const char* chosen;
  } cases[] = {
      {"C:\\MINE", "C:\\ALSO", "C:\\MINE\\"},
      {"C:\\MINE\\", nullptr, "C:\\MINE\\"},
      {"C:\\GONE", "C:\\ALSO", "C:\\ALSO\\"},
      {"C:\\GONE", "C:\\GONE2", "C:\\WINDOWS\\"},
      // TEMP always reads as a Windows path: an empty one is the platform's
      // temporary folder C:\TEMP, which does not exist here.
      {"", "C:\\ALSO", "C:\\ALSO\\"},
  };
  for (const Case& c : cases) {
    SetEnvironmentVariableA("TEMP", c.temp);
    SetEnvironmentVariableA("TMP", c.tmp);
    ChooseTempDirectory(&dev_);
    EXPECT_STREQ(dev_.szTempDir, c.chosen) << (c.temp ? c.temp : "(unset)");
  }
  SetEnvironmentVariableA("TEMP", nullptr);
  SetEnvironmentVariableA("TMP", nullptr);
}

TEST_F(DriverFilesTest, TheWritableTestNeverTouchesAnExistingFile) {
  MakeFolder("C:\\MINE");
  for (unsigned n = 0; n < 65536; n += 4096) {
    // A few files of the names the test uses stay as they are.
    mfp::test::WriteLinuxFile(Linux(("C:\\MINE\\qlimg" + std::to_string(n) + ".tst").c_str()), "keep");
  }
  EXPECT_TRUE(IsDirectoryWritable("C:\\MINE"));
  EXPECT_EQ(Read("C:\\MINE\\qlimg0.tst"), "keep");
  EXPECT_TRUE(IsDirectoryWritable(""));
  EXPECT_FALSE(IsDirectoryWritable(("C:\\" + std::string(250, 'x')).c_str()));
  EXPECT_FALSE(IsDirectoryWritable("C:\\GONE"));
}

}  // namespace
}  // namespace imgdrv::test
