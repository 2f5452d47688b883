// The Options page in a host's sheet (the printer's own settings; an
// application's sheet only shows the installed options): removing the
// duplex unit and applying turns duplex and booklet off and stores the
// installed options and the option text; Cancel stores nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "sheet_support.h"
#include "ui16/stored_values.h"

namespace {

class OptionsPageTest : public sheettest::PrinterSheetRoot {};

TEST_F(OptionsPageTest, RemovingTheDuplexUnitTurnsDuplexAndBookletOff) {
  const char* printer = prnjob::kPcl6Printer;
  // Booklet first, then the unit removed on the Options page.
  const INT_PTR shown = RunHostSheet(printer, "dialog \"Printer Properties\"\nselect 1306 \"Booklet\"\npage 4\n"
       "select 1401 \"Duplex unit\tInstalled\"\nclick 1705\n"
       "expect-item 1401 0 \"Duplex unit\tNot installed\"\nexpect-enabled 1704\n"
       "type 5773 \"ROOM 12\"\nclick OK\n", DM_UPDATE);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ScriptError(), "");
  const QLDEVMODE r = TakeStoredRecord(printer);
  EXPECT_EQ(+r.gui.sBookletPrint, 0);
  EXPECT_EQ(+r.dm.dmDuplex, 0);
  EXPECT_EQ(r.dm.dmFields & DM_DUPLEX, 0u);
  EXPECT_EQ(+r.gui.gui_info.DeviceInfo.dwOptions & DI_OPTION_DUPLEX, 0u);
  EXPECT_STREQ(r.gui.gui_info.tcOptionsText, "ROOM 12");
  EXPECT_EQ(StoredDeviceInfo(printer).dwOptions & DI_OPTION_DUPLEX, 0u);
}

TEST_F(OptionsPageTest, AnApplicationsSheetShowsTheOptionsOnlyAndCancelStoresNothing) {
  const char* printer = prnjob::kPcl6Printer;
  const DEVICE_INFO before = StoredDeviceInfo(printer);
  RunOwnSheet(printer, "dialog \"Colour C7300\"\npage 4\nexpect-disabled 1401\nclick CANCEL\n", DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_TRUE(StoredDefaults(printer).empty());
  EXPECT_EQ(StoredDeviceInfo(printer).dwOptions, before.dwOptions);
}

}  // namespace
