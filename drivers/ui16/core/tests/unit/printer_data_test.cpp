// Printer data of the user-interface DLL: missing values stay missing, the
// stored default settings are only taken whole and valid, and the locale
// answers.
#include <gtest/gtest.h>

#include <cstring>

#include "core_test_support.h"
#include "ui16/printer_data.h"
#include "ui16/user_locale.h"
#include "win/profile.h"

namespace {

// Checks the printer data calls against a printer that SetUp installs: values go in with
// DrvSetPrinterData or a setter and come back through the reading calls. Output buffers are filled
// with a pattern first, so that a refused read can be told from one that wrote something. Trace
// text is checked where the return value alone does not show which path was taken. The steps of a
// test build on each other, since a stored value stays until the next store replaces it.
class DriverPrinterDataTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    coretest::InstallPrinter("Office Fax", "VERANTO 7140", {});
  }
  // The size is given apart from the data, so a test can store a cut or padded record; it must not
  // pass the end of the data. A failed ASSERT here leaves only this helper, and the calling test
  // runs on.
  void Store(const void* data, DWORD size) {
    ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>("Office Fax"), INT_PD_DEFAULT_DEVMODE, REG_BINARY,
                                static_cast<LPBYTE>(const_cast<void*>(data)), size),
              ERROR_SUCCESS);
  }
};

TEST_F(DriverPrinterDataTest, AMissingNamedValueIsReportedMissing) {
  BYTE buf[16];
  std::memset(buf, 0xAB, sizeof buf);
  DWORD type = 0, needed = 99;
  EXPECT_EQ(w9xGetPrinterData("Office Fax", "DeviceInfo", &type, buf, sizeof buf, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  // The count started at 99, so the zero shows that the call wrote it.
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(buf[0], 0xAB);  // untouched

  const BYTE info[16] = {1, 0, 0, 0, 2};
  DrvSetPrinterData(const_cast<LPSTR>("Office Fax"), const_cast<LPSTR>("DeviceInfo"), REG_BINARY,
                    const_cast<LPBYTE>(info), sizeof info);
  // A null buffer of size 0 only asks for the size: the call succeeds and reports 16 bytes.
  EXPECT_EQ(w9xGetPrinterData("Office Fax", "DeviceInfo", &type, nullptr, 0, &needed), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(needed, 16u);
  // Eight bytes cannot hold the 16 stored, which is an error, unlike the size query above.
  EXPECT_EQ(w9xGetPrinterData("Office Fax", "DeviceInfo", &type, buf, 8, &needed), DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(w9xGetPrinterData("Office Fax", "DeviceInfo", &type, buf, sizeof buf, &needed), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(type, DWORD(REG_BINARY));
  EXPECT_EQ(buf[4], 2);
}

TEST_F(DriverPrinterDataTest, StoredSettingsAreTakenOnlyWholeAndValid) {
  QLDEVMODE out;
  std::memset(&out, 0x5A, sizeof out);
  EXPECT_EQ(GetDevMode("Office Fax", &out), 0);
  EXPECT_TRUE(Traced("   No DevMode in registry for 'Office Fax'.\n"));
  EXPECT_EQ(reinterpret_cast<BYTE*>(&out)[0], 0x5A);

  QLDEVMODE stored = DefaultDevMode;
  std::strcpy(stored.dm.dmDeviceName, "Office Fax");
  // Non-zero values go into both slots, so the zeros expected below show that GetDevMode resets
  // them and does not hand on what was stored.
  GuiInfo(&stored)->State.lpPrompt = 1234;  // stale slots stored with it
  GuiInfo(&stored)->FaxCoverPageInfo = 77;
  Store(&stored, sizeof stored);
  ASSERT_EQ(GetDevMode("Office Fax", &out), 1);
  EXPECT_STREQ(out.dm.dmDeviceName, "Office Fax");
  // The unary plus makes a temporary value, so that EXPECT_EQ does not bind a reference to the
  // record's own member.
  EXPECT_EQ(+GuiInfo(&out)->State.lpPrompt, 0u);
  EXPECT_EQ(+GuiInfo(&out)->FaxCoverPageInfo, 0u);

  // Each case differs from a valid record in one point, so a refusal can be traced to it; "short"
  // leaves the record alone and only stores fewer bytes.
  struct Case {
    const char* name;
    DWORD size;
    void (*spoil)(QLDEVMODE&);
  } cases[] = {
      {"short", 148, [](QLDEVMODE&) {}},
      {"bad marker", QLDEVMODE_SIZE, [](QLDEVMODE& r) { r.gui.ulVersion = 1; }},
      {"bad OEM size", QLDEVMODE_SIZE, [](QLDEVMODE& r) { GuiInfo(&r)->OEMData.ulOEMSize = 0; }},
  };
  for (const Case& c : cases) {
    QLDEVMODE bad = DefaultDevMode;
    c.spoil(bad);
    Store(&bad, c.size);
    // The successful read above filled the record, so the pattern has to be renewed before each
    // case.
    std::memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(GetDevMode("Office Fax", &out), 0) << c.name;
    EXPECT_EQ(reinterpret_cast<BYTE*>(&out)[40], 0x5A) << c.name;
  }
  // These 3000 bytes begin with the valid default record.
  std::vector<BYTE> large(3000, 0);
  std::memcpy(large.data(), &DefaultDevMode, sizeof DefaultDevMode);
  Store(large.data(), DWORD(large.size()));
  EXPECT_EQ(GetDevMode("Office Fax", &out), 0);
}

TEST_F(DriverPrinterDataTest, ModelNameFallsBackToTheDeviceName) {
  char model[MODEL_NAME_SIZE];
  GetModelName("Office Fax", model);
  EXPECT_STREQ(model, "VERANTO 7140");
  coretest::InstallPrinter("A printer whose name runs well past thirty-two", "", {});
  GetModelName("A printer whose name runs well past thirty-two", model);
  EXPECT_STREQ(model, "A printer whose name runs well ");  // 31 characters and the zero
  // The trace carries the whole device name although the copied one is cut.
  EXPECT_TRUE(Traced("ERROR: Model name not found for device 'A printer whose name runs well past thirty-two'\n"));
}

TEST_F(DriverPrinterDataTest, ArbitraryMarginsAndForms) {
  EXPECT_EQ(GetArbitraryMargins("Office Fax"), 0u);
  EXPECT_FALSE(Traced("ERROR: REGISTRY_SET"));  // a missing value is no failure
  SetArbitraryMargins("Office Fax", 1);
  EXPECT_EQ(GetArbitraryMargins("Office Fax"), 1u);
  EXPECT_TRUE(Traced("-> GetArbitraryMargins\n<- GetArbitraryMargins  rc=1\n"));
  // The pointer starts out non-null, so the null below must come from GetForms.
  LPVOID list = &list;
  EXPECT_EQ(GetForms("Office Fax", &list), 0);
  EXPECT_EQ(list, nullptr);
}

TEST_F(DriverPrinterDataTest, LocaleAndDefaultPaper) {
  EXPECT_EQ(GetLocale(), 1033u);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Control Panel\\International", &key), ERROR_SUCCESS);
  // The text is hexadecimal: "0000040C" reads as 0x40C, or 1036. The size 9 is eight digits and
  // the closing zero.
  RegSetValueEx(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>("0000040C"), 9);
  EXPECT_EQ(GetLocale(), 0x40Cu);
  RegSetValueEx(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
  EXPECT_EQ(GetLocale(), 1033u);
  RegCloseKey(key);

  EXPECT_FALSE(MetricLocale());
  EXPECT_EQ(GetDefaultPaper(), DMPAPER_LETTER);
  // Windows keeps 0 in iMeasure for metric, and the default paper follows it from Letter (1) to A4
  // (9).
  WriteProfileString("intl", "iMeasure", "0");
  EXPECT_TRUE(MetricLocale());
  EXPECT_EQ(GetDefaultPaper(), DMPAPER_A4);
  EXPECT_TRUE(Traced("<- GetDefaultPaper  paper=1\n"));
  EXPECT_TRUE(Traced("<- GetDefaultPaper  paper=9\n"));
}

}  // namespace
