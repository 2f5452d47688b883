// The DDI host loading a printer driver: finding it through the printer's
// registry entries or by name, the two ENABLE calls with the record size
// the driver states, DISABLE and the unload, the capability block as
// GetDeviceCaps answers it, and the settings calls.
#include "gdi_host_support.h"
#include "win/errors.h"

using namespace mfp::test;

namespace {

class DdiHostDriverTest : public FakePrinterTest {};

TEST_F(DdiHostDriverTest, EnablesTwiceWithTheStatedRecordSizeThenDisablesAndUnloads) {
  // Setting the size before the printer is opened matters, because the size is stated during the
  // ENABLE calls that CreateDC triggers.
  Set("devsize", 4096);  // the driver writes all of it: a shorter record shows in the sanitizer build
  HDC dc = Printer();
  ASSERT_NE(dc, nullptr);
  // The whole log is compared, so order and number both count: first the call with 1, which asks
  // for the device information, then the call with 0, which sets the device up. Without settings
  // from the caller the log shows "devmode=-".
  EXPECT_EQ(Log(), (std::vector<std::string>{"ENABLE 1 device=Fake Printer port=FILE: devmode=-",
                                             "ENABLE 0 device=Fake Printer port=FILE: devmode=-"}));
  ClearLog();
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(Log(), (std::vector<std::string>{"DISABLE", "WEP 0"}));
  // The first DeleteDC ended the handle, so a second one must fail.
  EXPECT_FALSE(DeleteDC(dc));
}

TEST_F(DdiHostDriverTest, DriverNamedDirectlyGetsDeviceOutputAndSettings) {
  // The name put in here is what the log shows after "devmode=", which proves that the caller's
  // settings reach the driver in both ENABLE calls.
  DEVMODE dm{};
  strcpy(dm.dmDeviceName, "Model X");
  dm.dmSize = sizeof dm;
  HDC dc = CreateDCA("FAKEDDI", "Any Device", "LPT1:", &dm);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(LogOf("ENABLE"), (std::vector<std::string>{"ENABLE 1 device=Any Device port=LPT1: devmode=Model X",
                                                       "ENABLE 0 device=Any Device port=LPT1: devmode=Model X"}));
  // Two device contexts share the loaded driver; it goes with the last.
  HDC second = CreateICA(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  // 32768 is 0x8000, the flag that marks an ENABLE call as being for an information context.
  EXPECT_EQ(LogOf("ENABLE 32768").size(), 1u);  // the information context's record
  ClearLog();
  DeleteDC(dc);
  // The information context still uses the driver, so only DISABLE is logged here and no WEP.
  EXPECT_EQ(Log(), (std::vector<std::string>{"DISABLE"}));
  DeleteDC(second);
  // The log was not cleared in between: the first DISABLE belongs to `dc`, the second to `second`,
  // and WEP follows once no context is left.
  EXPECT_EQ(Log(), (std::vector<std::string>{"DISABLE", "DISABLE", "WEP 0"}));
}

TEST_F(DdiHostDriverTest, PrintersAndDriversThatCannotBeUsedAreRefused) {
  struct Case {
    const char* name;
    const char* driver;
    const char* device;
    DWORD error;
  };
  InstallPrinter("No Driver Entry", "Unknown Model", nullptr, "FILE:");
  InstallPrinter("Missing Module", "Missing Model", "NOSUCHDRV.DRV", "FILE:");
  // Each row fails one stage later than a simpler mistake would: no such printer, no driver entry
  // for the model, an entry whose file is missing, and last a module that loads but lacks a
  // driver's exports.
  const Case cases[] = {
      {"unknown printer", nullptr, "Nobody", ERROR_INVALID_PRINTER_NAME},
      {"printer name with a separator", "WINSPOOL", "..\\Fake Printer", ERROR_INVALID_PRINTER_NAME},
      {"model without a driver entry", nullptr, "No Driver Entry", ERROR_UNKNOWN_PRINTER_DRIVER},
      {"driver file missing", nullptr, "Missing Module", ERROR_MOD_NOT_FOUND},
      {"not a printer driver", "PROCTESTMOD", "x", ERROR_PROC_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Clears the error of the previous row, so that a call which sets none cannot pass on an old
    // value.
    SetLastError(0);
    EXPECT_EQ(CreateDCA(c.driver, c.device, nullptr, nullptr), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

TEST_F(DdiHostDriverTest, RefusedEnableGivesNoDeviceContextAndNoDisable) {
  for (const char* step : {"enable.info", "enable.device"}) {
    Set(step, 0);
    EXPECT_EQ(Printer(), nullptr) << step;
    // Puts the step back, so that the next round fails at its own step only.
    Set(step, 1);
  }
  // Refusing the information call ends after one ENABLE and refusing the device call after two, so
  // 1 + 2 = 3.
  EXPECT_EQ(LogOf("ENABLE").size(), 3u);
  EXPECT_TRUE(LogOf("DISABLE").empty());
}

TEST_F(DdiHostDriverTest, DeviceCapsComeFromTheCapabilityBlockAndTheEscapes) {
  HDC dc = Printer();
  ASSERT_NE(dc, nullptr);
  struct Case {
    int index, value;
  };
  // The values hang together: 200 dots at 100 per inch are 2 inches or 50 whole millimetres, the
  // diagonal of 100 by 100 is 141, and the physical width is 200 + 2 * 10 = 220. The last entry is
  // an index without a meaning, which answers 0.
  const Case cases[] = {
      {DRIVERVERSION, 0x0400}, {TECHNOLOGY, DT_RASPRINTER}, {HORZSIZE, 50},  {VERTSIZE, 38},
      {HORZRES, 200},          {VERTRES, 150},              {BITSPIXEL, 8},  {PLANES, 3},
      {NUMBRUSHES, -1},        {NUMCOLORS, 8},              {CURVECAPS, 0x03FF}, {POLYGONALCAPS, 0x01FD},
      {TEXTCAPS, 0x19DF},      {RASTERCAPS, 0x6EB9},        {ASPECTXY, 141}, {LOGPIXELSX, 100},
      {LOGPIXELSY, 100},       {CAPS1, 0x010C},             {PHYSICALWIDTH, 220}, {PHYSICALHEIGHT, 170},
      {PHYSICALOFFSETX, 10},   {PHYSICALOFFSETY, 10},       {SCALINGFACTORX, 0}, {3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  DeleteDC(dc);
}

TEST_F(DdiHostDriverTest, SettingsAndCapabilitiesGoToTheDriversEntries) {
  // Without buffers and with mode 0 the call answers the size needed, here the public structure
  // plus 16 bytes of the driver's own.
  EXPECT_EQ(DocumentPropertiesA(nullptr, nullptr, const_cast<char*>(kPrinter), nullptr, nullptr, 0),
            LONG(sizeof(DEVMODE) + 16));
  std::vector<BYTE> buffer(sizeof(DEVMODE) + 16);
  DEVMODE in{};
  // dmFields tells which members are valid; the orientation counts only with its bit set.
  in.dmFields = DM_ORIENTATION;
  in.dmOrientation = DMORIENT_LANDSCAPE;
  auto* out = reinterpret_cast<DEVMODE*>(buffer.data());
  EXPECT_EQ(DocumentPropertiesA(nullptr, nullptr, const_cast<char*>(kPrinter), out, &in, DM_IN_BUFFER | DM_OUT_BUFFER),
            1);
  EXPECT_STREQ(out->dmDeviceName, kPrinter);
  EXPECT_EQ(out->dmOrientation, DMORIENT_LANDSCAPE);

  WORD papers[4] = {};
  // The answer is the number of entries, so only two of the four places are filled; 9 is the code
  // for A4.
  EXPECT_EQ(DeviceCapabilitiesA(kPrinter, nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(papers), nullptr), 2);
  EXPECT_EQ(papers[0], 9);
  EXPECT_EQ(DeviceCapabilitiesA(kPrinter, nullptr, DC_BINNAMES, nullptr, nullptr), -1);
  EXPECT_EQ(DeviceCapabilitiesA("Nobody", nullptr, DC_PAPERS, nullptr, nullptr), -1);
  EXPECT_EQ(LogOf("DEVICECAPABILITIES")[0], "DEVICECAPABILITIES device=Fake Printer port=FILE: index=2");
  // Entry 0 is the size query above. Mode 10 is DM_IN_BUFFER (8) plus DM_OUT_BUFFER (2).
  EXPECT_EQ(LogOf("EXTDEVICEMODE")[1], "EXTDEVICEMODE device=Fake Printer port=FILE: mode=10");
}

}  // namespace
