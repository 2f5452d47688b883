// A watermark through the whole chain: a printer of the image-language
// sample model set up with mfp-printer, a text or picture watermark made
// with the watermarks dialog opened from the Setup page of the printer's
// sheet (scripted) and rendered by the stand-in maker, the sheet's OK
// storing it as the printer's settings, a document printed with mfp-lp,
// and the page the image engine draws looked at pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "whole_chain_support.h"
#include "text_ink_support.h"
#include "sheet_support.h"
#include "ui16/printer_values.h"
#include "ui16/watermark_list.h"
#include "watermark_support.h"
#include "win/printerdata.h"

namespace {

const char kPrinter[] = "Image Office";

using pagetest::Picture;
using pagetest::ReadPng;

class WatermarkJobTest : public sheettest::PrinterSheetRoot {
 protected:
  int RunProgram(const std::string& program, std::vector<std::string> args) {
    return pagetest::RunProgram(root_, program, std::move(args));
  }
  std::string Output(const std::string& program) { return pagetest::ProgramOutput(root_, program); }
  // The printer's sheet played by `script` after its Setup page's
  // Watermarks button; the stored settings (zero when none) and the last
  // watermark of the stored list.
  QLDEVMODE ChooseInSheet(const std::string& script, watermark* last) {
    RunHostSheet(kPrinter, "dialog \"Printer Properties\"\nclick 5301\ndialog 1040\n" + script, DM_UPDATE);
    EXPECT_EQ(ScriptError(), "");
    QLDEVMODE record{};
    const std::vector<BYTE> stored = StoredDefaults(kPrinter);
    EXPECT_EQ(stored.size(), sizeof record);
    if (stored.size() == sizeof record) std::memcpy(&record, stored.data(), sizeof record);
    watermark* list = nullptr;
    const int count = GetWatermarks(kPrinter, &list);
    *last = count > 0 ? list[count - 1] : watermark{};
    if (list) GlobalFreePtr(list);
    return record;
  }
};

// The scripts that make each kind of watermark: 30 mm in from the left and
// 40 mm down.
const struct {
  const char* what;
  const char* script;
} kWatermarks[] = {
    {"a red text, 40 points, level",
     "click 1718\ndialog 1045\nclick 1753\n"
     "dialog 1041\nset 1507 \"CONFIDENTIAL\"\nselect 1317 \"Arial\"\ncheck 1804\n"
     "set 1508 \"40\"\nset 1509 \"0\"\n"
     "click 1746\nset 1511 \"30.0\"\nset 1512 \"-40.0\"\nclick 1722\n"
     "dialog \"Watermarks\"\nselect 1405 \"CONFIDENTIAL\"\nclick 1702\n"
     "dialog \"Printer Properties\"\nexpect-text 5402 \"CONFIDENTIAL\"\nclick OK\n"},
    {"a Symbol text: alpha, beta, pi",
     "click 1718\ndialog 1045\nclick 1753\n"
     "dialog 1041\nset 1507 \"abp\"\nselect 1317 \"Symbol\"\n"
     "set 1508 \"40\"\nset 1509 \"0\"\n"
     "click 1746\nset 1511 \"30.0\"\nset 1512 \"-40.0\"\nclick 1722\n"
     "dialog \"Watermarks\"\nselect 1405 \"abp\"\nclick 1702\n"
     "dialog \"Printer Properties\"\nexpect-text 5402 \"abp\"\nclick OK\n"},
    {"a BMP picture at twice its size",
     "click 1718\ndialog 1045\ncheck 1202\nclick 1753\n"
     "dialog 1043\nset 1516 \"Stamp\"\nset 1514 \"C:\\\\STAMP.BMP\"\nset 1515 \"200\"\n"
     "click 1746\nset 1511 \"30.0\"\nset 1512 \"-40.0\"\nclick 1722\n"
     "dialog \"Watermarks\"\nselect 1405 \"Stamp\"\nclick 1702\n"
     "dialog \"Printer Properties\"\nexpect-text 5402 \"Stamp\"\nclick OK\n"},
};

TEST_F(WatermarkJobTest, WatermarksMadeInTheDialogAreOnThePrintedPage) {
  mfp::MakeDirs(root_ + "/c/OUT");
  ASSERT_EQ(RunProgram("mfp-printer", {"add", kPrinter, "VERANTOC8800", "--port", "C:\\OUT\\IMAGE.PRN"}), 0)
      << Output("mfp-printer");
  // The picture: 60 x 30, black with a white hole in its middle.
  std::vector<uint8_t> bmp(54 + 60 * 3 * 30, 0);
  const uint32_t header[] = {uint32_t(bmp.size()), 0, 54, 40, 60, 30};
  std::memcpy(&bmp[2], header, sizeof header);
  bmp[0] = 'B', bmp[1] = 'M', bmp[26] = 1, bmp[28] = 24;
  for (int y = 10; y < 20; ++y) std::memset(&bmp[54 + size_t(y) * 180 + 20 * 3], 0xFF, 20 * 3);
  coretest::WriteFileBytes(root_ + "/c/STAMP.BMP", bmp.data(), bmp.size());
  const std::string text = root_ + "/letter.txt";
  const std::string body = "Quarterly figures\nare attached.\n";
  coretest::WriteFileBytes(text, body.data(), body.size());

  int n = 0;
  for (const auto& kind : kWatermarks) {
    SCOPED_TRACE(kind.what);
    watermark w{};
    const QLDEVMODE record_ = ChooseInSheet(kind.script, &w);
    ASSERT_EQ(coretest::Packed(record_.gui.ulWMType), DWORD(QL_WMTYPE_RENDERED_FILE));
    const std::string preview =
        std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures/watermark-job-" + std::to_string(++n);
    mfp::MakeDirs(preview);
    ASSERT_EQ(RunProgram("mfp-lp", {"-d", kPrinter, "-q", "--preview", preview, text}), 0) << Output("mfp-lp");
    Picture page;
    ASSERT_TRUE(ReadPng(preview + "/page-001.png", &page));

    // Ink where the watermark was put (its box's top left corner at the
    // position in dots of the printable area), the document's text above
    // it, and nothing below. The job prints in grey.
    const int dpi = int(record_.gui.ulResolution);
    const int left = 3000 * dpi / 2540, top = 4000 * dpi / 2540;
    const int width = int(w.lWidth), height = int(w.lHeight);
    ASSERT_GT(width, 0);
    ASSERT_LT(top + height, page.height);
    long inBox = 0, aboveBox = 0, elsewhere = 0;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        const uint8_t* p = page.At(x, y);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) continue;
        if (x >= left && x < left + width && y >= top && y < top + height)
          ++inBox;
        else if (y < top)
          ++aboveBox;
        else
          ++elsewhere;
      }
    EXPECT_GT(inBox, long(width) * height / 20) << "the watermark's ink in its box";
    EXPECT_GT(aboveBox, 100) << "the document's own text";
    EXPECT_EQ(elsewhere, 0);
    if (std::string(w.tcWMFace) == "Symbol") {
      // The display's list gives the face the symbol set, and the page
      // shows the face's own symbols.
      EXPECT_EQ(w.ucWMCharSet, SYMBOL_CHARSET);
      std::vector<uint8_t> box(size_t(width) * height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) box[size_t(y) * width + x] = page.At(left + x, top + y)[0] < 200;
      const inktest::Ink seen = inktest::Ink::Cut(box, width, height);
      EXPECT_GT(seen.Differs(inktest::Drawn("abp", "Arial", ANSI_CHARSET, 40, dpi)), 0.05);
    }
    if (w.ulWMType == WM_KIND_IMAGE) {
      // 60 x 30 pixels at 96 dots per inch, twice as large at the page's
      // resolution; the hole is paper.
      EXPECT_EQ(width, 60 * 200 * dpi / (100 * 96));
      const uint8_t* hole = page.At(left + width / 2, top + height / 2);
      EXPECT_GT(hole[0], 200);
      const uint8_t* edge = page.At(left + width / 10, top + height / 10);
      EXPECT_LT(edge[0], 100);
    }
  }
}

// The whole chain: a Hebrew watermark of the printer's list (as a settings
// file brings one: its set and reading order stored with it) chosen in the
// watermarks dialog, rendered by the maker, printed with mfp-lp; on the
// page the image engine draws, its box holds the word as a reader sees it.
TEST_F(WatermarkJobTest, AHebrewWatermarkReadFromRightToLeftIsOnThePrintedPage) {
  mfp::MakeDirs(root_ + "/c/OUT");
  ASSERT_EQ(RunProgram("mfp-printer", {"add", kPrinter, "VERANTOC8800", "--port", "C:\\OUT\\IMAGE.PRN"}), 0)
      << Output("mfp-printer");
  watermark hebrew = wmtest::Text("");
  std::memcpy(hebrew.tcWMString, inktest::kShalom.data(), inktest::kShalom.size());
  std::memset(hebrew.tcWMFace, 0, sizeof hebrew.tcWMFace);
  std::strcpy(hebrew.tcWMFace, "Arial");
  hebrew.ucWMCharSet = HEBREW_CHARSET;
  hebrew.bRTL = 1;
  hebrew.sWMPtSize = 40;
  hebrew.sWMAngle = 0;
  hebrew.ptlWMPosition = {3000, -4000};  // 30 mm in, 40 mm down
  hebrew.ulWMColor = 0;                   // black: solid, not screened
  ASSERT_EQ(SetWatermarks(kPrinter, &hebrew, 1), DWORD(ERROR_SUCCESS));
  watermark w{};
  const QLDEVMODE record_ = ChooseInSheet("expect-count 1405 2\nselect 1405 1\nclick 1702\n"  // after "(none)"
                                          "dialog \"Printer Properties\"\nclick OK\n",
                                          &w);
  ASSERT_EQ(coretest::Packed(record_.gui.ulWMType), DWORD(QL_WMTYPE_RENDERED_FILE));
  const std::string text = root_ + "/letter.txt", body = "Quarterly figures\n";
  coretest::WriteFileBytes(text, body.data(), body.size());
  const std::string preview = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures/watermark-hebrew";
  mfp::MakeDirs(preview);
  ASSERT_EQ(RunProgram("mfp-lp", {"-d", kPrinter, "-q", "--preview", preview, text}), 0) << Output("mfp-lp");
  pagetest::Picture page;
  ASSERT_TRUE(pagetest::ReadPng(preview + "/page-001.png", &page));

  const int dpi = int(record_.gui.ulResolution);
  const int left = 3000 * dpi / 2540, top = 4000 * dpi / 2540, width = int(w.lWidth), height = int(w.lHeight);
  ASSERT_GT(width, 0);
  ASSERT_LE(left + width, page.width);
  ASSERT_LE(top + height, page.height);
  std::vector<uint8_t> box(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) box[size_t(y) * width + x] = page.At(left + x, top + y)[0] < 128;
  const inktest::Ink seen = inktest::Ink::Cut(box, width, height);
  EXPECT_LT(seen.Differs(inktest::Drawn(inktest::kShalomAsSeen, "Arial", HEBREW_CHARSET, 40, dpi)), 0.02);
  EXPECT_GT(seen.Differs(inktest::Drawn(inktest::kShalom, "Arial", HEBREW_CHARSET, 40, dpi)), 0.05);
}

}  // namespace
