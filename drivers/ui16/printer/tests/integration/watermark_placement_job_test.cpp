// A rendered watermark over or under the page's content, through the whole
// chain: a watermark of the printer's list chosen in its sheet (the maker
// renders its file), printed as the settings' own watermark or as a page
// style over or under the page, on a picture page that covers where the
// watermark lies: white but for a black box the watermark crosses. The
// picture is drawn opaquely, so the watermark's ink shows on its white part
// only when the watermark is over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picture_styles_support.h"
#include "sheet_support.h"
#include "ui16/printer_values.h"
#include "ui16/watermark_list.h"
#include "watermark_support.h"
#include "whole_chain_support.h"
#include "win/printerdata.h"

namespace {

const char kPrinter[] = "Image Office";

class WatermarkPlacementJobTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    mfp::MakeDirs(root_ + "/c/OUT");
    ASSERT_EQ(Run("mfp-printer", {"add", kPrinter, "VERANTOC8800", "--port", "C:\\OUT\\IMAGE.PRN"}), 0)
        << pagetest::ProgramOutput(root_, "mfp-printer");
    // A square picture, white but for its left third, black.
    std::string pgm = "P5\n90 90\n255\n";
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 90; ++x) pgm += x < 30 ? '\0' : '\xFF';
    coretest::WriteFileBytes(root_ + "/page.pgm", pgm.data(), pgm.size());
  }
  int Run(const std::string& program, std::vector<std::string> args) {
    return pagetest::RunProgram(root_, program, std::move(args));
  }
  void Store(const QLDEVMODE& record) {
    ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>(kPrinter), INT_PD_DEFAULT_DEVMODE, REG_BINARY,
                                reinterpret_cast<LPBYTE>(const_cast<QLDEVMODE*>(&record)), sizeof record),
              DWORD(ERROR_SUCCESS));
  }
};

TEST_F(WatermarkPlacementJobTest, AWatermarkShowsOnThePagesContentOnlyWhenItIsOverIt) {
  // Big black letters 30 mm in and 110 mm down: inside the picture, which
  // mfp-lp scales to the width of the printable area in the middle of the
  // page, across the edge of its black third.
  watermark mark = wmtest::Text("OVER");
  std::strcpy(mark.tcWMFace, "Arial");
  mark.sWMPtSize = 72;
  mark.sWMAngle = 0;
  mark.ulWMColor = 0;
  mark.ptlWMPosition = {3000, -11000};
  ASSERT_EQ(SetWatermarks(kPrinter, &mark, 1), DWORD(ERROR_SUCCESS));
  RunHostSheet(kPrinter,
               "dialog \"Printer Properties\"\nclick 5301\ndialog 1040\nselect 1405 1\nclick 1702\n"
               "dialog \"Printer Properties\"\nclick OK\n",
               DM_UPDATE);
  ASSERT_EQ(ScriptError(), "");
  const QLDEVMODE chosen = TakeStoredRecord(kPrinter);
  ASSERT_EQ(coretest::Packed(chosen.gui.ulWMType), DWORD(QL_WMTYPE_RENDERED_FILE));
  watermark* list = nullptr;
  ASSERT_EQ(GetWatermarks(kPrinter, &list), 1);
  const watermark rendered = list[0];
  GlobalFreePtr(list);
  ASSERT_GT(coretest::Packed(rendered.lWidth), 0);

  const struct {
    const char* what;
    bool style, over;
  } kCases[] = {
      {"the settings' own watermark", false, false},
      {"a page style over the page", true, true},
      {"a page style under the page", true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    QLDEVMODE record = chosen;
    if (c.style) {
      // The settings name no watermark; a style puts it on page 1.
      record.gui.ulWMType = 0;
      std::memset(record.gui.wcWMOverlayName, 0, sizeof record.gui.wcWMOverlayName);
      stylestest::PictureStyles(record, {{rendered.tcMonoName, BYTE(c.over), 0, {1}}});
    }
    Store(record);
    const std::string preview = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures/watermark-placement-" +
                                (c.style ? (c.over ? "over" : "under") : "settings");
    mfp::MakeDirs(preview);
    ASSERT_EQ(Run("mfp-lp", {"-d", kPrinter, "-q", "--preview", preview, root_ + "/page.pgm"}), 0)
        << pagetest::ProgramOutput(root_, "mfp-lp");
    pagetest::Picture page;
    ASSERT_TRUE(pagetest::ReadPng(preview + "/page-001.png", &page));

    // The picture's square and the edge of its black third; the
    // watermark's box, which must lie inside the square across that edge.
    const int dpi = int(chosen.gui.ulResolution), margin = dpi / 2;
    const int areaW = page.width - 2 * margin, areaH = page.height - 2 * margin, side = std::min(areaW, areaH);
    const int x0 = margin + (areaW - side) / 2, y0 = margin + (areaH - side) / 2, edge = x0 + side / 3;
    const int left = 3000 * dpi / 2540, top = 11000 * dpi / 2540;
    const int right = left + int(rendered.lWidth), bottom = top + int(rendered.lHeight);
    ASSERT_GT(left, x0);
    ASSERT_LT(right, x0 + side);
    ASSERT_GT(top, y0);
    ASSERT_LT(bottom, y0 + side);
    // A picture pixel either side of the edge is left out: scaling may
    // place the edge there.
    const int slack = side / 90 + 1;
    ASSERT_LT(left, edge - slack);
    ASSERT_GT(right, edge + slack);
    long inkOnWhite = 0, paperOnBlack = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        if (x > edge + slack) inkOnWhite += page.Paper(x, y) ? 0 : 1;
        if (x < edge - slack) paperOnBlack += page.Paper(x, y) ? 1 : 0;
      }
    // The box is black either way (the letters' ink adds nothing to it).
    EXPECT_EQ(paperOnBlack, 0);
    if (c.over)
      EXPECT_GT(inkOnWhite, long(right - edge) * (bottom - top) / 20) << "the letters on the picture's white";
    else
      EXPECT_EQ(inkOnWhite, 0) << "the picture covers the letters";
  }
}

}  // namespace
