// The printer build's sheet, played by UI scripts as a user would and
// reached as the driver reaches it: the pages each sample model gets, the
// record and the stored defaults after OK and Cancel, the end of the
// instance in both modes, and the pointer pairs GUICLEANUPPROMPT refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_support.h"
#include "ui16/defaults.h"

namespace {

using sheettest::kEditablePrinter;

class PrinterSheetTest : public sheettest::PrinterSheetRoot {
 protected:
  // The titles of the pages a printer's sheet offers, in table order.
  static std::vector<int> OfferedTitles(const char* printer) {
    QLDEVMODE record = Defaults(printer);
    PROMPT* p = GetPrompt(&record, &record);
    std::vector<int> titles;
    for (const DIALOGPAGE* row = Dialog_page; p && row->sidTitle; ++row)
      if (PageIncluded(p, *row)) titles.push_back(row->sidTitle);
    FreePrompt(p);
    return titles;
  }
};

TEST_F(PrinterSheetTest, EachSampleModelGetsItsPages) {
  const struct {
    const char* printer;
    std::vector<int> titles;
  } cases[] = {
      // colour PCL 6 with resident fonts and options
      {prnjob::kPcl6Printer, {IDS_SETUP, IDS_PAPER, IDS_COLOUR, IDS_FONTS, IDS_OPTIONS}},
      // monochrome PostScript with fonts
      {prnjob::kPsPrinter, {IDS_SETUP, IDS_PAPER, IDS_FONTS, IDS_OPTIONS}},
      // the image language: its own colour page, no fonts
      {prnjob::kImagePrinter, {IDS_SETUP, IDS_PAPER, IDS_COLOUR_IMAGE, IDS_OPTIONS}},
      // the driver INI allows editing the record: the Settings page too
      {kEditablePrinter, {IDS_SETUP, IDS_PAPER, IDS_FONTS, IDS_OPTIONS, IDS_SETTINGS}},
  };
  for (const auto& c : cases) EXPECT_EQ(OfferedTitles(c.printer), c.titles) << c.printer;
}

TEST_F(PrinterSheetTest, OkWithoutChangesCommitsNothing) {
  const Run run = RunOwnSheet(prnjob::kPsPrinter, "dialog \"PostScript P6500\"\nclick OK\n", DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 2);
  EXPECT_EQ(run.ended, 2);
  EXPECT_TRUE(StoredDefaults(prnjob::kPsPrinter).empty());
}

// The factory settings of the Settings page mark it changed; OK commits
// and, with DM_UPDATE, stores the record as the printer's defaults; Cancel
// stores nothing.
TEST_F(PrinterSheetTest, OkAfterAChangeCommitsAndStoresWithUpdateOnly) {
  const struct {
    SHORT mode;
    const char* button;
    LONG answer;
    bool stored;
  } cases[] = {{0, "OK", 1, false}, {DM_UPDATE, "CANCEL", 2, false}, {DM_UPDATE, "OK", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.mode));
    const Run run = RunOwnSheet(kEditablePrinter,
                                "dialog \"Editable P6500\"\npage 4\nclick 1730\n"
                                "dialog 1081\nexpect-text 1886 \"The factory settings were restored.\"\nclick 1732\n"
                                "dialog \"Editable P6500\"\nclick " + std::string(c.button) + "\n",
                                c.mode);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, c.answer);
    EXPECT_EQ(run.ended, c.answer);
    const std::vector<BYTE> stored = StoredDefaults(kEditablePrinter);
    if (!c.stored) {
      EXPECT_TRUE(stored.empty());
      continue;
    }
    ASSERT_EQ(stored.size(), sizeof(QLDEVMODE));
    // The stored record is the committed one, without its run-time slots.
    QLDEVMODE expected = run.record;
    expected.gui.gui_info.State = {};
    const auto* got = reinterpret_cast<const QLDEVMODE*>(stored.data());
    EXPECT_EQ(std::memcmp(got, &expected, sizeof expected), 0);
    EXPECT_STREQ(got->dm.dmDeviceName, kEditablePrinter);
  }
}

// Host mode: every page reaches the host, only the first carries the
// release callback, and the instance ends once, when the host lets go.
TEST_F(PrinterSheetTest, AHostsSheetEndsTheInstanceOnceWhenItReleasesThePages) {
  static std::vector<HPROPSHEETPAGE> pages;
  pages.clear();
  QLDEVMODE* r = Handed(prnjob::kPsPrinter);
  const auto add = [](LPVOID page, LPARAM) -> BOOL {
    pages.push_back(static_cast<HPROPSHEETPAGE>(page));
    return TRUE;
  };
  EXPECT_EQ(GUIPROMPT(nullptr, r, &r->gui, add, 0, 1, DM_UPDATE), 2);
  ASSERT_EQ(pages.size(), 4u);
  ASSERT_NE(PromptOfRecord(r), nullptr);
  for (size_t i = pages.size(); i-- > 1;) DestroyPropertySheetPage(pages[i]);
  EXPECT_GT(mfp::LiveSlotCount(), slots_) << "the instance ended before the first page went";
  DestroyPropertySheetPage(pages[0]);  // the release ends it (the fixture checks nothing is left)
}

TEST_F(PrinterSheetTest, CleanupRefusesAPairThatIsNotTheInstances) {
  QLDEVMODE* r = Handed(prnjob::kPsPrinter);
  PROMPT* p = GetPrompt(r, r);
  ASSERT_NE(p, nullptr);
  r->gui.gui_info.State.lpPrompt = mfp::RegisterTypedSlot(p);
  QLDEVMODE stranger = *r;
  EXPECT_EQ(GUICLEANUPPROMPT(r, &stranger.gui), 2);  // the private part of another record
  EXPECT_EQ(GUICLEANUPPROMPT(&stranger, &stranger.gui), 2);
  EXPECT_EQ(GUICLEANUPPROMPT(r, nullptr), 2);
  EXPECT_EQ(PromptOfRecord(r), p) << "a refused pair touches nothing";
  EXPECT_EQ(GUICLEANUPPROMPT(r, &r->gui), 2);  // the own pair ends it (not committed)
}

}  // namespace
