// The Colour page's colour and resolution choices on each colour sample
// model, starting from every stored combination: the sheet opened on a
// record holding one colour choice and resolution, another chosen on the
// page, OK stores the record with exactly those fields (and the lengths
// counted in dots rescaled) changed; Cancel stores nothing; choosing what
// is stored stores nothing either.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_session_support.h"
#include "sheet_support.h"
#include "ui16/colour_dialogs.h"

namespace {

struct Choice {
  bool colour;
  int resolution;  // row of the model's resolutions; -1: the model offers none on the page
};

std::string Describe(const Choice& c) {
  return std::string(c.colour ? "colour" : "monochrome") +
         (c.resolution < 0 ? std::string() : " at row " + std::to_string(c.resolution));
}

class ColourChoicesSheetTest : public sheettest::PrinterSheetRoot {
 protected:
  // The record handed to the sheet: the printer's defaults with `c` set as
  // the page's apply would have stored it.
  static QLDEVMODE Holding(const char* printer, const Choice& c) {
    QLDEVMODE r = Defaults(printer);
    dialogtest::SessionModel model(printer, printer);
    r.dm.dmColor = c.colour ? 2 : 1;
    if (c.resolution >= 0) EXPECT_TRUE(SelectResolution(&r, model.info, c.resolution));
    return r;
  }
  // The page's script that makes choice `c`.
  static std::string Choose(const Choice& c) {
    std::string script = c.colour ? "click 1208\n" : "click 1209\n";
    if (c.resolution >= 0) script += "select 1304 " + std::to_string(c.resolution) + "\n";
    return script;
  }
  // The sheet on record `from` with `script` on the Colour page (the third).
  Run Sheet(const char* printer, const QLDEVMODE& from, const std::string& script) {
    return RunOwnSheetWith(
        printer, [&](QLDEVMODE* r) { std::memcpy(r, &from, sizeof from); },
        "dialog \"" + std::string(printer) + "\"\npage 2\n" + script, DM_UPDATE);
  }
};

struct ModelCase {
  const char* printer;
  std::vector<Choice> choices;                      // every combination the page offers
  std::function<void(QLDEVMODE&)> applySideEffects;  // what any apply writes besides the choice
};

TEST_F(ColourChoicesSheetTest, EachChoiceFromEachStoredChoiceStoresExactlyItsFields) {
  const ModelCase models[] = {
      {prnjob::kImagePrinter,
       {{true, 0}, {true, 1}, {false, 0}, {false, 1}},
       [](QLDEVMODE&) {}},
      {prnjob::kPcl6Printer,
       {{true, -1}, {false, -1}},
       sheettest::AppliedWithoutCorrection},
  };
  for (const ModelCase& m : models) {
    for (const Choice& stored : m.choices) {
      const QLDEVMODE from = Holding(m.printer, stored);
      for (const Choice& chosen : m.choices) {
        SCOPED_TRACE(std::string(m.printer) + ": " + Describe(stored) + " stored, " + Describe(chosen) + " chosen");
        const std::string script = Choose(chosen);
        Run run = Sheet(m.printer, from, script + "click CANCEL\n");
        EXPECT_EQ(ScriptError(), "");
        EXPECT_EQ(run.shown, 2);
        EXPECT_TRUE(StoredDefaults(m.printer).empty()) << "Cancel stored";

        run = Sheet(m.printer, from, script + "click OK\n");
        EXPECT_EQ(ScriptError(), "");
        const bool same = stored.colour == chosen.colour && stored.resolution == chosen.resolution;
        // OK without a change commits nothing: the sheet answers as for Cancel.
        EXPECT_EQ(run.shown, same ? 2 : 1);
        if (same) {
          EXPECT_TRUE(StoredDefaults(m.printer).empty()) << "nothing changed, yet something was stored";
          continue;
        }
        QLDEVMODE expected = Holding(m.printer, stored);
        expected.dm.dmColor = chosen.colour ? 2 : 1;
        if (chosen.resolution >= 0) {
          dialogtest::SessionModel model(m.printer, m.printer);
          SelectResolution(&expected, model.info, chosen.resolution);
        }
        m.applySideEffects(expected);
        ASSERT_EQ(StoredDefaults(m.printer).size(), sizeof(QLDEVMODE)) << "OK stored nothing";
        const QLDEVMODE got = TakeStoredRecord(m.printer);
        EXPECT_EQ(+got.dm.dmColor, +expected.dm.dmColor);
        EXPECT_EQ(+got.gui.ulResolution, +expected.gui.ulResolution);
        EXPECT_EQ(DifferingBytes(got, expected), "") << "bytes that differ from the expected record";
      }
    }
  }
}

}  // namespace
