// The combination check over a model's rows of forbidden combinations:
// a table of rows x settings -> the row and the kind of sheet found, read
// from a printer of a model compiled for each case; then the check in a
// scripted sheet, where the error dialog keeps the sheet open.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core_test_support.h"
#include "faxrec/store.h"
#include "gui_test_support.h"
#include "sheet.h"
#include "win/handles.h"
#include "win/printerdata.h"
#include "win/uiscript.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace {

// Sources 1 and 2, destinations with PJL strings 21 and 22, duplex (bit 0)
// and a finisher (bit 0x10) driving a PJL option whose first value has no
// PJL string (off) and whose second has one.
const char kModel[] = R"(model "COMBO"
pdl image
papers 1 5 9 12
source bit=0x1 win=1 name=101
source bit=0x2 win=2 name=102
destination bit=0x1 pjl=21 name=201
destination bit=0x2 pjl=22 name=202
option bit=0x01 name=301
option bit=0x10 name=302
media bit=0x01 name=501 pjl="PLAIN" type=1
media bit=0x04 name=503 pjl="TRANSPARENCY" type=2
resolution name=601 win=200 x=200 y=200
pjl-option name=701 pjl=31 option=0x10
pjl-value name=702 pjl=0
pjl-value name=703 pjl=33
pjl-option name=704 pjl=34 option=0
pjl-value name=705 pjl=35
language 9
string 101 "Tray 1"
string 102 "Tray 2"
string 201 "Top"
string 202 "Side"
string 301 "Duplex unit"
string 302 "Finisher"
string 501 "Plain"
string 503 "Transparency"
string 601 "Fine"
string 701 "Staple"
string 702 "Off"
string 703 "On"
string 704 "Mode"
string 705 "Normal"
string 900 "Not with these settings"
pjl-string 21 "UPPER"
pjl-string 22 "SIDE"
pjl-string 31 "STAPLE"
pjl-string 33 "ON"
pjl-string 34 "MODE"
pjl-string 35 "NORMAL"
)";

// Compiles kModel with `rows` appended and installs `printer` with it. Rows count from 0 in the
// order of the text. Every call overwrites the same COMBO.XPI, so a printer has to be used before
// the next model is installed. A failed ASSERT leaves only this function, not the calling test.
void InstallModel(const std::string& root, const std::string& printer, const std::string& rows) {
  std::vector<uint8_t> xpi;
  std::string error;
  ASSERT_TRUE(xpic::CompileXpi(std::string(kModel) + rows, ".", &xpi, &error)) << error;
  coretest::WriteFileBytes(coretest::SystemDir(root) + "/COMBO.XPI", xpi.data(), xpi.size());
  coretest::InstallPrinter(printer, "COMBO", {{"COMBO.XPI", "FAX.DRV"}, "", "", "FAX.DRV"});
}

// Clears the whole field first, so no rest of a longer earlier name stays behind. A name needs at
// most 15 characters to keep its ending zero; "TRANSPARENCY", the longest used here, has 12.
void Media(char (&field)[16], const char* name) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, name, sizeof field);
}

// References into the live blocks that FindInvalidCombo reads, so a case changes the sheet's state
// directly and nothing has to be copied back. The blocks must outlive this object.
struct Settings {
  DEVMODE& dm;
  DDIGUIINFO& gui;
  GUI_INFO& working;  // the working copy's GUI block
  DWORD& installed;   // installed options
};

// One line of the table: the model's rows, the change made to the Base settings, and the result
// expected from FindInvalidCombo.
struct ComboCase {
  const char* name;
  const char* rows;  // "invalid ..." lines
  std::function<void(Settings&)> settings;
  int row;    // -1: none found
  // Kind of sheet that matched: 0 main pages, 1 front cover, 2 back cover, 3 separators, 4
  // inserted pages. Not compared when `row` is -1.
  int check;
};

// Main pages: A4 from tray 1, plain paper, simplex; nothing else printed.
void Base(Settings& s) {
  s.dm.dmPaperSize = 9;
  s.dm.dmDefaultSource = 1;
  s.dm.dmDuplex = 1;
  Media(s.gui.cMediaType, "PLAIN");
  s.gui.sScale = 0;
  s.gui.sFrontCover = s.gui.sBackCover = s.gui.sSeparators = s.gui.sInsertPages = 0;
  // The PJL string of the first destination, "Top"; 22 would be the side tray.
  s.working.sOutputPJLsid = 21;
  // Index 0 picks each option's first value, which for "Staple" is the one without a PJL string,
  // so the finisher is not in use.
  std::memset(s.working.sPJLValueIndex, 0, sizeof s.working.sPJLValueIndex);
  s.installed = 0;
}

// A row matches when all the fields it names match, and a field it leaves out restricts nothing.
// With papers=9 sources=0x2, A4 from tray 2 is found, while A4 from tray 1 passes because only the
// paper fits. Each case therefore changes just what its row needs on top of Base.
const ComboCase kCases[] = {
    {"a row of zeros forbids everything", "invalid message=900\n", [](Settings&) {}, 0, 0},
    {"no rows, no conflict", "", [](Settings&) {}, -1, 0},
    {"A4 from tray 2 is forbidden", "invalid papers=9 sources=0x2 message=900\n",
     [](Settings& s) { s.dm.dmDefaultSource = 2; }, 0, 0},
    {"A4 from tray 1 is not", "invalid papers=9 sources=0x2 message=900\n", [](Settings&) {}, -1, 0},
    {"the second row matches", "invalid papers=5 message=900\ninvalid papers=9 sources=0x1 message=900\n",
     [](Settings&) {}, 1, 0},
    {"a source number from 2000 on has no bit", "invalid sources=0x3 message=900\n",
     [](Settings& s) { s.dm.dmDefaultSource = 2001; }, -1, 0},
    {"a source missing from the list has no bit", "invalid sources=0x3 message=900\n",
     [](Settings& s) { s.dm.dmDefaultSource = 7; }, -1, 0},
    {"scaled to A4, the scale target is tested", "invalid papers=9 message=900\n",
     [](Settings& s) {
       // The document is Letter, which the row does not name; only the target, 9, can match.
       s.dm.dmPaperSize = 1;
       s.gui.sScale = 1;
       s.gui.sScaleTarget = 9;
     },
     0, 0},
    {"Letter without scaling passes", "invalid papers=9 message=900\n", [](Settings& s) { s.dm.dmPaperSize = 1; },
     -1, 0},
    {"front cover on B4", "invalid papers=12 message=900\n",
     [](Settings& s) {
       // The main pages stay on A4, so the row can be matched by the cover alone and the kind is
       // 1.
       s.gui.sFrontCover = 1;
       s.gui.sFrontPaperSize = 12;
     },
     0, 1},
    {"front cover of the main paper", "invalid papers=12 message=900\n",
     [](Settings& s) {
       s.dm.dmPaperSize = 12;
       s.gui.sFrontCover = 1;
       // -1 takes the main pages' paper, so both the cover and the main pages are on 12.
       s.gui.sFrontPaperSize = -1;
     },
     0, 0},  // the main pages are tested first
    {"no front cover, no front check", "invalid papers=12 message=900\n",
     [](Settings& s) { s.gui.sFrontPaperSize = 12; }, -1, 0},
    {"back cover from tray 2", "invalid sources=0x2 message=900\n",
     [](Settings& s) {
       // The main pages come from tray 1, bit 0x1, so only the back cover's tray 2 meets 0x2.
       s.gui.sBackCover = 1;
       s.gui.sBackPaperSize = -1;
       s.gui.sBackBin = 2;
     },
     0, 2},
    {"separators on transparencies", "invalid media=0x4 message=900\n",
     [](Settings& s) {
       s.gui.sSeparators = 1;
       s.gui.sSeparatorPaper = -1;
       s.gui.sSeparatorBin = 1;
       Media(s.gui.cSeparatorMedia, "TRANSPARENCY");
     },
     0, 3},
    {"media names compare with case", "invalid media=0x4 message=900\n",
     [](Settings& s) { Media(s.gui.cMediaType, "Transparency"); }, -1, 0},
    {"inserted pages printed on both sides", "invalid options=0x1 message=900\n",
     [](Settings& s) {
       // The row names no paper, so the main pages, duplex with the unit installed, already match
       // before the inserted pages are reached.
       s.installed = 1;
       s.gui.sInsertPages = 3;
       s.gui.sInsertPaper = -1;
       s.gui.sInsertPageBin = 1;
       s.dm.dmDuplex = 2;
       Media(s.gui.cInsertPageMedia, "PLAIN");
     },
     0, 0},  // duplex main pages match first
    {"inserted pages of kind 2 are one-sided", "invalid papers=12 options=0x1 message=900\n",
     [](Settings& s) {
       // Naming paper 12 keeps the A4 main pages out of the match. The inserted sheets have the
       // paper, but being one-sided they do not use the duplex unit, so the row's option bit is
       // missing.
       s.installed = 1;
       s.gui.sInsertPages = 2;
       s.gui.sInsertPaper = 12;
       s.dm.dmDuplex = 2;
     },
     -1, 0},
    {"inserted pages of kind 5 take the duplex", "invalid papers=12 options=0x1 message=900\n",
     [](Settings& s) {
       // Same row and paper as the case before; only the kind of insert differs, and now the
       // duplex setting counts for the inserted sheets too.
       s.installed = 1;
       s.gui.sInsertPages = 5;
       s.gui.sInsertPaper = 12;
       s.dm.dmDuplex = 3;
     },
     0, 4},
    {"duplex transparencies with the unit", "invalid media=0x4 options=0x1 message=900\n",
     [](Settings& s) {
       Media(s.gui.cMediaType, "TRANSPARENCY");
       s.dm.dmDuplex = 2;
       s.installed = 1;
     },
     0, 0},
    {"duplex without the unit", "invalid media=0x4 options=0x1 message=900\n",
     [](Settings& s) {
       // `installed` stays 0 from Base: a duplex setting does not count as using a unit the
       // printer lacks.
       Media(s.gui.cMediaType, "TRANSPARENCY");
       s.dm.dmDuplex = 2;
     },
     -1, 0},
    {"simplex transparencies", "invalid media=0x4 options=0x1 message=900\n",
     [](Settings& s) {
       // The opposite half: the unit is installed, but dmDuplex is still 1, so its bit is not in
       // use.
       Media(s.gui.cMediaType, "TRANSPARENCY");
       s.installed = 1;
     },
     -1, 0},
    {"to the side tray", "invalid destinations=0x2 message=900\n",
     [](Settings& s) { s.working.sOutputPJLsid = 22; }, 0, 0},
    {"to the top tray", "invalid destinations=0x2 message=900\n", [](Settings&) {}, -1, 0},
    {"stapling switched on", "invalid options=0x10 message=900\n",
     [](Settings& s) {
       // Index 1 of "Staple" is "On", which has a PJL string. That and the installed finisher
       // together put bit 0x10 in use.
       s.installed = 0x10;
       s.working.sPJLValueIndex[0] = 1;
     },
     0, 0},
    {"stapling off", "invalid options=0x10 message=900\n", [](Settings& s) { s.installed = 0x10; }, -1, 0},
    {"a chosen value beyond the option's values", "invalid options=0x10 message=900\n",
     [](Settings& s) {
       // "Staple" has the values 0 and 1. Index 2 would run on to "Normal", which belongs to
       // "Mode" and has a PJL string, so without a range check it would pass for stapling.
       s.installed = 0x10;
       s.working.sPJLValueIndex[0] = 2;  // the next option's value
     },
     -1, 0},
    {"a negative chosen value", "invalid options=0x10 message=900\n",
     [](Settings& s) {
       // A negative index would point before the option's first value; it has to count as nothing
       // chosen.
       s.installed = 0x10;
       s.working.sPJLValueIndex[0] = -3;
     },
     -1, 0},
    {"finisher not installed", "invalid options=0x10 message=900\n",
     [](Settings& s) { s.working.sPJLValueIndex[0] = 1; }, -1, 0},
};

// Adds a leak check to every test: the number of live slots after a test must equal the number
// before it.
class CombinationCheckTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Counted after the base class's SetUp, so slots that it takes itself are not mistaken for a
    // leak.
    slots_ = mfp::LiveSlotCount();
  }
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
    // Has to come before the base class's TearDown, to compare with the same setup still standing.
    EXPECT_EQ(mfp::LiveSlotCount(), slots_);
    GuiTest::TearDown();
  }
  size_t slots_ = 0;
};

TEST_F(CombinationCheckTest, TheFirstForbiddenRowAndTheKindOfSheetAreFound) {
  int n = 0;
  for (const ComboCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh name for each case, "Combo 0", "Combo 1" and so on, so no case meets settings stored
    // for an earlier printer.
    const std::string printer = "Combo " + std::to_string(n++);
    InstallModel(root_, printer, c.rows);
    QLDEVMODE r = Defaults(printer);
    PROMPT* p = GetPrompt(&r);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->lpPrnInfo, nullptr);
    ASSERT_NE(p->lpDeviceInfo, nullptr);
    // Binding the references dereferences both pointers, hence the checks above. Changes made to
    // `r` after GetPrompt still count, because the PROMPT works on the caller's QLDEVMODE.
    Settings s{r.dm, r.gui, *p->ZRB_lpGuiInfo, p->lpDeviceInfo->dwOptions};
    // Base first, then the case: in the other order Base would undo the case's changes.
    Base(s);
    c.settings(s);
    int row = -1, check = -1;
    const BOOL found = FindInvalidCombo(p, &row, &check);
    EXPECT_EQ(found, c.row >= 0);
    if (c.row >= 0) {
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(check, c.check);
    }
    ReleaseSheetBlocks(p);
    FreePrompt(p);
  }
}

TEST_F(CombinationCheckTest, AMatchIsTracedWithItsRowAndCheck) {
  InstallModel(root_, "Traced", "invalid papers=12 message=900\n");
  QLDEVMODE r = Defaults("Traced");
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  Settings s{r.dm, r.gui, *p->ZRB_lpGuiInfo, p->lpDeviceInfo->dwOptions};
  Base(s);
  r.gui.sFrontCover = 1;
  r.gui.sFrontPaperSize = 12;
  r.gui.sFrontBin = 2;
  // Both results are optional; the trace then carries the row and the check.
  EXPECT_TRUE(FindInvalidCombo(p, nullptr, nullptr));
  EXPECT_TRUE(Traced("   invalid combo=0  check=1\n"));
  // The numbers agree with a bitmap that starts at paper 1: 12 - 1 = 11, 11 / 8 = 1 for the index,
  // and 1 << (11 % 8) = 8 for the bit.
  EXPECT_TRUE(Traced("   dm_paper=12  paper_index=1  paper_bit=8\n"));
  EXPECT_TRUE(Traced("   source=2  source_bit=0x00000002\n"));
  EXPECT_TRUE(Traced("   type=''  type_bit=0x00000000\n"));  // no front-cover media set
  ReleaseSheetBlocks(p);
  FreePrompt(p);
}

// A scripted sheet: Letter is forbidden, so OK shows the error dialog and
// the sheet stays open; A4 then commits.
TEST_F(CombinationCheckTest, TheErrorDialogKeepsTheSheetOpenUntilTheSettingsFit) {
  InstallModel(root_, "Combo Fax", "invalid papers=1 message=900\n");
  QLDEVMODE defaults = Defaults("Combo Fax");
  // The sheet opens with A4, which is allowed, so the conflict comes only from the script's choice
  // of Letter.
  defaults.dm.dmPaperSize = 9;
  auto* r = static_cast<QLDEVMODE*>(GlobalAllocPtr(GHND, sizeof(QLDEVMODE)));
  std::memcpy(r, &defaults, sizeof *r);
  const std::string pictures = std::string(MFP_BUILD_DIR_PATH) + "/faxui16_pictures";
  mkdir(pictures.c_str(), 0700);
  std::string error;
  // After the error dialog closes, the script names the sheet again and finds Letter still chosen:
  // the refused OK neither closed the sheet nor reset the setting.
  auto script = mfp::UiScript::Parse(
      "dialog \"Combo Fax Document Settings\"\n"
      "select 3104 \"Letter\"\n"
      "click OK\n"
      "dialog 1001\n"
      "expect-text 1059 \"These settings cannot be used together:\"\n"
      "expect-text 1062 \"Press Close to return to the settings.\"\n"
      "expect-text 1036 \"Close\"\n"
      "picture \"error.png\"\n"
      "click 1036\n"
      "dialog \"Combo Fax Document Settings\"\n"
      "expect-text 3109 \"Letter\"\n"
      "select 3104 \"A4\"\n"
      "click OK\n",
      &error);
  ASSERT_NE(script, nullptr) << error;
  script->SetPictureFolder(pictures);
  mfp::SetDialogDriver(script.get());
  // One call covers both clicks on OK. The first is refused inside the sheet; the second commits
  // and gives the 1.
  EXPECT_EQ(GUIPROMPT(nullptr, r, &r->gui, nullptr, 0, 1, DM_UPDATE), 1);
  EXPECT_EQ(script->Error(), "");
  // Read before GUICLEANUPPROMPT, after which `r` is not used again. The unary plus makes a plain
  // int, so the macro does not bind a reference to the structure's field.
  EXPECT_EQ(+r->dm.dmPaperSize, +9);
  EXPECT_EQ(GUICLEANUPPROMPT(r, &r->gui), 1);
  // The check runs at each OK: rc=1 for Letter, then rc=0 for A4.
  EXPECT_TRUE(Traced("<- InvalidCombo  rc=1\n"));
  EXPECT_TRUE(Traced("<- InvalidCombo  rc=0\n"));
  EXPECT_TRUE(Traced("-> Error_WM_INITDIALOG\n"));
  EXPECT_EQ(access((pictures + "/error.png").c_str(), F_OK), 0);
}

// The ordinal and the name of a dialog procedure must lead to the same address, so callers may use
// either.
TEST_F(CombinationCheckTest, TheErrorDialogIsExportedByOrdinal) {
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(GUI_ORD_ERRORDLG)), GetProcAddress(module_, "GUIERRORDLGPROC"));
  EXPECT_NE(GetProcAddress(module_, "GUIERRORDLGPROC"), nullptr);
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(GUI_ORD_ZRB_PAPER)),
            GetProcAddress(module_, "ZRB_GUIPAPERDLGPROC"));
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(GUI_ORD_ZRB_ABOUTTAB)),
            GetProcAddress(module_, "ZRB_GUIABOUTTABDLGPROC"));
}

}  // namespace
