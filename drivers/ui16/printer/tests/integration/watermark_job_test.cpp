// A watermark through the whole chain: a printer of the image-language
// sample model set up with mfp-printer, a text watermark made with the
// watermarks dialog (scripted) and rendered by the stand-in maker, the
// choice stored as the printer's settings, a document printed with mfp-lp,
// and the page the image engine draws looked at pixel by pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "ui16/printer_values.h"
#include "watermark_sheet_support.h"
#include "win/printerdata.h"

namespace {

const char kPrinter[] = "Image Office";

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool ReadPng(const std::string& path, Picture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out->width = int(image.width);
  out->height = int(image.height);
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

class WatermarkJobTest : public wmtest::SheetRoot {
 protected:
  int Run(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), std::string(MFP_BUILD_DIR_PATH) + "/bin/" + program);
    return coretest::RunToFile(args, root_ + "/" + program + ".out");
  }
  std::string Output(const std::string& program) { return coretest::ReadFileText(root_ + "/" + program + ".out"); }
};

TEST_F(WatermarkJobTest, ATextWatermarkMadeInTheDialogIsOnThePrintedPage) {
  mfp::MakeDirs(root_ + "/c/OUT");
  ASSERT_EQ(Run("mfp-printer", {"add", kPrinter, "VERANTOC8800", "--port", "C:\\OUT\\IMAGE.PRN"}), 0)
      << Output("mfp-printer");
  Open(kPrinter, PDL_IMAGE, 1);
  // A red text, 40 points, level, 30 mm in from the left and 40 mm down.
  ASSERT_EQ(RunList("click 1718\ndialog 1045\nclick 1753\n"
                    "dialog 1041\nset 1507 \"CONFIDENTIAL\"\nselect 1317 \"Arial\"\ncheck 1804\n"
                    "set 1508 \"40\"\nset 1509 \"0\"\n"
                    "click 1746\nset 1511 \"30.0\"\nset 1512 \"-40.0\"\nclick 1722\n"
                    "dialog \"Watermarks\"\nselect 1405 \"CONFIDENTIAL\"\nclick 1702\n"),
            0);
  ASSERT_EQ(record_.gui.ulWMType, DWORD(QL_WMTYPE_RENDERED_FILE));
  ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>(kPrinter), INT_PD_DEFAULT_DEVMODE, REG_BINARY,
                              reinterpret_cast<LPBYTE>(&record_), sizeof record_),
            DWORD(ERROR_SUCCESS));

  const std::string text = root_ + "/letter.txt";
  const std::string body = "Quarterly figures\nare attached.\n";
  coretest::WriteFileBytes(text, body.data(), body.size());
  const std::string preview = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures/watermark-job";
  mfp::MakeDirs(preview);
  ASSERT_EQ(Run("mfp-lp", {"-d", kPrinter, "-q", "--preview", preview, text}), 0) << Output("mfp-lp");
  Picture page;
  ASSERT_TRUE(ReadPng(preview + "/page-001.png", &page));

  // Ink where the watermark was put (its box's top left corner at the
  // position in dots of the printable area), the document's text above it,
  // and nothing below. The job prints in grey, so the red text's ink is
  // its grey.
  const int dpi = int(record_.gui.ulResolution);
  const int left = 3000 * dpi / 2540, top = 4000 * dpi / 2540;
  const int width = int(state_.lpWatermarks[0].lWidth), height = int(state_.lpWatermarks[0].lHeight);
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
}

}  // namespace
