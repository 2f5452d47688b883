// Printer data as the 16-bit driver and its user-interface module use it.
#include "win/printerdata.h"

#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/errors.h"
#include "win/registry.h"

namespace mfp::test {
namespace {

// Every test starts with one installed printer, QL Fax, whose Printer Driver value holds the model
// name.
class PrinterDataTest : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    // What installing the printer leaves in the registry.
    HKEY printer = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, MFP_PRINTERS_KEY "\\QL Fax", &printer), ERROR_SUCCESS);
    // sizeof counts the terminating zero, so the stored REG_SZ data is 16 bytes for 15 letters;
    // the size checks below rely on that.
    ASSERT_EQ(RegSetValueEx(printer, "Printer Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(kModel), sizeof kModel),
              ERROR_SUCCESS);
    RegCloseKey(printer);
  }
  static constexpr char kModel[] = "Velloran QL Fax";
  // The driver calls take a non-const LPSTR, hence the cast; a callee that wrote through it would
  // be writing into a string literal.
  LPSTR Printer() { return const_cast<LPSTR>("QL Fax"); }
  static LPSTR Name(const char* s) { return const_cast<LPSTR>(s); }
};

TEST_F(PrinterDataTest, DefaultSettingsRecordByItemAndByName) {
  std::vector<BYTE> record(2469);
  // The cast wraps at 256 (i = 37 gives 259, stored as 3), and the pattern repeats after 256
  // bytes, so a shifted or cut copy does not compare equal.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<BYTE>(i * 7);
  ASSERT_EQ(DrvSetPrinterData(Printer(), INT_PD_DEFAULT_DEVMODE, REG_BINARY, record.data(),
                              static_cast<DWORD>(record.size())),
            static_cast<DWORD>(ERROR_SUCCESS));

  DWORD type = 0, needed = 0;
  // A null buffer of size 0 asks for the size: the answer is success, not ERROR_MORE_DATA, with
  // type and needed filled in.
  EXPECT_EQ(DrvGetPrinterData(Printer(), INT_PD_DEFAULT_DEVMODE, &type, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(needed, 2469u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));

  // The buffer is too short on purpose. The 0xEE fill shows that the refused read leaves its first
  // byte alone, while needed still gives the full 2469 for a second try.
  std::vector<BYTE> small(148, 0xEE);
  EXPECT_EQ(DrvGetPrinterData(Printer(), INT_PD_DEFAULT_DEVMODE, &type, small.data(), 148, &needed),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, 2469u);
  EXPECT_EQ(small[0], 0xEE);

  std::vector<BYTE> back(2469);
  // The item number and the name, in whatever case, must reach the same stored record.
  EXPECT_EQ(DrvGetPrinterData(Printer(), Name("default devmode"), &type, back.data(), 2469, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(back, record);
  EXPECT_EQ(needed, 2469u);

  // It lives in the printer's key, as "Default DevMode".
  HKEY printer = nullptr;
  // The key opens under a lower-case name too, as key names are compared without case.
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, MFP_PRINTERS_KEY "\\ql fax", &printer), ERROR_SUCCESS);
  DWORD cb = 0;
  EXPECT_EQ(RegQueryValueEx(printer, "Default DevMode", nullptr, nullptr, nullptr, &cb), ERROR_SUCCESS);
  EXPECT_EQ(cb, 2469u);
  RegCloseKey(printer);
}

TEST_F(PrinterDataTest, ModelNameIsThePrintersDriver) {
  char model[32];
  DWORD type = 0, needed = 0;
  EXPECT_EQ(DrvGetPrinterData(Printer(), INT_PD_PRINTER_MODEL, &type, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(needed, sizeof kModel);
  // Item 2 given as a bare number must answer the model name, as INT_PD_PRINTER_MODEL does.
  EXPECT_EQ(DrvGetPrinterData(Printer(), MAKEINTPRINTERDATA(2), &type, reinterpret_cast<LPBYTE>(model), sizeof model,
                              &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_STREQ(model, kModel);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // 8 bytes cannot hold the 16 of the name, so the call fails but still reports the full size.
  EXPECT_EQ(DrvGetPrinterData(Printer(), MAKEINTPRINTERDATA(2), &type, reinterpret_cast<LPBYTE>(model), 8, &needed),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, sizeof kModel);
  // The model can be read but not set through this call; it stays what the installation wrote.
  EXPECT_EQ(DrvSetPrinterData(Printer(), INT_PD_PRINTER_MODEL, REG_SZ, reinterpret_cast<LPBYTE>(model), 4),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // An item number without a meaning is an invalid parameter, which keeps it apart from a named
  // value that is merely missing.
  EXPECT_EQ(DrvGetPrinterData(Printer(), MAKEINTPRINTERDATA(9), &type, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // The model name leads to the installed driver's file list.
  HKEY driver = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, (std::string(MFP_DRIVERS_KEY "\\") + kModel).c_str(), &driver),
            ERROR_SUCCESS);
  // The literal's own terminator is the second zero that ends a REG_MULTI_SZ list: 10 bytes, then
  // 12, then 1 make 23.
  const char files[] = "QLFAX.XPI\0QLFAXML.DLL\0";
  ASSERT_EQ(
      RegSetValueEx(driver, "Dependent Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(files), sizeof files),
      ERROR_SUCCESS);
  RegCloseKey(driver);
  // Uses the text read into model earlier, so the key is found only if the failed 8-byte read and
  // the refused write left that text whole.
  std::string path = std::string(MFP_DRIVERS_KEY "\\") + model;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, path.c_str(), &driver), ERROR_SUCCESS);
  DWORD cb = 0;
  ASSERT_EQ(RegQueryValueEx(driver, "Dependent Files", nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
  EXPECT_EQ(cb, sizeof files);
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  RegCloseKey(driver);
}

TEST_F(PrinterDataTest, NamedValuesLiveInPrinterDriverData) {
  DWORD margins = 1;
  // SetUp creates just the printer's key, so this first named write has to create the
  // PrinterDriverData subkey itself.
  ASSERT_EQ(DrvSetPrinterData(Printer(), Name("ArbitraryMargins"), REG_DWORD, reinterpret_cast<LPBYTE>(&margins), 4),
            static_cast<DWORD>(ERROR_SUCCESS));
  HKEY data = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, MFP_PRINTERS_KEY "\\QL Fax\\PrinterDriverData", &data), ERROR_SUCCESS);
  DWORD v = 0, cb = 4, type = 0;
  // The value was written as ArbitraryMargins; value names are matched without case as well.
  ASSERT_EQ(RegQueryValueEx(data, "arbitrarymargins", nullptr, &type, reinterpret_cast<BYTE*>(&v), &cb), ERROR_SUCCESS);
  EXPECT_EQ(v, 1u);
  RegCloseKey(data);

  DWORD needed = 0;
  v = 0;
  // The by-name helper must see what the driver call stored, since both work on the same value.
  EXPECT_EQ(mfp::GetPrinterDataByName("QL Fax", "ArbitraryMargins", &type, reinterpret_cast<BYTE*>(&v), 4, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(needed, 4u);

  // A missing value is reported as missing, with size 0.
  needed = 99;
  // The first byte is a marker: a read that finds nothing must not touch the buffer.
  BYTE buf[8] = {0x55};
  EXPECT_EQ(DrvGetPrinterData(Printer(), Name("Watermarks"), &type, buf, sizeof buf, &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(buf[0], 0x55);

  // A write of size 0 leaves an empty value (a string keeps its terminator).
  ASSERT_EQ(DrvSetPrinterData(Printer(), Name("C:\\WINDOWS\\wm1.bmp"), REG_SZ, nullptr, 0),
            static_cast<DWORD>(ERROR_SUCCESS));
  // The value's name contains backslashes, yet it must be found again as one name.
  EXPECT_EQ(DrvGetPrinterData(Printer(), Name("C:\\WINDOWS\\wm1.bmp"), &type, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(needed, 1u);
  ASSERT_EQ(DrvSetPrinterData(Printer(), Name("CustomSizes"), REG_BINARY, nullptr, 0),
            static_cast<DWORD>(ERROR_SUCCESS));
  // An empty value and a missing one both report size 0; the return code tells them apart,
  // ERROR_SUCCESS here against ERROR_FILE_NOT_FOUND above.
  EXPECT_EQ(DrvGetPrinterData(Printer(), Name("CustomSizes"), &type, buf, sizeof buf, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(needed, 0u);
}

TEST_F(PrinterDataTest, UnknownPrintersAreRefused) {
  // needed starts at 5 so that the 0 expected in the first round has to come from the call.
  DWORD type = 0, needed = 5, v = 1;
  // A printer name has to be the name of a single key: empty text and names with a backslash are
  // refused like unknown ones, so a name cannot lead to a subkey or upwards.
  for (const char* printer : {"No Such Printer", "QL Fax\\PrinterDriverData", "", "..\\QL Fax"}) {
    SCOPED_TRACE(printer);
    EXPECT_EQ(DrvGetPrinterData(Name(printer), Name("ArbitraryMargins"), &type, nullptr, 0, &needed),
              static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(DrvSetPrinterData(Name(printer), Name("ArbitraryMargins"), REG_DWORD, reinterpret_cast<LPBYTE>(&v), 4),
              static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  }
  // A null printer name gets the same answer as an unknown one.
  EXPECT_EQ(mfp::SetPrinterDataByName(nullptr, "x", REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  HKEY stray = nullptr;
  // The refused writes above must not have created a key for the printer they named.
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, MFP_PRINTERS_KEY "\\No Such Printer", &stray), ERROR_FILE_NOT_FOUND);
  // With a null buffer, size 0 would be a size query; -1 is refused as a bad parameter instead.
  EXPECT_EQ(DrvGetPrinterData(Printer(), Name("x"), &type, nullptr, -1, &needed),
            static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace mfp::test
