// The printer build's combination check: the sheets its record produces
// (media by their row number, covers, separators, inserted pages) against
// a model's rows, and a commit the check refuses, with the row's message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sheet_support.h"

namespace {

using sheettest::kRulesPrinter;

// Installs a printer with two forbidding rows, counted from 0 in the order written: row 0 bars
// paper 5 from source bit 0x2, row 1 bars media bit 0x2 with option bit 0x1. Both tests rely on
// that order and on the message strings 901 and 902.
class PrinterComboTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    InstallEditableVariant(
        "media bit=0x01 name=501 pjl=\"PLAIN\" type=1\nmedia bit=0x02 name=502 pjl=\"THICK\" type=256\n"
        "invalid papers=5 sources=0x2 message=901\ninvalid media=0x2 options=0x1 message=902\n",
        "string 501 \"Plain\"\nstring 502 \"Thick\"\nstring 901 \"Legal cannot come from the manual feed.\"\n"
        "string 902 \"Thick paper cannot go through the duplex unit.\"\n");
  }
};

TEST_F(PrinterComboTest, TheRecordsSheetsAreTestedAgainstTheRows) {
  const struct {
    const char* what;
    std::function<void(QLDEVMODE&)> set;
    // row is the expected index of the forbidding row, -1 when the record passes. check tells
    // which sheet hit it: 0 the main paper, 1 the front cover, 2 the back cover, 3 the separators.
    // In the back cover case the main Legal sheet comes from tray 1 and passes; the cover's -1
    // takes over size 5, and with bin 4 it meets row 0, giving 0 and 2.
    int row, check;
  } cases[] = {
      {"Letter from tray 1 passes", [](QLDEVMODE&) {}, -1, 0},
      {"Legal from the manual feed", [](QLDEVMODE& r) { r.dm.dmPaperSize = 5, r.dm.dmDefaultSource = 4; }, 0, 0},
      {"Legal from tray 1 passes", [](QLDEVMODE& r) { r.dm.dmPaperSize = 5, r.dm.dmDefaultSource = 1; }, -1, 0},
      {"scaled to Legal, the target is tested",
       [](QLDEVMODE& r) { r.dm.dmDefaultSource = 4, r.gui.sScale = 1, r.gui.sScaleTarget = 5; }, 0, 0},
      {"thick paper both sides", [](QLDEVMODE& r) { r.gui.sMediaTypeIndex = 2, r.dm.dmDuplex = 2; }, 1, 0},
      {"thick paper one side passes", [](QLDEVMODE& r) { r.gui.sMediaTypeIndex = 2, r.dm.dmDuplex = 1; }, -1, 0},
      {"a media number past the rows has no bit", [](QLDEVMODE& r) { r.gui.sMediaTypeIndex = 9, r.dm.dmDuplex = 2; },
       -1, 0},
      {"a front cover on Legal from the manual feed",
       [](QLDEVMODE& r) { r.gui.sFrontCover = 1, r.gui.sFrontPaperSize = 5, r.gui.sFrontBin = 4; }, 0, 1},
      {"a back cover of the main paper (-1)",
       [](QLDEVMODE& r) { r.dm.dmPaperSize = 5, r.gui.sBackCover = 2, r.gui.sBackPaperSize = -1, r.gui.sBackBin = 4; },
       0, 2},
      {"separators of thick paper with the duplex",
       [](QLDEVMODE& r) { r.dm.dmDuplex = 3, r.gui.sSeparators = 1, r.gui.sSeparatorMediaIndex = 2; }, 1, 3},
      {"inserted pages print one side",
       [](QLDEVMODE& r) { r.dm.dmDuplex = 3, r.gui.sInsertPages = 1, r.gui.sInsertPageMediaIndex = 2; }, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QLDEVMODE record = Defaults(kRulesPrinter);
    // A baseline that meets neither row, so a refusal can come only from what the case sets
    // afterwards.
    record.dm.dmPaperSize = 1;
    record.dm.dmDefaultSource = 1;
    record.gui.sMediaTypeIndex = 1;
    record.dm.dmDuplex = 1;
    c.set(record);
    PROMPT* p = GetPrompt(&record, &record);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->lpDeviceInfo, nullptr);
    // The device information comes with the prompt, so the option can be set only after GetPrompt.
    p->lpDeviceInfo->dwOptions |= DI_OPTION_DUPLEX;  // the duplex unit installed
    int check = -1;
    EXPECT_EQ(FindInvalidCombo(p, &check), c.row);
    // A passing record has no refused sheet, so check is compared only when a row is expected.
    if (c.row >= 0) EXPECT_EQ(check, c.check);
    FreePrompt(p);
  }
}

// OK with a forbidden combination shows the row's message and keeps the
// sheet open; nothing is committed or stored.
TEST_F(PrinterComboTest, ARefusedCommitKeepsTheSheetOpen) {
  QLDEVMODE* r = Handed(kRulesPrinter);
  r->dm.dmPaperSize = 5;
  r->dm.dmDefaultSource = 4;
  // The last CANCEL can be played only if the refused OK left the sheet open.
  Play("dialog \"Rules P6500\"\npage 4\nclick 1731\ndialog 1081\nclick 1732\n"
       "dialog \"Rules P6500\"\nclick OK\n"
       "dialog 1090\nexpect-text 1916 \"Legal cannot come from the manual feed.\"\nclick 1732\n"
       "dialog \"Rules P6500\"\nclick CANCEL\n");
  // DM_UPDATE lets an accepted OK store the record, so the empty defaults below show that the
  // refusal held.
  const LONG shown = GUIPROMPT(nullptr, r, &r->gui, nullptr, 0, 1, DM_UPDATE);
  // The result is 2, the sheet's Cancel, and not the 1 of an accepted OK.
  EXPECT_EQ(GUICLEANUPPROMPT(r, &r->gui), 2);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(StoredDefaults(kRulesPrinter).empty());
}

}  // namespace
