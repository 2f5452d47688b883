// A device record as ENABLE leaves it (a settings copy with the printer's
// name), in a fresh root with the spooler, for the tests of the driver's
// inner functions.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "pdevice.h"
#include "spool_test_support.h"
#include "win/registry.h"
#include "win/windowsx.h"

namespace imgdrv::test {

class DeviceFixture : public mfp::test::SpoolFixture {
 protected:
  static constexpr const char* kPrinter = "QL Printer";
  static constexpr const char* kModel = "Velloran QL Fax";

  void SetUp() override {
    SpoolFixture::SetUp();
    std::memset(&dev_, 0, sizeof dev_);
    settings_.assign(PUBLIC_SIZE + 64 + SCRATCH_TABLE_SIZE, 0);
    dev_.lpDevMode = reinterpret_cast<LPDEVMODE>(settings_.data());
    dev_.lpGui = reinterpret_cast<LPDDIGUIINFO>(settings_.data() + PUBLIC_SIZE);
    std::strcpy(dev_.lpDevMode->dmDeviceName, kPrinter);
    dev_.lpWork1 = static_cast<LPBYTE>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, WORK_BUFFER_SIZE));
  }
  void TearDown() override {
    GlobalFreePtr(dev_.lpWork1);
    SpoolFixture::TearDown();
  }

  // A printer of the test model on `port`.
  void AddPrinter(const char* port, DWORD attributes = PRINTER_ATTRIBUTE_LOCAL) {
    ASSERT_TRUE(AddTestPrinter(kPrinter, port, "WinPrint", attributes));
  }

  static void DeletePrinterKey() {
    RegDeleteKey(HKEY_LOCAL_MACHINE, (std::string(MFP_PRINTERS_KEY) + "\\" + kPrinter).c_str());
  }

  // The installed driver's dependent files (each entry ends in a zero).
  static void SetDependentFiles(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& e : entries) list += e + '\0';
    list += '\0';
    HKEY key;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, (std::string(MFP_DRIVERS_KEY) + "\\" + kModel).c_str(), &key),
              ERROR_SUCCESS);
    RegSetValueEx(key, "Dependent Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                  DWORD(list.size()));
    RegCloseKey(key);
  }

  // C:\TEMP as the job's temporary directory.
  void UseTempFolder() {
    MakeFolder("C:\\TEMP");
    std::strcpy(dev_.szTempDir, "C:\\TEMP\\");
  }

  static void SetPrinterString(const char* name, const std::string& value) {
    ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>(name), REG_SZ,
                                reinterpret_cast<LPBYTE>(const_cast<char*>(value.c_str())), DWORD(value.size() + 1)),
              ERROR_SUCCESS);
  }

  PDEVICE dev_;
  std::vector<BYTE> settings_;
};

}  // namespace imgdrv::test
