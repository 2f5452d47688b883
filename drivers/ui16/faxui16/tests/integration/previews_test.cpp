// The preview pictures: the sheet fitted into its square (the worked
// example and the other branches), the rotation helper, packed pictures
// checked against their blocks and drawn row by row (one beyond 64 KB),
// the colour swatch and the watermark text, read back from a memory
// bitmap.
#include "previews.h"

#include <cstring>
#include <vector>

#include "bitmap_file_bytes.h"
#include "core_test_support.h"
#include "gui_test_support.h"
#include "page_in_sheet.h"
#include "sheet.h"
#include "win/handles.h"
#include "win/paint.h"
#include "win/windowsx.h"

namespace {

LAYOUT Layout(SHORT orientation, BOOL proportional, BOOL centre, SHORT pps = 1) {
  LAYOUT l;
  l.sOrientation = orientation;
  l.bProportional = proportional;
  l.bCenter = centre;
  l.sPPS = pps;
  return l;
}

TEST(AdjustRectTest, SheetsAreFittedIntoTheirSquare) {
  struct {
    const char* name;
    LONG width, length;
    LAYOUT layout;
    RECT in;
    SHORT orientation;
    RECT out;
  } cases[] = {
      // A4 portrait in the centred 80 x 80 square of a 100 x 80 control:
      // half-width 28, ratio 835, top down by 12, width 48, then the tenths.
      {"A4 portrait, proportional", 21000, 29700, Layout(1, TRUE, FALSE), {10, 0, 90, 80}, 1, {30, 18, 70, 74}},
      {"A4 portrait, whole square", 21000, 29700, Layout(1, FALSE, FALSE), {10, 0, 90, 80}, 1, {27, 8, 73, 72}},
      // A landscape sheet of portrait size is drawn wide: its top moves up
      // from the bottom (not centred) or around the middle (centred).
      {"Letter landscape", 21590, 27940, Layout(2, FALSE, FALSE), {0, 0, 100, 100}, 2, {10, 31, 90, 93}},
      {"Letter landscape, centred", 21590, 27940, Layout(2, FALSE, TRUE), {0, 0, 100, 100}, 2, {10, 19, 90, 81}},
      // A sheet wider than long turns the orientation.
      {"wide sheet", 29700, 21000, Layout(1, FALSE, FALSE), {0, 0, 100, 100}, 2, {10, 37, 90, 93}},
      // Two pages a sheet on a landscape sheet: tall.
      {"two up, landscape", 21000, 29700, Layout(2, FALSE, FALSE, 2), {0, 0, 100, 100}, 2, {22, 10, 78, 90}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RECT r = c.in;
    EXPECT_EQ(AdjustRect(nullptr, &r, c.width, c.length, &c.layout), c.orientation);
    // Tenths of each side come off the sides last.
    EXPECT_EQ(+r.left, +c.out.left);
    EXPECT_EQ(+r.top, +c.out.top);
    EXPECT_EQ(+r.right, +c.out.right);
    EXPECT_EQ(+r.bottom, +c.out.bottom);
  }
}

TEST(AdjustRectTest, ASheetWithoutASizeIsNotDrawn) {
  for (auto [w, l] : {std::pair<LONG, LONG>{0, 29700}, {21000, 0}, {-5, 100}}) {
    RECT r{1, 2, 3, 4};
    LAYOUT layout = Layout(1, TRUE, FALSE);
    EXPECT_EQ(AdjustRect(nullptr, &r, w, l, &layout), 0);
    EXPECT_EQ(+r.left, +1);
    EXPECT_EQ(+r.bottom, +4);
  }
}

TEST(XformTest, VectorsTurnByTenthsOfADegree) {
  struct {
    SHORT angle;
    POINT in, out;
  } cases[] = {{0, {0, 100}, {0, 100}}, {900, {0, 100}, {-100, 0}}, {1800, {30, 40}, {-30, -40}},
               {450, {0, 100}, {-70, 70}}, {-900, {100, 0}, {0, -100}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.angle);
    POINT out{};
    xform(&c.in, &out, c.angle);
    EXPECT_EQ(+out.x, +c.out.x);
    EXPECT_EQ(+out.y, +c.out.y);
  }
}

// A bitmap file image of a 24-bit picture, bottom-up, in a global block.
struct Picture {
  std::vector<BYTE> bytes;
  static Picture Rgb(int width, int height, COLORREF (*pixel)(int x, int y)) {
    return Picture{ui16test::BitmapFileBytes(width, height, pixel)};
  }
  BITMAPFILEHEADER& File() { return *reinterpret_cast<BITMAPFILEHEADER*>(bytes.data()); }
  BITMAPINFOHEADER& Info() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data() + sizeof(BITMAPFILEHEADER)); }
  // A global block holding the image, as the model reader answers it.
  LPVOID Block() const {
    LPVOID block = GlobalAllocPtr(GHND, bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
  }
};

COLORREF Quarters(int x, int y) {
  return x < 80 ? (y < 70 ? RGB(255, 0, 0) : RGB(0, 0, 255)) : (y < 70 ? RGB(0, 255, 0) : RGB(0, 0, 0));
}

TEST(PackedPictureTest, HeadersMustFitTheirBlock) {
  const Picture good = Picture::Rgb(8, 4, [](int, int) { return RGB(1, 2, 3); });
  EXPECT_TRUE(PackedPictureFits(good.bytes.data(), good.bytes.size()));
  struct {
    const char* name;
    void (*spoil)(Picture&);
    size_t cut;  // bytes taken off the block
  } cases[] = {
      {"bits past the block", [](Picture&) {}, 1},
      {"offset past the bits", [](Picture& p) { p.File().bfOffBits += 4; }, 0},
      {"offset inside the headers", [](Picture& p) { p.File().bfOffBits = 20; }, 0},
      {"taller than its bits", [](Picture& p) { p.Info().biHeight = 5; }, 0},
      {"no width", [](Picture& p) { p.Info().biWidth = 0; }, 0},
      {"a depth no bitmap has", [](Picture& p) { p.Info().biBitCount = 3; }, 0},
      {"compressed", [](Picture& p) { p.Info().biCompression = 1; }, 0},
      {"header size past the block", [](Picture& p) { p.Info().biSize = 100000; }, 0},
      {"no file header mark", [](Picture& p) { p.File().bfType = 0; }, 0},
      {"shorter than the headers", [](Picture&) {}, 100},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = good;
    c.spoil(p);
    EXPECT_FALSE(PackedPictureFits(p.bytes.data(), p.bytes.size() > c.cut ? p.bytes.size() - c.cut : 0));
  }
  EXPECT_FALSE(PackedPictureFits(nullptr, 1000));
}

class PreviewsTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
    record_ = Defaults("Office Fax");
    p_ = GetPrompt(&record_);
    ASSERT_NE(p_, nullptr);
    open_ = std::make_unique<PageInSheet>(p_, 3501, ZRB_GUIABOUTTABDLGPROC);
    ASSERT_NE(open_->page, nullptr);
    // A 24-bit bitmap of the page's client size to draw into.
    RECT client;
    GetClientRect(open_->page, &client);
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    open_.reset();
    if (p_) {
      ReleaseSheetBlocks(p_);
      FreePrompt(p_);
    }
    GuiTest::TearDown();
  }
  COLORREF At(int x, int y) const {
    const BYTE* q = bits_ + size_t(y) * ((size_t(width_) * 3 + 3) & ~size_t{3}) + size_t(x) * 3;
    return RGB(q[2], q[1], q[0]);
  }
  RECT Control(int id) const {
    RECT r;
    GetWindowRect(GetDlgItem(open_->page, id), &r);
    MapWindowPoints(nullptr, open_->page, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  int Count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(height_, r.bottom); ++y)
      for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(width_, r.right); ++x) n += At(x, y) == colour;
    return n;
  }

  QLDEVMODE record_{};
  PROMPT* p_ = nullptr;
  std::unique_ptr<PageInSheet> open_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  BYTE* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

TEST_F(PreviewsTest, APictureBeyondSixtyFourKilobytesIsDrawnCentredRowByRow) {
  const Picture big = Picture::Rgb(160, 140, Quarters);
  ASSERT_GT(big.bytes.size(), 65536u);
  LPVOID block = big.Block();
  DisplayDIB(open_->page, dc_, 1024, p_, block);
  const RECT c = Control(1024);
  const int x0 = c.left + ((c.right - c.left) - 160) / 2, y0 = c.top + ((c.bottom - c.top) - 140) / 2;
  ASSERT_LE(x0 + 160, width_);
  ASSERT_LE(y0 + 140, height_);
  EXPECT_EQ(At(x0 + 10, y0 + 10), RGB(255, 0, 0));
  EXPECT_EQ(At(x0 + 150, y0 + 10), RGB(0, 255, 0));
  EXPECT_EQ(At(x0 + 10, y0 + 130), RGB(0, 0, 255));
  EXPECT_EQ(At(x0 + 150, y0 + 130), RGB(0, 0, 0));
  EXPECT_EQ(At(x0 - 2, y0 + 10), RGB(255, 255, 255));  // nothing beside it
  GlobalFreePtr(block);
}

TEST_F(PreviewsTest, APictureKeepsItsSizeInAContextWithAnOrigin) {
  // As in a dialog's picture, whose client area lies inside its frame.
  SetViewportOrgEx(dc_, 20, 30, nullptr);
  const Picture small = Picture::Rgb(40, 20, [](int, int) { return RGB(255, 0, 0); });
  LPVOID block = small.Block();
  DisplayDIB(open_->page, dc_, 1024, p_, block);
  EXPECT_EQ(Count(RECT{0, 0, width_, height_}, RGB(255, 0, 0)), 40 * 20);
  GlobalFreePtr(block);
}

TEST_F(PreviewsTest, APictureThatDoesNotFitItsBlockDrawsNothing) {
  Picture lying = Picture::Rgb(40, 40, [](int, int) { return RGB(255, 0, 0); });
  lying.Info().biHeight = 400;  // rows the block does not hold
  LPVOID block = lying.Block();
  DisplayDIB(open_->page, dc_, 1024, p_, block);
  DisplayDIB(open_->page, dc_, 1024, p_, nullptr);
  EXPECT_EQ(Count(RECT{0, 0, width_, height_}, RGB(255, 0, 0)), 0);
  EXPECT_TRUE(Traced("ERROR: The picture does not fit its block.\n"));
  EXPECT_TRUE(Traced("   NULL DIB pointer\n"));
  GlobalFreePtr(block);
}

TEST_F(PreviewsTest, TheModelsLogoIsMadeOnceAndKept) {
  ASSERT_NE(p_->lpLogoDIB, nullptr);
  DisplayDIB(open_->page, dc_, 1023, p_, p_->lpLogoDIB);
  ASSERT_NE(p_->hBitmapLogo, nullptr);
  HBITMAP first = p_->hBitmapLogo;
  DisplayDIB(open_->page, dc_, 1023, p_, p_->lpLogoDIB);
  EXPECT_EQ(p_->hBitmapLogo, first);
  EXPECT_GT(Count(Control(1023), RGB(0, 0, 0)), 10);  // the fax logo is black on white
}

TEST_F(PreviewsTest, TheSwatchIsTheColourInABlackFrame) {
  const RECT r{10, 10, 40, 30};
  DisplayColor(open_->page, dc_, p_, &r, RGB(0, 128, 255));
  EXPECT_EQ(At(25, 20), RGB(0, 128, 255));
  EXPECT_EQ(At(10, 20), RGB(0, 0, 0));
  EXPECT_EQ(At(25, 10), RGB(0, 0, 0));
  EXPECT_EQ(At(45, 20), RGB(255, 255, 255));
}

TEST_F(PreviewsTest, TheWatermarkTextIsDrawnInItsColourClippedToItsRectangle) {
  WATERMARK wm{};
  std::strcpy(wm.tcWMString, "CONFIDENTIAL DRAFT COPY");
  std::strcpy(wm.tcWMFace, "Arial");
  wm.bWMBold = 1;
  wm.sWMPtSize = 40;
  wm.sWMAngle = 0;
  wm.ulWMColor = RGB(255, 0, 0);
  const RECT r{20, 20, 120, 100};
  DisplayWatermark(open_->page, dc_, p_, &wm, &r);
  EXPECT_GT(Count(r, RGB(255, 0, 0)), 50);
  // The text is wider than the rectangle, and nothing reaches past it.
  EXPECT_EQ(Count(RECT{0, 0, width_, r.top}, RGB(255, 0, 0)) + Count(RECT{0, r.bottom, width_, height_}, RGB(255, 0, 0)) +
                Count(RECT{0, r.top, r.left, r.bottom}, RGB(255, 0, 0)) +
                Count(RECT{r.right, r.top, width_, r.bottom}, RGB(255, 0, 0)),
            0);
  // The same record keeps its font; another one gets a new one.
  HFONT font = p_->hFontWM;
  DisplayWatermark(open_->page, dc_, p_, &wm, &r);
  EXPECT_EQ(p_->hFontWM, font);
  wm.sWMAngle = 450;
  DisplayWatermark(open_->page, dc_, p_, &wm, &r);
  EXPECT_NE(p_->hFontWM, nullptr);
}

}  // namespace
