// The Paper page's controls in the module's own sheet: the copies and zoom
// edits stepped by keys (Up and Down by 1, Page Up and Page Down by 10,
// Home and End, never past 1..32767 copies or the model's zoom range,
// 25..400 or 20..500 for the image language), OK storing what the keys
// left and Cancel nothing; the target paper's icon shown only while a
// target is chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_support.h"

namespace {

class PaperPageControlsTest : public sheettest::PrinterSheetRoot {};

struct Key {
  const char* edit;
  const char* key;
  const char* shown;
};

struct ModelCase {
  const char* printer;
  std::vector<Key> keys;
  SHORT copies, zoom;
};

TEST_F(PaperPageControlsTest, CopiesAndZoomStepByKeysWithinTheModelsRange) {
  const std::vector<Key> copies = {
      {"1501", "up", "6"},         {"1501", "pageup", "16"}, {"1501", "down", "15"}, {"1501", "pagedown", "5"},
      {"1501", "pagedown", "1"},   {"1501", "down", "1"},    {"1501", "end", "32767"}, {"1501", "up", "32767"},
      {"1501", "pagedown", "32757"}, {"1501", "home", "1"},  {"1501", "pageup", "11"},
  };
  const ModelCase cases[] = {
      {prnjob::kPcl6Printer,
       {{"1506", "end", "400"}, {"1506", "up", "400"}, {"1506", "pageup", "400"}, {"1506", "pagedown", "390"},
        {"1506", "home", "100"}, {"1506", "down", "99"}, {"1506", "pagedown", "89"}, {"1506", "up", "90"}},
       11, 90},
      {prnjob::kImagePrinter,
       {{"1506", "end", "500"}, {"1506", "down", "499"}, {"1506", "home", "100"}, {"1506", "pagedown", "90"}},
       11, 90},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.printer);
    std::string script = std::string("dialog \"") + c.printer + "\"\npage 1\nset 1501 \"5\"\nset 1506 \"100\"\n";
    for (const std::vector<Key>* keys : {&copies, &c.keys})
      for (const Key& k : *keys)
        script += std::string("key ") + k.edit + " " + k.key + "\nexpect-text " + k.edit + " \"" + k.shown + "\"\n";
    script += "expect-enabled 5768\nexpect-disabled 1305\n";

    const Run run = RunOwnSheet(c.printer, script + "click OK\n", DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 1);
    const QLDEVMODE r = TakeStoredRecord(c.printer);
    EXPECT_EQ(+r.dm.dmCopies, c.copies);
    EXPECT_EQ(+r.gui.sScale, 2);
    EXPECT_EQ(+r.gui.sScaleZoom, c.zoom);

    const Run cancelled = RunOwnSheet(c.printer, script + "click CANCEL\n", DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(cancelled.shown, 2);
    EXPECT_TRUE(StoredDefaults(c.printer).empty());
  }
}

// Keys step from the Home value when the edit holds no number, and the
// zoom's Home value gives the target paper back.
TEST_F(PaperPageControlsTest, AnEmptyEditStepsFromItsHomeValue) {
  const char* printer = prnjob::kPcl6Printer;
  RunOwnSheet(printer,
                              "dialog \"Colour C7300\"\npage 1\nset 1501 \"\"\nkey 1501 up\nexpect-text 1501 \"2\"\n"
                              "set 1506 \"150\"\nexpect-disabled 1305\nset 1506 \"\"\nkey 1506 home\n"
                              "expect-text 1506 \"100\"\nexpect-enabled 1305\nclick OK\n",
                              DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  const QLDEVMODE r = TakeStoredRecord(printer);
  EXPECT_EQ(+r.dm.dmCopies, 2);
  EXPECT_EQ(+r.gui.sScale, 0);
}

// Icon 1686 beside the target paper follows the choice in 1305 and the
// record the page reads.
TEST_F(PaperPageControlsTest, TheTargetIconIsShownOnlyWhileATargetIsChosen) {
  const char* printer = prnjob::kPcl6Printer;
  RunOwnSheet(printer,
              "dialog \"Colour C7300\"\npage 1\nexpect-hidden 1686\nexpect-enabled 1506\n"
              "select 1305 \"A4\"\nexpect-shown 1686\nexpect-enabled 1686\nexpect-disabled 1506\n"
              "picture \"paper-page-target.png\"\n"
              "select 1305 \"(None)\"\nexpect-hidden 1686\nexpect-disabled 1686\nexpect-enabled 1506\n"
              "select 1305 \"Letter\"\nexpect-shown 1686\nclick OK\n",
              DM_UPDATE, PictureFolder());
  EXPECT_EQ(ScriptError(), "");
  const QLDEVMODE r = TakeStoredRecord(printer);
  EXPECT_EQ(+r.gui.sScaleTarget, 1);

  const auto target = [](QLDEVMODE* h) {
    h->gui.sScale = 1;
    h->gui.sScaleTarget = 9;
  };
  RunOwnSheetWith(printer, target, "dialog \"Colour C7300\"\npage 1\nexpect-shown 1686\nclick CANCEL\n", DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
  const auto none = [](QLDEVMODE* h) { h->gui.sScale = 0; };
  RunOwnSheetWith(printer, none, "dialog \"Colour C7300\"\npage 1\nexpect-hidden 1686\nclick CANCEL\n", DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
}

}  // namespace
