// Watermark texts in the character set of their face and in their reading
// order: the maker renders a Windows-1252 text with accented letters and a
// Hebrew text read from right to left, and its picture is the text drawn
// in the order a reader sees it; through the whole chain the Hebrew
// watermark is on the printed page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "whole_chain_support.h"
#include "ui16/printer_values.h"
#include "watermark_sheet_support.h"
#include "watermark_support.h"
#include "ui16/watermark_list.h"
#include "win/errors.h"
#include "win/gdi.h"
#include "win/printerdata.h"

namespace {

using wmtest::kImagePrinter;

// Ink (1) and paper (0) of a picture, cut to the ink's bounding box.
struct Ink {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;
  static Ink Cut(const std::vector<uint8_t>& all, int w, int h) {
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (all[size_t(y) * w + x]) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                                    bottom = std::max(bottom, y);
    Ink ink;
    if (right < 0) return ink;
    ink.width = right - left + 1, ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) ink.dots.push_back(all[size_t(y) * w + x]);
    return ink;
  }
  // The share of dots that differ (1 when the sizes differ by more than a dot).
  double Differs(const Ink& o) const {
    if (std::abs(width - o.width) > 1 || std::abs(height - o.height) > 1 || dots.empty()) return 1;
    const int w = std::min(width, o.width), h = std::min(height, o.height);
    long differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) differ += dots[size_t(y) * width + x] != o.dots[size_t(y) * o.width + x];
    return double(differ) / (double(w) * h);
  }
};

// `codes` drawn from left to right as they stand, by the platform's GDI,
// in `face` of `charSet` at `points` on a page of `dpi` dots per inch.
Ink Drawn(const std::string& codes, const char* face, int charSet, int points, int dpi = 600) {
  LOGFONT lf{};
  lf.lfHeight = -(points * dpi / 72);
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = BYTE(charSet);
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, codes.c_str(), int(codes.size()), &extent);
  const int w = extent.cx + 8, h = extent.cy + 8;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, w, h, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 4, 4, codes.c_str(), int(codes.size()));
  std::vector<uint8_t> all(size_t(w) * h);
  const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(bits) + size_t(y) * stride + size_t(x) * 3;
      all[size_t(y) * w + x] = p[0] + p[1] + p[2] < 3 * 128;
    }
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
  return Ink::Cut(all, w, h);
}

// The ink of the maker's recording: its page size record, then its 1-bit
// bitmap (a set bit is paper).
Ink RecordingInk(const std::string& bytes) {
  const size_t at = 28;
  auto u32 = [&](size_t i) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + i, 4);
    return v;
  };
  if (bytes.size() < at + 24 || (u32(at) & 0xFFFF) != 35) return {};
  const int w = int(u32(at + 12)), h = -int(int32_t(u32(at + 16)));
  const size_t palette = u32(at + 20) & 0xFFFF, stride = (size_t(w) + 31) / 32 * 4;
  const size_t rows = at + 24 + 4 * palette;
  if (w <= 0 || h <= 0 || bytes.size() < rows + stride * size_t(h)) return {};
  std::vector<uint8_t> all(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      all[size_t(y) * w + x] = !(uint8_t(bytes[rows + size_t(y) * stride + size_t(x) / 8]) & (0x80 >> (x % 8)));
  return Ink::Cut(all, w, h);
}

// A bold 40-point text watermark in `face` of `charSet`.
watermark Face(const std::string& text, const char* face, int charSet, bool rightToLeft) {
  watermark w = wmtest::Text("");
  std::memcpy(w.tcWMString, text.data(), text.size());
  std::memset(w.tcWMFace, 0, sizeof w.tcWMFace);
  std::strcpy(w.tcWMFace, face);
  w.ucWMCharSet = BYTE(charSet);
  w.bRTL = rightToLeft;
  w.sWMPtSize = 40;
  w.sWMAngle = 0;
  return w;
}

// Hebrew in Windows-1255: shin lamed vav final-mem ("shalom"), alef bet.
const std::string kShalom = "\xF9\xEC\xE5\xED", kShalomAsSeen = "\xED\xE5\xEC\xF9";

class WatermarkFacesTest : public wmtest::SheetRoot {
 protected:
  int Run(const std::string& program, std::vector<std::string> args) {
    return pagetest::RunProgram(root_, program, std::move(args));
  }
  std::string Output(const std::string& program) { return pagetest::ProgramOutput(root_, program); }
};

TEST_F(WatermarkFacesTest, TheMakerDrawsTheTextInItsFacesSetAndReadingOrder) {
  const struct {
    const char* what;
    std::string text;
    int charSet;
    bool rightToLeft;
    std::string seen;     // the codes as they stand on the page, left to right
    int seenCharSet;
    std::string notSeen;  // what a maker blind to the set or the order would draw
    int notSeenCharSet;
  } cases[] = {
      {"accented Western letters", "Caf\xE9 \xD1o\xF1o", ANSI_CHARSET, false, "Caf\xE9 \xD1o\xF1o", ANSI_CHARSET,
       "Cafe Nono", ANSI_CHARSET},
      {"Hebrew read from right to left", kShalom, HEBREW_CHARSET, true, kShalomAsSeen, HEBREW_CHARSET, kShalom,
       HEBREW_CHARSET},
      {"Hebrew is not Western", kShalom, HEBREW_CHARSET, true, kShalomAsSeen, HEBREW_CHARSET, kShalomAsSeen,
       ANSI_CHARSET},
      {"a number in Hebrew keeps its order", "\xE0\xE1 42", HEBREW_CHARSET, true, "42 \xE1\xE0", HEBREW_CHARSET,
       "24 \xE1\xE0", HEBREW_CHARSET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    watermark w = Face(c.text, "Arial", c.charSet, c.rightToLeft);
    GetPrinterFolder(kImagePrinter, folder_, sizeof folder_);
    ASSERT_EQ(MakeWatermarkFiles({kImagePrinter, folder_, PDL_IMAGE, 1, 600}, &w, TRUE), 0u);
    const Ink made = RecordingInk(coretest::ReadFileText(Linux(w.tcMonoName)));
    ASSERT_GT(made.width, 0);
    EXPECT_LT(made.Differs(Drawn(c.seen, "Arial", c.seenCharSet, 40)), 0.02);
    EXPECT_GT(made.Differs(Drawn(c.notSeen, "Arial", c.notSeenCharSet, 40)), 0.05);
    EXPECT_EQ(w.bChanged, 0) << "the face was drawn";
  }
}

// The text editor gives the record the character set that the display's
// font list records for the chosen face (the Western set for a face it
// does not list), shows a right-to-left record's text reading from right
// to left, aligned right, and keeps that reading order at OK.
TEST_F(WatermarkFacesTest, TheEditorTakesTheFacesSetAndKeepsTheReadingOrder) {
  // The display's list as a Hebrew system has it: Arial in the Hebrew set.
  char names[2][FONTLIST_NAME_SIZE] = {"Arial", "Courier New"};
  LONG kinds[2] = {FONTLIST_TRUETYPE, FONTLIST_TRUETYPE};
  SHORT sets[2] = {HEBREW_CHARSET, ANSI_CHARSET};
  FONTLIST fonts{};
  fonts.sCount = 2;
  fonts.lpList = names[0];
  fonts.lpIdList = kinds;
  fonts.lpCharSetList = sets;
  const struct {
    const char* what;
    bool rightToLeft;
    const char* face;
    int charSet;
  } cases[] = {
      {"a Hebrew face, right to left", true, "Arial", HEBREW_CHARSET},
      {"a Western face, left to right", false, "Courier New", ANSI_CHARSET},
      {"a face the list does not hold", true, "Times New Roman", ANSI_CHARSET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    watermark w = Face(kShalom, "Courier New", 42, c.rightToLeft);
    ASSERT_EQ(SetWatermarks(kImagePrinter, &w, 1), DWORD(ERROR_SUCCESS));
    Open(kImagePrinter, PDL_IMAGE, 1);
    state_.lpFontList = &fonts;
    ASSERT_EQ(RunList(std::string("select 1405 1\nclick 1719\ndialog 1041\nselect 1317 \"") + c.face +
                      "\"\npicture \"watermark-editor-reading-order.png\"\nclick 1723\n"
                      "dialog \"Watermarks\"\nclick 1703\n"),
              -1);
    const watermark& r = state_.lpWatermarks[0];
    EXPECT_EQ(r.ucWMCharSet, c.charSet);
    EXPECT_EQ(coretest::Packed(r.bRTL), c.rightToLeft ? 1 : 0);
    EXPECT_EQ(std::string(r.tcWMString), kShalom);
  }
}

// The whole chain: a Hebrew watermark of the printer's list (as a settings
// file brings one: its set and reading order stored with it) chosen in the
// watermarks dialog, rendered by the maker, printed with mfp-lp; on the
// page the image engine draws, its box holds the word as a reader sees it.
TEST_F(WatermarkFacesTest, AHebrewWatermarkReadFromRightToLeftIsOnThePrintedPage) {
  const char kPrinter[] = "Image Office";
  mfp::MakeDirs(root_ + "/c/OUT");
  ASSERT_EQ(Run("mfp-printer", {"add", kPrinter, "VERANTOC8800", "--port", "C:\\OUT\\IMAGE.PRN"}), 0)
      << Output("mfp-printer");
  watermark hebrew = Face(kShalom, "Arial", HEBREW_CHARSET, true);
  hebrew.ptlWMPosition = {3000, -4000};  // 30 mm in, 40 mm down
  hebrew.ulWMColor = 0;                   // black: solid, not screened
  ASSERT_EQ(SetWatermarks(kPrinter, &hebrew, 1), DWORD(ERROR_SUCCESS));
  Open(kPrinter, PDL_IMAGE, 1);
  ASSERT_EQ(RunList("expect-count 1405 2\nselect 1405 1\nclick 1702\n"), 0);  // after "(none)"
  ASSERT_EQ(coretest::Packed(record_.gui.ulWMType), DWORD(QL_WMTYPE_RENDERED_FILE));
  ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>(kPrinter), INT_PD_DEFAULT_DEVMODE, REG_BINARY,
                              reinterpret_cast<LPBYTE>(&record_), sizeof record_),
            DWORD(ERROR_SUCCESS));
  const std::string text = root_ + "/letter.txt", body = "Quarterly figures\n";
  coretest::WriteFileBytes(text, body.data(), body.size());
  const std::string preview = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures/watermark-hebrew";
  mfp::MakeDirs(preview);
  ASSERT_EQ(Run("mfp-lp", {"-d", kPrinter, "-q", "--preview", preview, text}), 0) << Output("mfp-lp");
  pagetest::Picture page;
  ASSERT_TRUE(pagetest::ReadPng(preview + "/page-001.png", &page));

  const watermark& w = state_.lpWatermarks[0];
  const int dpi = int(record_.gui.ulResolution);
  const int left = 3000 * dpi / 2540, top = 4000 * dpi / 2540, width = int(w.lWidth), height = int(w.lHeight);
  ASSERT_GT(width, 0);
  ASSERT_LE(left + width, page.width);
  ASSERT_LE(top + height, page.height);
  std::vector<uint8_t> box(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) box[size_t(y) * width + x] = page.At(left + x, top + y)[0] < 128;
  const Ink seen = Ink::Cut(box, width, height);
  EXPECT_LT(seen.Differs(Drawn(kShalomAsSeen, "Arial", HEBREW_CHARSET, 40, dpi)), 0.02);
  EXPECT_GT(seen.Differs(Drawn(kShalom, "Arial", HEBREW_CHARSET, 40, dpi)), 0.05);
}

}  // namespace
