// The easy-set list and button of the pages, in a host's sheet (the
// printer's own settings: sets are saved and deleted there), and applying
// a stored set over the working record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "easy_set_controls.h"
#include "sheet_support.h"
#include "ui16/easy_sets.h"

namespace {

class EasySetControlsTest : public sheettest::PrinterSheetRoot {
 protected:
  // The printer's pages in a sheet of the test's own, as a host shows
  // them, played by `script`. Answers GUIPROMPT's answer.
  LONG RunHostSheet(const std::string& script) {
    std::vector<HPROPSHEETPAGE>& pages = HostPages();
    pages.clear();
    QLDEVMODE* r = Handed(prnjob::kPsPrinter);
    const LONG answer = GUIPROMPT(nullptr, r, &r->gui, HostAddPage, 0, 1, DM_UPDATE);
    Play(script);
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.pszCaption = "Host";
    h.nPages = UINT(pages.size());
    h.phpage = pages.data();
    PropertySheetA(&h);
    return answer;
  }
  EASYSETS Stored() {
    EASYSETS sets;
    ReadEasySets(prnjob::kPsPrinter, &sets);
    return sets;
  }
};

TEST_F(EasySetControlsTest, ATypedNameIsSavedAndTheChosenSetDeleted) {
  EXPECT_EQ(RunHostSheet("dialog \"Host\"\npage 0\nexpect-disabled 5307\nset 5404 \"\"\ntype 5404 \"Office\"\n"
                         "expect-enabled 5307\nclick 5307\nexpect-text 5307 \"Delete\"\nexpect-item 5404 1 \"Office\"\n"
                         "click CANCEL\n"),
            2);
  EXPECT_EQ(ScriptError(), "");
  EASYSETS sets = Stored();
  EXPECT_STREQ(sets.slots[0].tcName, "Office");
  EXPECT_EQ(sets.dwEasySetBits, 1u);
  const QLDEVMODE handed = Defaults(prnjob::kPsPrinter);
  EXPECT_EQ(std::memcmp(&sets.slots[0].DevMode.dm, &handed.dm, sizeof handed.dm), 0);
  EXPECT_EQ(DWORD(sets.slots[0].DevMode.gui.gui_info.State.lpPrompt), 0u) << "stored without its run-time slots";

  // The next sheet lists it; choosing and deleting it (confirmed) empties
  // the slot and commits the factory settings.
  EXPECT_EQ(RunHostSheet("dialog \"Host\"\npage 1\nexpect-item 5404 1 \"Office\"\nselect 5404 \"Office\"\n"
                         "expect-text 5307 \"Delete\"\nclick 5307\ndialog 8008\nclick 1702\n"
                         "dialog \"Host\"\nexpect-count 5404 1\nclick CANCEL\n"),
            2);
  EXPECT_EQ(ScriptError(), "");
  sets = Stored();
  EXPECT_STREQ(sets.slots[0].tcName, "");
  EXPECT_EQ(sets.dwEasySetBits, 0u);
  EXPECT_EQ(StoredDefaults(prnjob::kPsPrinter).size(), sizeof(QLDEVMODE)) << "the delete's commit stored them";
}

TEST_F(EasySetControlsTest, TheReservedNameAndAFullListAreRefusedWithTheirMessage) {
  EXPECT_EQ(RunHostSheet("dialog \"Host\"\npage 0\nset 5404 \"\"\ntype 5404 \"Factory Default\"\nclick 5307\n"
                         "dialog 8009\nexpect-text 1886 \"This name is reserved. Please choose another.\"\n"
                         "click 1702\ndialog \"Host\"\nexpect-text 5404 \"<Type a name>\"\nclick CANCEL\n"),
            2);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(Stored().dwEasySetBits, 0u);
}

// A page opened before a set was saved on another page shows the set
// when it becomes active again, chosen, with the delete button; the name
// being typed on one page is shown on the next.
TEST_F(EasySetControlsTest, APageBecomingActiveShowsWhatAnotherPageDidWithTheSets) {
  EXPECT_EQ(RunHostSheet("dialog \"Host\"\npage 1\npage 0\nset 5404 \"\"\ntype 5404 \"Draft\"\n"
                         "page 1\nexpect-text 5404 \"Draft\"\nexpect-enabled 5307\n"
                         "page 0\nclick 5307\nexpect-text 5307 \"Delete\"\n"
                         "page 1\nexpect-item 5404 1 \"Draft\"\nexpect-text 5404 \"Draft\"\n"
                         "expect-text 5307 \"Delete\"\nexpect-enabled 5307\nclick CANCEL\n"),
            2);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_STREQ(Stored().slots[0].tcName, "Draft");
}

// A stored set applied keeps the working record's identity: printer name,
// model file and run-time slots.
TEST_F(EasySetControlsTest, ApplyingASetKeepsTheRecordsIdentity) {
  QLDEVMODE record = Defaults(prnjob::kPsPrinter);
  PROMPT* p = GetPrompt(&record, &record);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->lpEasySets, nullptr);
  QLDEVMODE stored = record;
  std::strcpy(stored.dm.dmDeviceName, "Somebody Else");
  std::strcpy(stored.gui.gui_info.tcXPIName, "C:\\ELSEWHERE\\OTHER.XPI");
  stored.dm.dmCopies = 5;
  ASSERT_EQ(SaveEasySet(p->lpEasySets, -1, "Five", &stored), 0);
  record.gui.gui_info.State.lpPrompt = 77;
  ApplyEasySet(p, 0);
  EXPECT_EQ(record.dm.dmCopies, 5);
  EXPECT_STREQ(record.dm.dmDeviceName, prnjob::kPsPrinter);
  EXPECT_STRNE(record.gui.gui_info.tcXPIName, "C:\\ELSEWHERE\\OTHER.XPI");
  EXPECT_EQ(DWORD(record.gui.gui_info.State.lpPrompt), 77u);
  ASSERT_NE(p->lpPageQLDM, nullptr);
  EXPECT_EQ(p->lpPageQLDM->dm.dmCopies, 5) << "the pages' working copy follows";
  ApplyEasySet(p, 9);  // a free slot changes nothing
  EXPECT_EQ(record.dm.dmCopies, 5);
  ApplyEasySet(p, -1);  // the factory settings
  EXPECT_EQ(record.dm.dmCopies, 1);
  EXPECT_EQ(DWORD(record.gui.gui_info.State.lpPrompt), 77u);
  record.gui.gui_info.State.lpPrompt = 0;
  FreePrompt(p);
}

}  // namespace
