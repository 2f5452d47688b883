// The settings bridge: EXTDEVICEMODE and its neighbours, the merge of an
// application's DEVMODE, DEVICECAPABILITIES and DEVINSTALL.
#include "driver_fixture.h"
#include "settings.h"
#include "win/user.h"

namespace imgdrv::test {
namespace {

class SettingsTest : public DriverFixture {
 protected:
  static constexpr DWORD kRecordSize = PUBLIC_SIZE + GuiFake::kPrivateSize;
  // A working record of the printer: its defaults.
  std::vector<BYTE> Record(WORD mode = DM_COPY, const DEVMODE* in = nullptr, int* answer = nullptr) {
    std::vector<BYTE> out(kRecordSize, 0xEE);
    const int a = EXTDEVICEMODE(nullptr, nullptr, reinterpret_cast<DEVMODE*>(out.data()), kPrinter, "LPT1:", in,
                                nullptr, mode);
    if (answer) *answer = a;
    return out;
  }
  static const DEVMODE& Public(const std::vector<BYTE>& record) {
    return *reinterpret_cast<const DEVMODE*>(record.data());
  }
};

TEST_F(SettingsTest, TheDefaultsOfThePrinter) {
  EXPECT_EQ(EXTDEVICEMODE(nullptr, nullptr, nullptr, kPrinter, "LPT1:", nullptr, nullptr, 0), int(kRecordSize));
  int answer = 0;
  const auto record = Record(DM_COPY, nullptr, &answer);
  EXPECT_EQ(answer, 1);
  const DEVMODE dm = Public(record);
  EXPECT_STREQ(dm.dmDeviceName, kPrinter);
  EXPECT_EQ(dm.dmSpecVersion, 0x0400);
  EXPECT_EQ(dm.dmDriverVersion, 0x0A24);
  EXPECT_EQ(dm.dmSize, PUBLIC_SIZE);
  EXPECT_EQ(dm.dmDriverExtra, GuiFake::kPrivateSize);
  EXPECT_EQ(dm.dmFields, 0x0000F70Fu);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(dm.dmPaperSize, GuiFake::kA4);
  EXPECT_EQ(dm.dmDefaultSource, 7);
  EXPECT_EQ(dm.dmPrintQuality, 300);
  EXPECT_EQ(dm.dmCopies, 1);
  EXPECT_EQ(dm.dmTTOption, 4);
  EXPECT_EQ(dm.dmPaperWidth, 2480 * 254 / 300);  // tenths of a millimetre
  EXPECT_EQ(dm.dmPaperLength, 3508 * 254 / 300);

  // A module that answers no resolution: the paper is measured at 300 dpi.
  gui_->values[kValResolution] = 0;
  const DEVMODE none = Public(Record());
  EXPECT_EQ(none.dmPrintQuality, 0);
  EXPECT_EQ(none.dmPaperWidth, 2480 * 254 / 300);

  // A colour model.
  gui_->values[kValColorMode] = 1;
  gui_->values[kValIcmMethod] = 2;
  const DEVMODE colour = Public(Record());
  EXPECT_EQ(colour.dmFields, 0x0000F70Fu | 0x07800800u);
  EXPECT_EQ(colour.dmColor, 2);
  EXPECT_EQ(colour.dmICMMethod, 2u);
  EXPECT_EQ(colour.dmICMIntent, 2u);
}

TEST_F(SettingsTest, TheMergeKeepsEachFieldWithinItsLimits) {
  struct Case {
    const char* what;
    DWORD field;
    void (*set)(DEVMODE&);
    bool (*check)(const DEVMODE&);
  } cases[] = {
      {"orientation 2", DM_ORIENTATION, [](DEVMODE& d) { d.dmOrientation = 2; },
       [](const DEVMODE& d) { return d.dmOrientation == 2; }},
      {"orientation 3", DM_ORIENTATION, [](DEVMODE& d) { d.dmOrientation = 3; },
       [](const DEVMODE& d) { return d.dmOrientation == 1; }},
      {"duplex 4", DM_DUPLEX, [](DEVMODE& d) { d.dmDuplex = 4; }, [](const DEVMODE& d) { return d.dmDuplex == 1; }},
      {"duplex 3", DM_DUPLEX, [](DEVMODE& d) { d.dmDuplex = 3; }, [](const DEVMODE& d) { return d.dmDuplex == 3; }},
      {"paper 0", DM_PAPERSIZE, [](DEVMODE& d) { d.dmPaperSize = 0; },
       [](const DEVMODE& d) { return d.dmPaperSize == GuiFake::kA4; }},
      {"dither 11", 0x04000000, [](DEVMODE& d) { d.dmDitherType = 11; },
       [](const DEVMODE& d) { return d.dmDitherType == 0; }},
      {"dither 300", 0x04000000, [](DEVMODE& d) { d.dmDitherType = 300; },
       [](const DEVMODE& d) { return d.dmDitherType == 300; }},
      {"copies unchecked", DM_COPIES, [](DEVMODE& d) { d.dmCopies = 500; },
       [](const DEVMODE& d) { return d.dmCopies == 500; }},
      {"field not named", 0, [](DEVMODE& d) { d.dmCopies = 9; }, [](const DEVMODE& d) { return d.dmCopies == 1; }},
      {"user paper, length missing", DM_PAPERSIZE | DM_PAPERWIDTH,
       [](DEVMODE& d) {
         d.dmPaperSize = 256;
         d.dmPaperWidth = 1000;
       },
       [](const DEVMODE& d) { return d.dmPaperWidth == 1000 && d.dmPaperLength == 3508 * 254 / 300; }},
      {"letter with a width of its own", DM_PAPERSIZE | DM_PAPERWIDTH,
       [](DEVMODE& d) {
         d.dmPaperSize = GuiFake::kLetter;
         d.dmPaperWidth = 1;
       },
       [](const DEVMODE& d) { return d.dmPaperWidth == 2550 * 254 / 300; }},
  };
  for (const Case& c : cases) {
    DEVMODE in{};
    in.dmSize = sizeof in;
    in.dmFields = c.field;
    c.set(in);
    EXPECT_TRUE(c.check(Public(Record(DM_COPY | DM_MODIFY, &in)))) << c.what;
  }
}

TEST_F(SettingsTest, AShortDevModeIsReadOnlyAsFarAsItGoes) {
  // An application's older, shorter record: its size ends before the
  // duplex field it claims (the bytes behind it are not the record's).
  const WORD size = offsetof(DEVMODE, dmDuplex);
  std::vector<BYTE> bytes(size, 0);
  DEVMODE head{};
  head.dmSize = size;
  head.dmFields = DM_ORIENTATION | DM_DUPLEX | DM_COPIES;
  head.dmOrientation = DMORIENT_LANDSCAPE;
  head.dmCopies = 3;
  std::memcpy(bytes.data(), &head, size);
  const DEVMODE dm = Public(Record(DM_COPY | DM_MODIFY, reinterpret_cast<const DEVMODE*>(bytes.data())));
  EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(dm.dmCopies, 3);
  EXPECT_EQ(dm.dmDuplex, 1);
  // DEVICECAPABILITIES merges it the same way, and answers its size.
  EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", DC_SIZE, nullptr, reinterpret_cast<const DEVMODE*>(bytes.data())),
            DWORD(size));
}

TEST_F(SettingsTest, TheDialog) {
  // The fax build has no settings sheet yet: the settings stay as they are
  // and the caller learns that nothing was accepted.
  int answer = 0;
  auto record = Record(DM_COPY | DM_PROMPT, nullptr, &answer);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_STREQ(Public(record).dmDeviceName, kPrinter);
  EXPECT_EQ(DEVICEMODE(nullptr, nullptr, kPrinter, "LPT1:"), 0);

  // A sheet that changes the settings and is cancelled: the caller gets the
  // settings from before the dialog, and the answer is the cancel.
  gui_->ExportPrompt([](LPVOID r, GUIADDPAGEPROC) {
    static_cast<DEVMODE*>(r)->dmCopies = 77;
    return LONG(IDCANCEL);
  });
  record = Record(DM_COPY | DM_PROMPT | DM_UPDATE, nullptr, &answer);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(Public(record).dmCopies, 1);
  EXPECT_EQ(gui_->cleanUpCalls, 1);  // the sheet ended (and freed the record)
  EXPECT_EQ(gui_->setPrinterDataCalls, 0);

  // Accepted: the edited settings, stored by the sheet's own commit.
  gui_->prompt = [](LPVOID r, GUIADDPAGEPROC) {
    static_cast<DEVMODE*>(r)->dmCopies = 77;
    return LONG(IDOK);
  };
  record = Record(DM_COPY | DM_PROMPT | DM_UPDATE, nullptr, &answer);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(Public(record).dmCopies, 77);
  EXPECT_EQ(gui_->cleanUpCalls, 2);
  EXPECT_EQ(gui_->setPrinterDataCalls, 0);
  EXPECT_EQ(DEVICEMODE(nullptr, nullptr, kPrinter, "LPT1:"), 1);

  // A host's property sheet: the record goes with its pages (the host frees
  // it when it releases them); nothing is stored or freed here.
  gui_->prompt = [](LPVOID r, GUIADDPAGEPROC addPage) {
    EXPECT_NE(addPage, nullptr);
    GlobalFreePtr(r);  // the host released the pages
    return LONG(2);
  };
  const int cleanUps = gui_->cleanUpCalls;
  EXPECT_EQ(EXTDEVICEMODEPROPSHEET(nullptr, nullptr, kPrinter, "LPT1:", 0,
                                   [](LPVOID, LPARAM) -> BOOL { return TRUE; }, 0),
            2);
  EXPECT_EQ(gui_->cleanUpCalls, cleanUps);
  EXPECT_EQ(gui_->setPrinterDataCalls, 0);

  // Without a dialog, DM_UPDATE stores the settings.
  Record(DM_UPDATE | DM_COPY, nullptr, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(gui_->setPrinterDataCalls, 1);

  // ADVANCEDSETUPDIALOG needs both records.
  DEVMODE in = Public(record);
  DEVMODE out{};
  EXPECT_EQ(ADVANCEDSETUPDIALOG(nullptr, nullptr, &in, nullptr), -1);
  EXPECT_EQ(ADVANCEDSETUPDIALOG(nullptr, nullptr, nullptr, &out), -1);
}

TEST_F(SettingsTest, DeviceCapabilities) {
  struct Case {
    WORD index;
    DWORD answer;
  } cases[] = {
      {DC_FIELDS, 0x0000F70F}, {DC_PAPERS, 2},  {DC_BINS, 3},         {DC_DUPLEX, 1},   {DC_SIZE, 148},
      {DC_EXTRA, 64},          {DC_VERSION, 0x0400}, {DC_DRIVER, 0x0A24}, {DC_ORIENTATION, 90},
      {DC_COPIES, 32767},      {DC_EMF_COMPLIANT, 0}, {22, 0xFFFFFFFF}, {23, 0xFFFFFFFF}, {99, 0xFFFFFFFF},
      {DC_NUP, 0xFFFFFFFF},  // a module without the list
  };
  for (const Case& c : cases)
    EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", c.index, nullptr, nullptr), c.answer) << c.index;
  gui_->values[kValIccManufacturer] = 0x4D4C5451;
  EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", 23, nullptr, nullptr), 0x4D4C5451u);

  char types[16];
  std::memset(types, 'x', sizeof types);
  EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", DC_DATATYPE_PRODUCED, types, nullptr), 2u);
  EXPECT_EQ(std::string(types, 9), std::string("RAW\0AMF\0\0", 9));
  EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", DC_DATATYPE_PRODUCED, nullptr, nullptr), 2u);

  WORD bins[3] = {};
  EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", DC_BINS, reinterpret_cast<LPSTR>(bins), nullptr), 3u);
  EXPECT_EQ(bins[0], 7);

  // The application's record is merged into the device's own: its version
  // fields are answered.
  DEVMODE app{};
  app.dmSize = sizeof app;
  app.dmSpecVersion = 0x0320;
  app.dmDriverVersion = 0x0100;
  EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", DC_VERSION, nullptr, &app), 0x0320u);
  EXPECT_EQ(DEVICECAPABILITIES(kPrinter, "LPT1:", DC_DRIVER, nullptr, &app), 0x0100u);
  EXPECT_EQ(DEVICECAPABILITIES(nullptr, "LPT1:", DC_FIELDS, nullptr, nullptr), 0xFFFFFFFFu);
}

TEST_F(SettingsTest, DevInstallStoresTheDefaultsOfANewPrinter) {
  EXPECT_EQ(DEVINSTALL(nullptr, nullptr, nullptr, "LPT1:"), -1);
  EXPECT_EQ(DEVINSTALL(nullptr, kModel, nullptr, nullptr), -1);
  EXPECT_EQ(DEVINSTALL(nullptr, "Another Model", nullptr, "LPT1:"), -1);  // no printer of it
  EXPECT_EQ(gui_->setPrinterDataCalls, 0);

  // A port change needs nothing.
  EXPECT_EQ(DEVINSTALL(nullptr, kModel, "LPT2:", "LPT1:"), 1);
  EXPECT_EQ(gui_->setPrinterDataCalls, 0);
  EXPECT_FALSE(gui_->Asked(kValInstall));

  // A new installation: the defaults are stored and the install routine runs.
  EXPECT_EQ(DEVINSTALL(nullptr, kModel, nullptr, "LPT1:"), 1);
  EXPECT_EQ(gui_->setPrinterDataCalls, 1);
  EXPECT_TRUE(gui_->Asked(kValInstall));
}

TEST_F(SettingsTest, DevInstallMarksANetworkPrinterOnce) {
  DeletePrinterKey();
  AddPrinter("\\\\SERVER\\QUEUE");
  EXPECT_EQ(DEVINSTALL(nullptr, kModel, nullptr, "\\\\SERVER\\QUEUE"), 1);
  DWORD type = 0, value = 0, needed = 0;
  ASSERT_EQ(DrvGetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>("QLNetworkInstalled"), &type,
                              reinterpret_cast<LPBYTE>(&value), sizeof value, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  // Installed before: that printer is not taken again.
  EXPECT_EQ(DEVINSTALL(nullptr, kModel, nullptr, "\\\\SERVER\\QUEUE"), -1);
}

}  // namespace
}  // namespace imgdrv::test
