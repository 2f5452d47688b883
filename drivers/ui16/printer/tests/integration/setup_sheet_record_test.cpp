// The Setup page on the sheet of each printer sample model, played as a
// user would: the source, media, duplex and layout choices the model
// offers changed, OK stores "Default DevMode" with DM_UPDATE whose bytes
// are the record before with just the page's fields changed, Cancel
// stores nothing. What each model offers comes from its description:
//   C7300  trays 1 and 2 (manual feed not installed), three media types
//          (item 3 "Transparency", type 2), a duplex unit built in;
//   P6500  tray 1 and manual feed (source 4), no media types, a duplex
//          unit that can be installed but is not: no booklet, duplex none;
//   C8800  trays 1 and 2, no media types, a duplex unit built in: booklet.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sheet_support.h"

namespace {

struct SetupCase {
  const char* printer;
  std::function<void(QLDEVMODE*)> before;  // the handed record's own settings
  std::string script;                      // on the first page
  std::function<void(QLDEVMODE&)> change;  // what the page writes
};

class SetupSheetRecordTest : public sheettest::PrinterSheetRoot {};

TEST_F(SetupSheetRecordTest, OkStoresTheChoicesOfEachModelAndCancelNothing) {
  const SetupCase cases[] = {
      {prnjob::kPcl6Printer, nullptr,
       "expect-count 1306 7\nselect 1302 \"Tray 2\"\nclick 1207\n"
       "select 1344 \"Transparency\"\nexpect-checked 1207\nselect 1306 \"4\"\nselect 1323 \"Down, then left\"\n"
       "click 1803\n",
       [](QLDEVMODE& r) {
         r.dm.dmDefaultSource = 2;
         r.gui.sMediaTypeIndex = 3;
         r.dm.dmMediaType = 2;
         r.dm.dmDuplex = 3;
         r.gui.lPagesPerSheet = 4;
         r.gui.sPageOrder = 18;
         r.gui.sPageBorders = 1;
       }},
      // While duplex is chosen media items 2 and 4 are not offered; with
      // none chosen (and the page shown again) thick paper, item 2, is, and
      // closes both sides of duplex.
      {prnjob::kPcl6Printer, [](QLDEVMODE* r) { r->dm.dmDuplex = 2; },
       "expect-checked 1206\nexpect-count 1344 2\nclick 1205\npage 1\npage 0\nexpect-count 1344 3\n"
       "select 1344 \"Thick paper\"\nexpect-checked 1205\nexpect-disabled 1206\nexpect-disabled 1207\n",
       [](QLDEVMODE& r) {
         r.gui.sMediaTypeIndex = 2;
         r.dm.dmMediaType = 256;
         r.dm.dmDuplex = 1;
       }},
      {prnjob::kPsPrinter, nullptr,
       "expect-count 1306 6\nexpect-checked 1205\nexpect-disabled 1206\nexpect-disabled 1207\n"
       "select 1302 \"Manual feed\"\nselect 1306 \"2\"\nselect 1323 \"Bottom to top\"\nclick 1803\n",
       [](QLDEVMODE& r) {
         r.dm.dmDefaultSource = 4;
         r.gui.lPagesPerSheet = 2;
         r.gui.sPageOrder = 1;
         r.gui.sPageBorders = 1;
         r.dm.dmDuplex = 0;  // a unit the printer does not have installed
       }},
      // Booklet: short-edge duplex, no separators and no back cover; a zoom
      // goes back to 100 and, with the number above 3, no front cover.
      {prnjob::kImagePrinter,
       [](QLDEVMODE* r) {
         r->gui.sSeparators = 1;
         r->gui.sBackCover = 1;
         r->gui.sFrontCover = 1;
         r->gui.sScale = 2;
         r->gui.sScaleZoom = 150;
       },
       "select 1302 \"Tray 2\"\nset 1513 \"8\"\nselect 1306 \"Booklet\"\nexpect-checked 1207\n"
       "expect-disabled 1205\nexpect-disabled 1803\n",
       [](QLDEVMODE& r) {
         r.dm.dmDefaultSource = 2;
         r.gui.sBookletPrint = 1;
         r.gui.lPagesPerSheet = 99;
         r.gui.sPageOrder = 0;
         r.dm.dmDuplex = 3;
         r.gui.sSeparators = 0;
         r.gui.sBackCover = 0;
         r.gui.sFrontCover = 0;
         r.gui.sScale = 0;
         r.gui.sScaleZoom = 100;
       }},
      // A front cover on thick paper (media 2) blocks duplex: none, and
      // neither side offered.
      {prnjob::kPcl6Printer,
       [](QLDEVMODE* r) {
         r->dm.dmDuplex = 2;
         r->gui.sFrontMediaIndex = 2;
       },
       "expect-checked 1205\nexpect-disabled 1206\nexpect-disabled 1207\nselect 1306 \"2\"\n",
       [](QLDEVMODE& r) {
         r.dm.dmDuplex = 1;
         r.gui.lPagesPerSheet = 2;
       }},
      // Booklet with the Paper page open: its zoom edit goes to 100.
      {prnjob::kImagePrinter,
       [](QLDEVMODE* r) {
         r->gui.sScale = 2;
         r->gui.sScaleZoom = 150;
       },
       "page 1\nexpect-text 1506 \"150\"\npage 0\nselect 1306 \"Booklet\"\npage 1\nexpect-text 1506 \"100\"\n",
       [](QLDEVMODE& r) {
         r.gui.sBookletPrint = 1;
         r.gui.lPagesPerSheet = 99;
         r.dm.dmDuplex = 3;
         r.gui.sScale = 0;
         r.gui.sScaleZoom = 100;
       }},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.printer + (" " + c.script));
    ExpectOkStoresTheChangeAndCancelNothing(c.printer, c.before, c.script, c.change);
  }
}

}  // namespace
