// The printer build's sheet, played by UI scripts as a user would and
// reached as the driver reaches it: the pages each sample model gets, the
// record and the stored defaults after OK and Cancel, the end of the
// instance in both modes, and the pointer pairs GUICLEANUPPROMPT refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_support.h"
#include "expert_fields.h"
#include "ui16/defaults.h"
#include "win/prsht.h"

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

// The expert editor from the Settings page: an edit of the second line of
// the field at 400 survives the write-back (the original wrote every line
// in order, so the third line's old value overwrote it), a value that is
// not hexadecimal changes nothing, texts are cut to their field, and OK
// of the sheet commits the edited record; Cancel of the editor writes
// nothing.
TEST_F(PrinterSheetTest, TheExpertEditorWritesBackTheLinesThatChanged) {
  const std::vector<EXPERTFIELD> fields = ExpertFields(1);
  auto index = [&](const char* name) {
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == name) return std::to_string(i);
    return std::string("?");
  };
  const std::string editor = "dialog 3000\n"
                             "select 3002 " + index("sWMBold") + "\nset 3004 \"0007\"\nclick 3005\n"
                             "select 3002 " + index("dmCopies") + "\nset 3004 \"00G1\"\nclick 3005\n"
                             "select 3002 " + index("cJobComment") + "\nset 3004 \"XYZ\"\nclick 3005\n"
                             "set 3009 \"35\"\nset 3011 \"AB\"\nclick 3012\n";
  const QLDEVMODE before = Defaults(kEditablePrinter);
  const Run run = RunOwnSheet(kEditablePrinter,
                              "dialog \"Editable P6500\"\npage 4\nclick 1726\n" + editor +
                                  "click 1702\ndialog \"Editable P6500\"\nclick OK\n",
                              DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  EXPECT_EQ(run.record.gui.sWMBold, 7);
  EXPECT_EQ(run.record.dm.dmCopies, before.dm.dmCopies);
  EXPECT_EQ(run.record.gui.cJobComment[0], 'X');
  EXPECT_EQ(run.record.gui.cStartJobPJL[0], before.gui.cStartJobPJL[0]);
  EXPECT_EQ(run.record.gui.bFuture[0x35], 0xAB);
  ASSERT_EQ(StoredDefaults(kEditablePrinter).size(), sizeof(QLDEVMODE));

  const QLDEVMODE handed = Defaults(kEditablePrinter);
  const Run cancelled = RunOwnSheet(kEditablePrinter,
                                    "dialog \"Editable P6500\"\npage 4\nclick 1726\n" + editor +
                                        "click 1703\ndialog \"Editable P6500\"\nclick CANCEL\n",
                                    0);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(cancelled.shown, 2);
  EXPECT_EQ(std::memcmp(&cancelled.record.dm, &handed.dm, sizeof handed.dm), 0);
  EXPECT_EQ(cancelled.record.gui.bFuture[0x35], handed.gui.bFuture[0x35]);
}

// Host mode: every page reaches the host, only the first carries the
// release callback, and the instance ends once, when the host lets go.
TEST_F(PrinterSheetTest, AHostsSheetEndsTheInstanceOnceWhenItReleasesThePages) {
  std::vector<HPROPSHEETPAGE>& pages = HostPages();
  pages.clear();
  QLDEVMODE* r = Handed(prnjob::kPsPrinter);
  EXPECT_EQ(GUIPROMPT(nullptr, r, &r->gui, HostAddPage, 0, 1, DM_UPDATE), 2);
  ASSERT_EQ(pages.size(), 4u);
  ASSERT_NE(PromptOfRecord(r), nullptr);
  for (size_t i = pages.size(); i-- > 1;) DestroyPropertySheetPage(pages[i]);
  EXPECT_GT(mfp::LiveSlotCount(), slots_) << "the instance ended before the first page went";
  DestroyPropertySheetPage(pages[0]);  // the release ends it (the fixture checks nothing is left)
}

// Host mode, a page that cannot be made (the first, one in the middle, the
// last): the pages made are destroyed, none reaches the host, the state
// and the record go once (the sanitizer build sees any use after), and
// the answer is a failure.
TEST_F(PrinterSheetTest, APageThatCannotBeMadeEndsTheInstanceWithNoPageHandedOver) {
  for (int failing : {1, 2, 4}) {
    SCOPED_TRACE(failing);
    std::vector<HPROPSHEETPAGE>& pages = HostPages();
    pages.clear();
    const int livePages = mfp::LivePropertySheetPages();
    QLDEVMODE* r = Handed(prnjob::kPsPrinter);  // four pages
    mfp::FailPageCreationAt(failing);
    EXPECT_EQ(GUIPROMPT(nullptr, r, &r->gui, HostAddPage, 0, 1, DM_UPDATE), 2);
    mfp::FailPageCreationAt(0);
    EXPECT_TRUE(pages.empty()) << "a page reached the host";
    EXPECT_EQ(mfp::LivePropertySheetPages(), livePages) << "a page made was left behind";
    EXPECT_EQ(mfp::LiveSlotCount(), slots_) << "the state or the record outlived the refused sheet";
    EXPECT_TRUE(StoredDefaults(prnjob::kPsPrinter).empty());
  }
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
