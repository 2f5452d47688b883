// A sheet opened on a record whose paper source is an automatic media bin
// (2000 + a media item): the Setup page shows the automatic source with
// that media type, the Paper page offers the papers of that media, and OK
// stores what the pages show: the automatic source and the media item when
// the Setup page applies, the bin untouched when only the Paper page does.
// A bin past the model's media table selects no media. The C7300 has three
// media types (1 plain, 3 transparency of type 2); the P6500 none; neither
// has a tray for source 7 or 1025, so the automatic source is 1025.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sheet_support.h"
#include "ui16/stored_values.h"

namespace {

struct BinCase {
  const char* printer;
  SHORT bin;
  std::string script;  // on the first page
  std::function<void(QLDEVMODE&)> change;
};

class MediaBinSheetTest : public sheettest::PrinterSheetRoot {};

TEST_F(MediaBinSheetTest, TheBinsMediaIsShownAndStoredWithTheAutomaticSource) {
  // A size of 4 x 12 in: longer than 298 mm, so the paper list offers it
  // for plain paper only.
  SIZE_INFO tall{10160, 30480, 0, "Tall"};
  SetCustomSizes(prnjob::kPcl6Printer, &tall, 1);
  const BinCase cases[] = {
      {prnjob::kPcl6Printer, 2003,
       "expect-text 1302 \"Automatic selection\"\nexpect-text 1344 \"Transparency\"\npage 1\nexpect-count 1301 8\n"
       "page 0\nselect 1344 \"Plain paper\"\npage 1\nexpect-count 1301 9\nselect 1301 \"Tall\"\n",
       [](QLDEVMODE& r) {
         r.dm.dmDefaultSource = 1025;
         r.gui.sMediaTypeIndex = 1;
         r.dm.dmMediaType = 1;
         r.dm.dmPaperSize = 448;
         r.dm.dmPaperWidth = 1016;
         r.dm.dmPaperLength = 3048;
       }},
      {prnjob::kPcl6Printer, 2003, "select 1306 \"2\"\n",
       [](QLDEVMODE& r) {
         r.dm.dmDefaultSource = 1025;
         r.gui.sMediaTypeIndex = 3;
         r.dm.dmMediaType = 2;
         r.gui.lPagesPerSheet = 2;
       }},
      // Only the Paper page applies: the bin stays as it was.
      {prnjob::kPcl6Printer, 2003, "page 1\nset 1501 \"2\"\n", [](QLDEVMODE& r) { r.dm.dmCopies = 2; }},
      // A bin past the media table: the automatic source, the media as it was.
      {prnjob::kPcl6Printer, 2009, "expect-text 1344 \"Plain paper\"\nselect 1306 \"2\"\n",
       [](QLDEVMODE& r) {
         r.dm.dmDefaultSource = 1025;
         r.gui.lPagesPerSheet = 2;
       }},
      {prnjob::kPsPrinter, 2001, "expect-text 1302 \"Automatic selection\"\nselect 1306 \"2\"\n",
       [](QLDEVMODE& r) {
         r.dm.dmDefaultSource = 1025;
         r.gui.lPagesPerSheet = 2;
         r.dm.dmDuplex = 0;
       }},
  };
  for (const BinCase& c : cases) {
    SCOPED_TRACE(c.printer + (" " + std::to_string(c.bin) + " " + c.script));
    const SHORT bin = c.bin;
    ExpectOkStoresTheChangeAndCancelNothing(
        c.printer, [bin](QLDEVMODE* r) { r->dm.dmDefaultSource = bin; }, c.script, c.change);
  }
}

}  // namespace
