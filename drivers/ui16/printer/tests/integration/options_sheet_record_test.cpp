// The Options page on a host's sheet of each printer sample model (the
// printer's own settings, where installed options can change): items
// installed and removed and the text typed, OK stores "Default DevMode"
// with DM_UPDATE whose bytes are the defaults with just the page's fields
// changed, and "DeviceInfo"; Cancel stores neither. On an application's
// sheet only the text can change. What each model can install comes from
// its description:
//   C7300  duplex unit built in; collation and stapler, manual feed (source
//          0x4) and the stapling finisher (destination 0x2) to install; its
//          collation word is "QTY"; 128 MB built in;
//   P6500  a duplex unit to install, nothing else;
//   C8800  a duplex unit built in, nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "sheet_support.h"
#include "ui16/stored_values.h"

namespace {

struct OptionsCase {
  const char* printer;
  std::string page;     // the Options page's place on the sheet
  std::string script;   // on that page
  DEVICE_INFO installed;  // after the choices; the memory is the model's built-in memory
  std::function<void(QLDEVMODE&)> change;
};

class OptionsSheetRecordTest : public sheettest::PrinterSheetRoot {};

TEST_F(OptionsSheetRecordTest, OkStoresWhatIsInstalledOnEachModelAndCancelNothing) {
  const OptionsCase cases[] = {
      {prnjob::kPcl6Printer, "4",
       "expect-item 1401 0 \"Duplex unit\tInstalled\"\nselect 1401 \"Collation\tNot installed\"\nclick 1704\n"
       "select 1401 \"Manual feed\tNot installed\"\nclick 1704\nselect 1401 \"Stapling finisher\tNot installed\"\n"
       "click 1704\nexpect-disabled 1704\ntype 5773 \"ROOM 12\"\n",
       {0x7, 0x3, 0x3, 128},
       [](QLDEVMODE& r) {
         std::strcpy(r.gui.cCollatePJL, "QTY");
         std::strcpy(r.gui.gui_info.tcOptionsText, "ROOM 12");
       }},
      // The unit installed: duplex may be chosen; the Setup page is open,
      // so its duplex choice stands.
      {prnjob::kPsPrinter, "3",
       "expect-count 1401 3\nselect 1401 \"Duplex unit\tNot installed\"\nclick 1704\nexpect-enabled 1705\n",
       {0x3, 0, 0x1, 0}, [](QLDEVMODE& r) { r.dm.dmFields |= DM_DUPLEX; }},
      // The unit removed: no duplex and no booklet.
      {prnjob::kImagePrinter, "3",
       "expect-count 1401 3\nselect 1401 \"Duplex unit\tInstalled\"\nclick 1705\ntype 5773 \"B\"\n",
       {0x3, 0, 0, 0},
       [](QLDEVMODE& r) {
         r.dm.dmFields &= ~DM_DUPLEX;
         r.dm.dmDuplex = 0;
         r.gui.sBookletPrint = 0;
         std::strcpy(r.gui.gui_info.tcOptionsText, "B");
       }},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.printer + (" " + c.script));
    const DEVICE_INFO installed = c.installed;
    ExpectHostOkStoresTheChangeAndCancelNothing(c.printer, "page " + c.page + "\n" + c.script, [&](QLDEVMODE& r) {
      c.change(r);
      r.gui.gui_info.DeviceInfo = installed;
    });
    const DEVICE_INFO stored = StoredDeviceInfo(c.printer);
    EXPECT_EQ(std::memcmp(&stored, &installed, sizeof stored), 0)
        << std::hex << stored.dwSources << " " << stored.dwDestinations << " " << stored.dwOptions;
  }
}

TEST_F(OptionsSheetRecordTest, AnApplicationsSheetStoresTheTextOnly) {
  // What each model has installed from the start (built in and fitted at
  // the factory, its built-in memory).
  const struct {
    const char* printer;
    const char* page;
    DEVICE_INFO installed;
  } cases[] = {{prnjob::kPcl6Printer, "4", {0x3, 0x1, 0x1, 128}},
               {prnjob::kPsPrinter, "3", {0x3, 0, 0, 0}},
               {prnjob::kImagePrinter, "3", {0x3, 0, 0x1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    ExpectOkStoresTheChangeAndCancelNothing(c.printer, nullptr,
                                            "page " + std::string(c.page) +
                                                "\nexpect-disabled 1401\ntype 5773 \"DESK 4\"\n",
                                            [&](QLDEVMODE& r) {
                                              std::strcpy(r.gui.gui_info.tcOptionsText, "DESK 4");
                                              r.gui.gui_info.DeviceInfo = c.installed;
                                            });
    const DEVICE_INFO after = StoredDeviceInfo(c.printer);
    EXPECT_EQ(std::memcmp(&after, &c.installed, sizeof after), 0);
  }
}

TEST_F(OptionsSheetRecordTest, WhatTheOptionsPageInstallsIsOfferedOnTheSetupPage) {
  const struct {
    const char* printer;
    std::string script;
    DEVICE_INFO installed;
    std::function<void(QLDEVMODE&)> change;
  } cases[] = {
      // The duplex unit installed: booklet and both sides offered.
      {prnjob::kPsPrinter,
       "page 3\nselect 1401 \"Duplex unit\tNot installed\"\nclick 1704\npage 0\nexpect-count 1306 7\n"
       "expect-enabled 1207\nclick 1207\n",
       {0x3, 0, 0x1, 0},
       [](QLDEVMODE& r) {
         r.dm.dmFields |= DM_DUPLEX;
         r.dm.dmDuplex = 3;
       }},
      // The unit removed: neither, and duplex none.
      {prnjob::kImagePrinter,
       "click 1206\npage 3\nselect 1401 \"Duplex unit\tInstalled\"\nclick 1705\npage 0\nexpect-count 1306 6\n"
       "expect-checked 1205\nexpect-disabled 1206\n",
       {0x3, 0, 0, 0},
       [](QLDEVMODE& r) {
         r.dm.dmFields &= ~DM_DUPLEX;
         r.dm.dmDuplex = 0;
       }},
      // The manual feed installed: offered as a source.
      {prnjob::kPcl6Printer, "page 4\nselect 1401 \"Manual feed\tNot installed\"\nclick 1704\npage 0\nselect 1302 \"Manual feed\"\n",
       {0x7, 0x1, 0x1, 128}, [](QLDEVMODE& r) { r.dm.dmDefaultSource = 4; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer + (" " + c.script));
    ExpectHostOkStoresTheChangeAndCancelNothing(c.printer, c.script, [&](QLDEVMODE& r) {
      c.change(r);
      r.gui.gui_info.DeviceInfo = c.installed;
    });
  }
}

}  // namespace
