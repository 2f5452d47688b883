// The watermark choice of the Setup page on the sheet of each printer
// sample model: a watermark of the printer's list chosen in 5402, on the
// first page only, OK stores "Default DevMode" with DM_UPDATE whose bytes
// are the record before with the choice and the watermark's fields set as
// the model takes it: a text the printer draws (5) on the C7300 and the
// P6500; the files the maker rendered (36, the colour one while printing
// in colour) for an outlined text (printers draw outlines only in the
// further language 4) and on the image-language C8800.
// Positions go from hundredths of a millimetre to the record's dots,
// rounded, the vertical one negated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sheet_support.h"
#include "ui16/watermark_apply.h"
#include "ui16/watermark_list.h"

namespace {

struct WatermarkCase {
  const char* printer;
  bool outline;
  DWORD stored;  // the kind the record gets
};

watermark Draft(bool outline) {
  watermark w{};
  w.ulWMType = WM_KIND_TEXT;
  std::strcpy(w.tcWMString, "DRAFT");
  std::strcpy(w.tcWMFace, "Courier");
  w.bWMBold = 1;
  w.sWMPtSize = 72;
  w.bOutline = outline ? 1 : 0;
  w.ulWMColor = 0x000000FF;
  w.sWMAngle = 450;
  w.sTransparency = 50;
  w.sPlacement = 4;
  w.ptlWMPosition = {2540, 1270};
  // Rendered already (the maker is not needed again).
  std::strcpy(w.tcMonoName, "C:\\WM\\00000001.WM");
  std::strcpy(w.tcColorName, "C:\\WM\\00000001.CWM");
  w.sWMResolution = 300;
  w.lWidth = 1200;
  w.lHeight = 400;
  return w;
}

LONG Dots(LONG hundredths, DWORD dpi) { return LONG((int64_t(hundredths) * LONG(dpi) + 1270) / 2540); }

class SetupWatermarkSheetRecordTest : public sheettest::PrinterSheetRoot {};

TEST_F(SetupWatermarkSheetRecordTest, TheChosenWatermarkIsStoredAsEachModelTakesIt) {
  const WatermarkCase cases[] = {
      {prnjob::kPcl6Printer, false, 5},
      {prnjob::kPsPrinter, false, 5},
      {prnjob::kPsPrinter, true, 36},
      {prnjob::kImagePrinter, false, 36},
  };
  for (const WatermarkCase& c : cases) {
    SCOPED_TRACE(c.printer);
    const watermark w = Draft(c.outline);
    ASSERT_EQ(SetWatermarks(c.printer, &w, 1), DWORD(ERROR_SUCCESS));
    ExpectOkStoresTheChangeAndCancelNothing(
        c.printer, nullptr, "select 5402 \"DRAFT\"\nexpect-enabled 5756\nclick 5756\n", [&](QLDEVMODE& r) {
          DDIGUIINFO& g = r.gui;
          g.gui_info.sSetupSelection = 0;
          g.sWMOnePage = 1;
          g.ulWMType = c.stored;
          g.ptlWMPosition = {Dots(2540, g.ulResolution), -Dots(1270, g.ulResolution)};
          g.usWMPlacement = 4;
          if (c.stored == 36) {
            const bool colour = g.ulColorMode == 42 || (g.ulColorMode == 1 && r.dm.dmColor == DMCOLOR_COLOR);
            std::strcpy(g.wcWMOverlayName, colour ? w.tcColorName : w.tcMonoName);
            g.sWMResolution = 300;
            g.ulWMWidth = 1200;
            g.ulWMLength = 400;
            return;
          }
          std::strcpy(g.wcWMString, "DRAFT");
          std::strcpy(g.wcWMFace, "Courier");
          g.sWMCharSet = 0;
          g.ulWMPtSize = 72;
          g.sWMBold = 1;
          g.sWMItalic = 0;
          g.ulWMAngle = 450;
          g.ulWMColor = 0x000000FF;
          g.gui_info.sWMTransparency = 50;
        });
  }
}

}  // namespace
