// The Paper page on the sheet of each printer sample model, played as a
// user would: paper, copies, collation, orientation, turn and scaling
// changed, OK stores "Default DevMode" with DM_UPDATE whose bytes are the
// record before with just the page's fields changed, Cancel stores nothing.
// The papers are the models' own sets (C7300 1 5 7 8 9 11 20 27, P6500
// 1 5 7 9 11 13, C8800 1 5 9 11); the zoom runs 25 to 400, or 20 to 500
// for the image language of the C8800. Paper sizes in tenths of a
// millimetre: Letter 2159 x 2794, Legal 2159 x 3556, A5 1485 x 2100 (the standard table's A5).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sheet_support.h"

namespace {

struct PaperCase {
  const char* printer;
  std::function<void(QLDEVMODE*)> before;
  std::string script;  // on the Paper page
  std::function<void(QLDEVMODE&)> change;
};

void Paper(QLDEVMODE& r, SHORT paper, SHORT width, SHORT length) {
  r.dm.dmPaperSize = paper;
  r.dm.dmPaperWidth = width;
  r.dm.dmPaperLength = length;
}

void Target(QLDEVMODE& r, SHORT scale, SHORT paper, SHORT width, SHORT length) {
  r.gui.sScale = scale;
  r.gui.sScaleTarget = paper;
  r.gui.sTargetWidth = width;
  r.gui.sTargetLength = length;
}

class PaperSheetRecordTest : public sheettest::PrinterSheetRoot {};

TEST_F(PaperSheetRecordTest, OkStoresTheChoicesOfEachModelAndCancelNothing) {
  const PaperCase cases[] = {
      // Scaled onto A5, not centred (33).
      {prnjob::kPcl6Printer, nullptr,
       "select 1301 \"Letter\"\nset 1501 \"3\"\nclick 5768\nclick 5765\nclick 1802\nselect 1305 \"A5\"\n"
       "expect-enabled 1818\nclick 1823\n",
       [](QLDEVMODE& r) {
         Paper(r, 1, 2159, 2794);
         r.dm.dmCopies = 3;
         r.dm.dmCollate = 1;
         r.gui.sCollate = 1;
         r.dm.dmOrientation = 2;
         r.gui.sRotate180 = 1;
         Target(r, 33, 11, 1485, 2100);
       }},
      // Four pages per sheet: always scaled and centred (1).
      {prnjob::kPcl6Printer, [](QLDEVMODE* r) { r->gui.lPagesPerSheet = 4; },
       "select 1305 \"Letter\"\nexpect-checked 1818\nexpect-checked 1823\nexpect-disabled 1818\n",
       [](QLDEVMODE& r) { Target(r, 1, 1, 2159, 2794); }},
      // No copies is one copy, never collated; a zoom past 400 is 400.
      {prnjob::kPsPrinter, nullptr,
       "select 1301 \"Legal\"\nset 1501 \"0\"\nexpect-text 1501 \"1\"\nexpect-disabled 5768\nset 1506 \"450\"\n"
       "expect-text 1506 \"400\"\nexpect-disabled 1305\n",
       [](QLDEVMODE& r) {
         Paper(r, 5, 2159, 3556);
         r.dm.dmCopies = 1;
         r.gui.sScale = 2;
         r.gui.sScaleZoom = 400;
       }},
      // The image language zooms up to 500.
      {prnjob::kImagePrinter, nullptr, "select 1301 \"A5\"\nset 1501 \"2\"\nset 1506 \"450\"\nexpect-text 1506 \"450\"\n",
       [](QLDEVMODE& r) {
         Paper(r, 11, 1485, 2100);
         r.dm.dmCopies = 2;
         r.gui.sScale = 2;
         r.gui.sScaleZoom = 450;
       }},
      // Onto Letter, neither scaled nor centred (4).
      {prnjob::kImagePrinter, nullptr, "select 1305 \"Letter\"\nclick 1818\nexpect-unchecked 1823\nexpect-disabled 1823\n",
       [](QLDEVMODE& r) { Target(r, 4, 1, 2159, 2794); }},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.printer + (" " + c.script));
    ExpectOkStoresTheChangeAndCancelNothing(c.printer, c.before, "page 1\n" + c.script, c.change);
  }
}

}  // namespace
