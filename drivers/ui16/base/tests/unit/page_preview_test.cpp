// The layout preview: grids and cell labels for every order, the target's
// longest-side rule and the fit zoom, fitting sheets into the square, and
// pictures drawn into a 24-bit memory bitmap (written as PNG files beside
// the build for people to look at) checked by what they must show: the
// cells, the watermark only on the first page, the turned copy, colours
// and greys, borders, poster tiles and scaled pages. Every named picture
// is also compared with its golden one in preview_goldens/ beside this
// file (MFP_UPDATE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/bitmap_file_bytes.h"
#include "test_support.h"
#include "ui16/page_preview.h"
#include "win/gdi.h"
#include "win/paint.h"
#include "win/pngfile.h"

namespace {

std::string Labels(int pps, int order, bool wide) {
  int columns = 0, rows = 0, gap = 0;
  if (!PreviewGrid(pps, wide, &columns, &rows, &gap)) return "";
  std::string out;
  for (int cell = 0; cell < columns * rows; ++cell) {
    char label[4];
    PreviewLabel(pps, order, wide, cell, label);
    if (cell) out += cell % columns ? " " : " / ";
    out += label;
  }
  return out;
}

TEST(PreviewLabelTest, CellsAreNumberedInEachOrder) {
  struct {
    int pps, order;
    bool wide;
    const char* labels;
  } cases[] = {
      {4, 0, false, "1 2 / 3 4"},   {4, 1, false, "3 4 / 1 2"},   {4, 2, false, "2 1 / 4 3"},
      {4, 3, false, "4 3 / 2 1"},   {4, 16, false, "1 3 / 2 4"},  {4, 17, false, "2 4 / 1 3"},
      {4, 18, false, "3 1 / 4 2"},  {4, 19, false, "4 2 / 3 1"},
      // Six on a wide sheet: three columns, two rows; on a tall one the reverse.
      {6, 0, true, "1 2 3 / 4 5 6"}, {6, 16, true, "1 3 5 / 2 4 6"}, {6, 0, false, "1 2 / 3 4 / 5 6"},
      {9, 19, true, "9 6 3 / 8 5 2 / 7 4 1"},
      // Two pages and booklet know the reading order and its reverse only.
      {2, 0, true, "1 2"},           {2, 1, true, "2 1"},          {2, 1, false, "2 / 1"},
      {PREVIEW_BOOKLET, 0, true, "A B"}, {PREVIEW_BOOKLET, 1, true, "B A"},
      // An order the table does not know reads as 0.
      {4, 7, false, "1 2 / 3 4"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pps) + " order " + std::to_string(c.order));
    EXPECT_EQ(Labels(c.pps, c.order, c.wide), c.labels);
  }
}

TEST(PreviewGridTest, LayoutsHaveTheirGridsAndGaps) {
  struct {
    int pps;
    bool wide;
    bool grid;
    int columns, rows, gap;
  } cases[] = {{1, true, false, 0, 0, 0},  {3, true, false, 0, 0, 0},   {2, false, true, 1, 2, 3},
               {8, true, true, 4, 2, 2},   {8, false, true, 2, 4, 2},   {12, false, true, 3, 4, 2},
               {25, true, true, 5, 5, 2},  {PREVIEW_BOOKLET, true, true, 2, 1, 3}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.pps);
    int columns = 0, rows = 0, gap = 0;
    ASSERT_EQ(PreviewGrid(c.pps, c.wide, &columns, &rows, &gap), c.grid);
    if (!c.grid) continue;
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(gap, c.gap);
  }
}

TEST(PreviewTargetTest, LongTargetsShrinkKeepingTheirRatioAndTheZoomFits) {
  struct {
    LONG w, l, outW, outL;
  } cases[] = {{50800, 101600, 17780, 35560},  // 20 x 40 inches
               {101600, 50800, 35560, 17780},
               {21000, 29700, 21000, 29700},
               {35560, 35560, 35560, 35560}};
  for (auto& c : cases) {
    LONG w = c.w, l = c.l;
    PreviewClampTarget(&w, &l);
    EXPECT_EQ(+w, +c.outW);
    EXPECT_EQ(+l, +c.outL);
  }
  EXPECT_EQ(PreviewFitZoom(29700, 42000, 21000, 29700), 70);  // A3 onto A4
  EXPECT_EQ(PreviewFitZoom(21000, 29700, 29700, 42000), 141);
  EXPECT_EQ(PreviewFitZoom(21590, 27940, 21000, 29700), 97);   // Letter onto A4: the width decides
  EXPECT_EQ(PreviewFitZoom(0, 29700, 21000, 29700), 100);
}

TEST(FitSheetTest, SheetsNarrowAcrossTheirShortSide) {
  struct {
    const char* name;
    LONG w, l;
    SHORT orientation;
    int pps;
    BOOL centre;
    LONG refW, refL;
    SHORT result;
    RECT out;
  } cases[] = {
      {"A4 portrait", 21000, 29700, 1, 1, FALSE, 0, 0, 1, {12, 0, 68, 80}},
      {"A4 landscape keeps the bottom", 21000, 29700, 2, 1, FALSE, 0, 0, 2, {0, 24, 80, 80}},
      {"A4 landscape centred", 21000, 29700, 2, 1, TRUE, 0, 0, 2, {0, 12, 80, 68}},
      {"two up portrait: the sheet lies wide", 21000, 29700, 1, 2, FALSE, 0, 0, 1, {0, 24, 80, 80}},
      {"booklet landscape stands tall", 21000, 29700, 2, PREVIEW_BOOKLET, FALSE, 0, 0, 2, {12, 0, 68, 80}},
      {"a wide paper turns the orientation", 29700, 21000, 1, 1, TRUE, 0, 0, 2, {0, 12, 80, 68}},
      // A5 against an A3 device: half the length, a quarter off each side.
      {"A5 in proportion to A3", 14800, 21000, 1, 1, TRUE, 29700, 42000, 1, {26, 20, 54, 60}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RECT r{0, 0, 80, 80};
    EXPECT_EQ(FitSheetInSquare(&r, c.w, c.l, c.orientation, c.pps, c.centre, c.refW, c.refL), c.result);
    EXPECT_EQ(+r.left, +c.out.left);
    EXPECT_EQ(+r.top, +c.out.top);
    EXPECT_EQ(+r.right, +c.out.right);
    EXPECT_EQ(+r.bottom, +c.out.bottom);
  }
  RECT r{1, 2, 3, 4};
  EXPECT_EQ(FitSheetInSquare(&r, 0, 29700, 1, 1, FALSE, 0, 0), 0);
  EXPECT_EQ(+r.right, +3);
}

// A 24-bit memory bitmap the preview draws into.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    FreePreviewDrawing(&objects_);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // Draws, and with a name writes the picture too.
  void Draw(const PAGEPREVIEW& pv, const char* png = nullptr, const PREVIEW_MODEL* model = nullptr) {
    DrawPreviewInto(dc_, RECT{0, 0, w_, h_}, &pv, model, &objects_);
    if (png) Png(png);
  }
  COLORREF At(int x, int y) const {
    const BYTE* p = bits_ + size_t(y) * Stride() + size_t(x) * 3;
    return RGB(p[2], p[1], p[0]);
  }
  int Count(const RECT& r, bool (*match)(COLORREF)) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += match(At(x, y));
    return n;
  }
  // The bounding box of the white sheet.
  RECT WhiteBox() const {
    RECT box{w_, h_, -1, -1};
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (At(x, y) == RGB(255, 255, 255)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.push_back(At(x, y));
    return out;
  }
  void Png(const std::string& name) const {
    const std::string dir = std::string(MFP_BUILD_DIR_PATH) + "/preview_pictures";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(Write(dir + "/" + name));
    const std::string golden = kGoldens + name;
    if (const char* update = std::getenv("MFP_UPDATE_GOLDEN"); update && *update == '1') ASSERT_TRUE(Write(golden));
    CompareWithGolden(golden, dir + "/" + name);
  }
  int w_, h_;

 private:
  static inline const std::string kGoldens =
      std::string(MFP_SOURCE_DIR_PATH) + "/drivers/ui16/base/tests/unit/preview_goldens/";

  bool Write(const std::string& path) const {
    return mfp::WritePng(path, w_, h_, true, [&](int y, uint8_t* row) {
      for (int x = 0; x < w_; ++x) {
        const COLORREF c = At(x, y);
        row[3 * x] = GetRValue(c);
        row[3 * x + 1] = GetGValue(c);
        row[3 * x + 2] = GetBValue(c);
      }
    });
  }
  // The same size, and at most 1% of the pixels apart by more than a third
  // of a channel's range (text may be drawn a little differently by
  // another version of a font).
  void CompareWithGolden(const std::string& golden, const std::string& drawn) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, golden.c_str()))
        << "no golden picture " << golden << " (MFP_UPDATE_GOLDEN=1 writes it from " << drawn << ")";
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const int width = int(image.width), height = int(image.height);
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    ASSERT_TRUE(read) << "golden picture " << golden << " cannot be read";
    ASSERT_EQ(width, w_) << golden;
    ASSERT_EQ(height, h_) << golden;
    size_t differing = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const COLORREF c = At(x, y);
        const uint8_t* g = &rgb[(size_t(y) * w_ + x) * 3];
        differing += std::abs(GetRValue(c) - g[0]) > 85 || std::abs(GetGValue(c) - g[1]) > 85 ||
                     std::abs(GetBValue(c) - g[2]) > 85;
      }
    const size_t limit = size_t(w_) * h_ / 100;
    EXPECT_LE(differing, limit) << drawn << " differs from its golden picture " << golden << " in " << differing
                                << " of " << w_ * h_ << " pixels (MFP_UPDATE_GOLDEN=1 writes it anew)";
  }
  size_t Stride() const { return (size_t(w_) * 3 + 3) & ~size_t{3}; }
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  BYTE* bits_ = nullptr;
  PREVIEW_OBJECTS objects_;
};

bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80; }
bool IsBlue(COLORREF c) { return c == RGB(0, 0, 255); }
bool IsYellow(COLORREF c) { return c == RGB(255, 255, 0); }
bool IsLightGrey(COLORREF c) { return c == RGB(192, 192, 192); }
bool IsBlack(COLORREF c) { return c == RGB(0, 0, 0); }
bool IsInk(COLORREF c) { return c != RGB(255, 255, 255) && c != GetSysColor(COLOR_3DFACE); }

PAGEPREVIEW A4(SHORT pps = 1, SHORT order = 0) {
  PAGEPREVIEW pv;
  pv.lWidth = 21000;
  pv.lLength = 29700;
  pv.sPagesPerSheet = pps;
  pv.sPageOrder = order;
  pv.bColour = 1;
  return pv;
}

PREVIEW_WATERMARK RedText() {
  PREVIEW_WATERMARK wm;
  wm.kind = 1;
  std::strcpy(wm.text, "DRAFT");
  std::strcpy(wm.face, "DejaVu Sans");
  wm.pointSize = 200;
  wm.colour = RGB(255, 0, 0);
  wm.bold = TRUE;
  return wm;
}

TEST(PagePreviewTest, TheSampleLetterIsDrawnInColourOrInGreys) {
  Canvas colour(160, 160), grey(160, 160);
  PAGEPREVIEW pv = A4();
  colour.Draw(pv, "single-colour.png");
  pv.bColour = 0;
  grey.Draw(pv, "single-grey.png");
  // A tall sheet of A4's proportions, with the pie in colour or in greys.
  const RECT sheet = colour.WhiteBox();
  EXPECT_NEAR(double(sheet.bottom - sheet.top) / (sheet.right - sheet.left), 297.0 / 210.0, 0.05);
  EXPECT_GT(colour.Count(sheet, IsBlue), 20);
  EXPECT_GT(colour.Count(sheet, IsYellow), 20);
  EXPECT_GT(colour.Count(sheet, IsRed), 3);  // the letter
  EXPECT_EQ(grey.Count(sheet, IsBlue), 0);
  EXPECT_GT(grey.Count(sheet, IsLightGrey), 20);
}

TEST(PagePreviewTest, FourUpShowsItsCellsAndTheWatermarkOnlyOnPageOne) {
  const PREVIEW_WATERMARK wm = RedText();
  struct {
    const char* file;
    SHORT order;
    int firstCell;  // the cell labelled 1: 0 top left ... 3 bottom right
  } cases[] = {{"4up-order0.png", 0, 0},  {"4up-order1.png", 1, 2},  {"4up-order2.png", 2, 1},
               {"4up-order3.png", 3, 3},  {"4up-order16.png", 16, 0}, {"4up-order17.png", 17, 2},
               {"4up-order18.png", 18, 1}, {"4up-order19.png", 19, 3}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    Canvas canvas(160, 160);
    PAGEPREVIEW pv = A4(4, c.order);
    pv.lpWatermark = &wm;
    pv.bFirstPageOnly = 1;
    pv.bBorders = 1;
    canvas.Draw(pv, c.file);
    const RECT s = canvas.WhiteBox();
    const LONG mx = (s.left + s.right) / 2, my = (s.top + s.bottom) / 2;
    const RECT quarters[] = {{s.left, s.top, mx, my}, {mx, s.top, s.right, my}, {s.left, my, mx, s.bottom},
                             {mx, my, s.right, s.bottom}};
    for (int q = 0; q < 4; ++q) {
      SCOPED_TRACE(q);
      if (q == c.firstCell) {
        EXPECT_GT(canvas.Count(quarters[q], IsRed), 10);
      } else {
        EXPECT_EQ(canvas.Count(quarters[q], IsRed), 0);
      }
      EXPECT_GT(canvas.Count(quarters[q], IsBlack), 20);  // the frame and the label
    }
  }
  // Without the first-page rule every cell carries it.
  Canvas all(160, 160);
  PAGEPREVIEW pv = A4(4, 0);
  pv.lpWatermark = &wm;
  all.Draw(pv, "4up-watermark-all.png");
  const RECT s = all.WhiteBox();
  const LONG mx = (s.left + s.right) / 2, my = (s.top + s.bottom) / 2;
  EXPECT_GT(all.Count(RECT{s.left, s.top, mx, my}, IsRed), 10);
  EXPECT_GT(all.Count(RECT{mx, my, s.right, s.bottom}, IsRed), 10);
}

TEST(PagePreviewTest, RotationTurnsTheWholePictureLabelsIncluded) {
  const PREVIEW_WATERMARK wm = RedText();
  for (SHORT pps : {SHORT(1), SHORT(4), SHORT(PREVIEW_BOOKLET)}) {
    SCOPED_TRACE(pps);
    Canvas straight(150, 120), turned(150, 120);
    PAGEPREVIEW pv = A4(pps, 0);
    pv.sOrientation = 2;
    pv.lpWatermark = pps == 4 ? &wm : nullptr;
    straight.Draw(pv);
    pv.bRotate = 1;
    turned.Draw(pv, ("rotated-" + std::to_string(pps) + ".png").c_str());
    const std::vector<COLORREF> a = straight.Pixels(), b = turned.Pixels();
    ASSERT_EQ(a.size(), b.size());
    size_t mismatches = 0;
    for (size_t i = 0; i < a.size(); ++i) mismatches += a[i] != b[a.size() - 1 - i];
    EXPECT_EQ(mismatches, 0u);
    EXPECT_NE(a, b);
  }
}

TEST(PagePreviewTest, BordersPosterTilesAndZoomShapeTheSheet) {
  // Without borders the cells are parted by dotted lines: less black.
  Canvas framed(160, 160), dotted(160, 160);
  PAGEPREVIEW pv = A4(9, 0);
  pv.bBorders = 1;
  framed.Draw(pv, "9up-borders.png");
  pv.bBorders = 0;
  dotted.Draw(pv, "9up-dotted.png");
  EXPECT_GT(framed.Count(framed.WhiteBox(), IsBlack), dotted.Count(dotted.WhiteBox(), IsBlack) + 40);

  // A poster of three tiles a side: two lines across each way.
  Canvas poster(160, 160);
  pv = A4(1, 0);
  pv.sPoster = 3;
  poster.Draw(pv, "poster-3.png");
  const RECT s = poster.WhiteBox();
  const LONG column = s.left + (s.right - s.left) / 3;
  int blackInColumn = 0;
  for (LONG y = s.top; y < s.bottom; ++y)
    for (LONG x = column - 1; x <= column + 1; ++x) blackInColumn += IsBlack(poster.At(int(x), int(y)));
  EXPECT_GT(blackInColumn, (s.bottom - s.top) * 8 / 10);

  // A zoom of 50 draws the page in half the sheet, centred or in the corner.
  Canvas half(160, 160), corner(160, 160);
  pv = A4(1, 0);
  pv.sZoom = 50;
  half.Draw(pv, "zoom-50.png");
  pv.bNotCentred = 1;
  corner.Draw(pv, "zoom-50-corner.png");
  auto inkBox = [](const Canvas& c, const RECT& sheet) {
    RECT box{sheet.right, sheet.bottom, sheet.left, sheet.top};
    for (LONG y = sheet.top + 2; y < sheet.bottom - 2; ++y)
      for (LONG x = sheet.left + 2; x < sheet.right - 2; ++x)
        if (IsInk(c.At(int(x), int(y)))) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  };
  const RECT hs = half.WhiteBox(), hi = inkBox(half, hs);
  EXPECT_LT(hi.bottom - hi.top, (hs.bottom - hs.top) * 6 / 10);
  EXPECT_GT(hi.top - hs.top, (hs.bottom - hs.top) / 5);  // centred: room above
  const RECT cs = corner.WhiteBox(), ci = inkBox(corner, cs);
  EXPECT_LT(ci.top - cs.top, (cs.bottom - cs.top) / 8);  // from the top-left corner
  EXPECT_LT(ci.bottom - cs.top, (cs.bottom - cs.top) * 6 / 10);
}

TEST(PagePreviewTest, FitToDeviceDrawsSmallerPapersSmaller) {
  const PREVIEW_MODEL model{nullptr, 2970, 4200};  // an A3 device
  Canvas a3(160, 160), a5(160, 160);
  PAGEPREVIEW pv = A4();
  pv.bFitToDevice = 1;
  pv.lWidth = 29700, pv.lLength = 42000;
  a3.Draw(pv, nullptr, &model);
  pv.lWidth = 14800, pv.lLength = 21000;
  a5.Draw(pv, "fit-device-a5.png", &model);
  const RECT big = a3.WhiteBox(), small = a5.WhiteBox();
  // Both sides of the device count up to 355.6 mm: A3 is drawn at the
  // full height (cut to that length), A5 at 210 / 355.6 of it.
  EXPECT_NEAR(double(small.bottom - small.top) / (big.bottom - big.top), 210.0 / 355.6, 0.03);
  EXPECT_GT(big.bottom - big.top, 150);
}

TEST(PagePreviewTest, EnvelopesAndSampleStringsHaveNoLetter) {
  Canvas envelope(160, 160), named(160, 160);
  PAGEPREVIEW pv = A4();
  pv.lWidth = 11000, pv.lLength = 22000;  // DL
  pv.sOrientation = 2;
  pv.bEnvelope = 1;
  envelope.Draw(pv, "envelope-dl.png");
  const RECT e = envelope.WhiteBox();
  EXPECT_GT(e.right - e.left, e.bottom - e.top);
  EXPECT_EQ(envelope.Count(e, IsBlue), 0);  // no pie
  EXPECT_GT(envelope.Count(e, [](COLORREF c) { return c == RGB(128, 128, 128); }), 10);

  const PREVIEW_MODEL model{"Veranto"};
  named.Draw(A4(), "sample-string.png", &model);
  EXPECT_EQ(named.Count(named.WhiteBox(), IsRed), 0);  // no letter, the string instead
  EXPECT_GT(named.Count(named.WhiteBox(), IsBlack), 40);
}

}  // namespace

namespace {

TEST(ClipStretchRectTest, EdgesPastTheClipMoveTheSourceByTheSameFraction) {
  struct {
    RECT src, dst, clip;
    bool left;
    RECT srcOut, dstOut;
  } cases[] = {
      {{0, 0, 100, 50}, {10, 10, 60, 35}, {0, 0, 200, 200}, true, {0, 0, 100, 50}, {10, 10, 60, 35}},
      // Half the width past the left edge: half the source goes.
      {{0, 0, 100, 50}, {-40, 0, 60, 50}, {10, 0, 200, 200}, true, {50, 0, 100, 50}, {10, 0, 60, 50}},
      {{0, 0, 100, 100}, {0, 0, 200, 200}, {0, 50, 100, 150}, true, {0, 25, 50, 75}, {0, 50, 100, 150}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, {20, 20, 30, 30}, false, {}, {}},
      {{0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 30, 30}, false, {}, {}},
  };
  for (auto& c : cases) {
    RECT s = c.src, d = c.dst;
    ASSERT_EQ(ClipStretchRect(&s, &d, c.clip), c.left);
    if (!c.left) continue;
    EXPECT_EQ(+s.left, +c.srcOut.left);
    EXPECT_EQ(+s.top, +c.srcOut.top);
    EXPECT_EQ(+s.right, +c.srcOut.right);
    EXPECT_EQ(+s.bottom, +c.srcOut.bottom);
    EXPECT_EQ(+d.left, +c.dstOut.left);
    EXPECT_EQ(+d.bottom, +c.dstOut.bottom);
  }
}

// A bitmap file: a blue square with a black frame.
std::vector<uint8_t> SquarePicture(int side) {
  static int n;
  n = side;
  return ui16test::BitmapFileBytes(side, side, [](int x, int y) {
    const bool frame = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
    return frame ? RGB(0, 0, 0) : RGB(0, 0, 255);
  });
}

// Blue, or blue over the sample document's grey lines.
bool IsBluish(COLORREF c) { return GetBValue(c) > 100 && GetRValue(c) < 60 && GetGValue(c) < 60; }

class PictureWatermarkTest : public mfp::test::RootFixture {
 protected:
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(root_ + "/c");
    std::ofstream(root_ + "/c/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 std::streamsize(bytes.size()));
  }
};

TEST_F(PictureWatermarkTest, APictureSitsInEachCellAtItsSizeAndADamagedOneDrawsNothing) {
  Put("LOGO.BMP", SquarePicture(40));
  std::vector<uint8_t> cut = SquarePicture(40);
  cut.resize(cut.size() / 2);
  Put("CUT.BMP", cut);
  PREVIEW_WATERMARK wm;
  wm.kind = 2;
  std::strcpy(wm.picture, "C:\\LOGO.BMP");
  wm.width = 10500;  // half the width of A4
  wm.height = 10500;
  Canvas one(160, 160), four(160, 160), damaged(160, 160);
  PAGEPREVIEW pv = A4();
  pv.lpWatermark = &wm;
  one.Draw(pv, "picture-watermark.png");
  const RECT s = one.WhiteBox();
  const RECT middle{(s.left + s.right) / 2 - 3, (s.top + s.bottom) / 2 - 3, (s.left + s.right) / 2 + 3,
                    (s.top + s.bottom) / 2 + 3};
  EXPECT_EQ(one.Count(middle, IsBluish), 36);
  // Half the page's width: about half the sheet's (the picture's black
  // frame aside).
  int across = 0;
  for (LONG x = s.left; x < s.right; ++x) across += IsBluish(one.At(int(x), (s.top + s.bottom) / 2));
  EXPECT_NEAR(across, (s.right - s.left) / 2 - 4, 3);

  pv = A4(4, 0);
  pv.lpWatermark = &wm;
  four.Draw(pv, "picture-watermark-4up.png");
  const RECT f = four.WhiteBox();
  EXPECT_GT(four.Count(RECT{f.left, f.top, (f.left + f.right) / 2, (f.top + f.bottom) / 2}, IsBluish), 20);
  EXPECT_GT(four.Count(RECT{(f.left + f.right) / 2, (f.top + f.bottom) / 2, f.right, f.bottom}, IsBluish), 20);

  std::strcpy(wm.picture, "C:\\CUT.BMP");
  pv = A4();
  pv.bColour = 0;  // no blue in the pie
  pv.lpWatermark = &wm;
  damaged.Draw(pv);
  EXPECT_EQ(damaged.Count(damaged.WhiteBox(), IsBluish), 0);
  std::strcpy(wm.picture, "C:\\NONE.BMP");
  damaged.Draw(pv);
  EXPECT_EQ(damaged.Count(damaged.WhiteBox(), IsBluish), 0);
}

}  // namespace
