// Pages drawn only in black and white go through 1-bit strips and have
// their planes written straight from them; every other page through the
// 24-bit strips, the module's colour conversion and its screening. Each
// drawing of the table is printed twice in one document, with a black
// square in a corner: once as it is, once with a bitmap of two colours
// under the square, which sends that page the 24-bit way and leaves its
// pixels as they were. The two bands of each pair must be byte for byte
// the same.
#include <cstring>
#include <string>
#include <vector>

#include "engine_run.h"
#include "gdi_reference.h"
#include "jobstream.h"
#include "win/module.h"

namespace imetest {
namespace {

// A 1-bit DIB of a checker of 3-pixel squares; `reversed` makes entry 0
// white and entry 1 black.
struct CheckerDib {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info;
  std::vector<uint8_t> bits;
  CheckerDib(int width, int height, bool reversed) {
    info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    info.colours[reversed ? 1 : 0] = RGBQUAD{0, 0, 0, 0};
    info.colours[reversed ? 0 : 1] = RGBQUAD{255, 255, 255, 0};
    const size_t stride = (size_t(width) + 31) / 32 * 4;
    bits.assign(stride * height, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (((x / 3) + (y / 3) + (x / 11)) & 1) bits[stride * y + x / 8] |= uint8_t(0x80 >> (x % 8));
  }
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(&info); }
  void Stretch(HDC dc, int x, int y, int w, int h, DWORD rop = SRCCOPY) const {
    StretchDIBits(dc, x, y, w, h, 0, 0, info.h.biWidth, info.h.biHeight, bits.data(), header(), DIB_RGB_COLORS, rop);
  }
};

struct Drawing {
  const char* name;
  void (*draw)(HDC dc);
};

const Drawing kDrawings[] = {
    // The device's own faces (sent by name) and the driver's glyphs.
    {"device_faces", [](HDC dc) {
       Text(dc, "Arial", -50, 0, 30, 30, "Device face Arial 0123", RGB(0, 0, 0));
       Text(dc, "Courier New", -41, 0, 33, 150, "Courier New, fixed pitch", RGB(0, 0, 0));
     }},
    {"glyphs", [](HDC dc) {
       Text(dc, "DejaVu Sans", -23, 0, 21, 20, "Small glyphs Qgjy", RGB(0, 0, 0));
       Text(dc, "DejaVu Serif", -130, 0, 25, 80, "Huge Ag", RGB(0, 0, 0));
       Text(dc, "DejaVu Sans", -40, 900, 60, 620, "Up 90", RGB(0, 0, 0));
     }},
    {"white_on_black", [](HDC dc) {
       Solid(dc, RGB(0, 0, 0), 17, 13, 431, 211);
       Text(dc, "DejaVu Sans", -60, 0, 30, 40, "White glyphs", RGB(255, 255, 255));
       Text(dc, "Arial", -50, 0, 30, 130, "White device face", RGB(255, 255, 255));
     }},
    {"lines_and_pens", [](HDC dc) {
       const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
       for (int i = 0; i < 5; ++i) {
         HPEN pen = CreatePen(styles[i], i == 0 ? 7 : 1, RGB(0, 0, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 21, 20 + 23 * i, nullptr);
         LineTo(dc, 403, 37 + 29 * i);
         SelectObject(dc, old);
         DeleteObject(pen);
       }
       HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
       HGDIOBJ old = SelectObject(dc, wide);
       const POINT curve[7] = {{20, 400}, {80, 220}, {160, 580}, {240, 400}, {300, 260}, {360, 500}, {420, 400}};
       PolyBezier(dc, curve, 7);
       SelectObject(dc, old);
       DeleteObject(wide);
     }},
    {"shapes_and_raster_operations", [](HDC dc) {
       Solid(dc, RGB(0, 0, 0), 10, 10, 421, 61);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       SelectObject(dc, GetStockObject(BLACK_PEN));
       RasterOperationBars(dc);
       SelectObject(dc, GetStockObject(BLACK_BRUSH));
       const POINT star[5] = {{100, 140}, {180, 370}, {10, 220}, {200, 220}, {30, 370}};
       SetPolyFillMode(dc, WINDING);
       Polygon(dc, star, 5);
       Ellipse(dc, 220, 140, 411, 263);
       Pie(dc, 220, 280, 420, 410, 420, 345, 320, 280);
       RoundRect(dc, 10, 420, 201, 541, 50, 40);
       PatBlt(dc, 240, 430, 90, 100, DSTINVERT);
       PatBlt(dc, 300, 470, 73, 41, BLACKNESS);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
     }},
    {"bitmaps", [](HDC dc) {
       const CheckerDib checker(61, 45, false), reversed(50, 37, true);
       SetDIBitsToDevice(dc, 30, 20, 61, 45, 0, 0, 0, 45, checker.bits.data(), checker.header(), DIB_RGB_COLORS);
       checker.Stretch(dc, 120, 20, 183, 135);
       checker.Stretch(dc, 330, 20, -90, 60);
       reversed.Stretch(dc, 30, 180, 150, 111);
       for (const int mode : {COLORONCOLOR, BLACKONWHITE, WHITEONBLACK, HALFTONE}) {
         SetStretchBltMode(dc, mode);
         checker.Stretch(dc, 30 + 60 * mode, 320, 37, 29);
       }
       SetStretchBltMode(dc, COLORONCOLOR);
       Solid(dc, RGB(0, 0, 0), 200, 180, 420, 300);
       checker.Stretch(dc, 210, 190, 90, 90, SRCINVERT);
       reversed.Stretch(dc, 310, 190, 100, 74, SRCAND);
     }},
    {"clips", [](HDC dc) {
       HRGN clip = CreateRectRgn(20, 20, 330, 310), hole = CreateRectRgn(70, 60, 251, 233);
       CombineRgn(clip, clip, hole, RGN_XOR);
       SelectClipRgn(dc, clip);
       Solid(dc, RGB(0, 0, 0), 0, 0, 171, 400);
       Text(dc, "DejaVu Sans", -50, 0, 10, 240, "Clipped glyphs", RGB(0, 0, 0));
       Text(dc, "Arial", -50, 0, 10, 100, "Clipped face", RGB(0, 0, 0));
       SelectClipRgn(dc, nullptr);
       DeleteObject(clip), DeleteObject(hole);
     }},
};

// A black square at the page's bottom right corner, over a bitmap of two
// colours when `underBitmap`.
void Corner(HDC dc, bool underBitmap) {
  const int x = GetDeviceCaps(dc, HORZRES) - 2, y = GetDeviceCaps(dc, VERTRES) - 2;
  if (underBitmap) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const uint8_t pixels[8] = {10, 200, 30, 200, 10, 100, 0, 0};
    StretchDIBits(dc, x, y, 2, 2, 0, 0, 2, 1, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  }
  Solid(dc, RGB(0, 0, 0), x, y, x + 2, y + 2);
}

class BlackAndWhiteTest : public GdiReferenceFixture {};

// On the gray printer and the colour one, on one thread and on several.
TEST_F(BlackAndWhiteTest, OneBitStripsWriteTheBandsOfTheFullColourRoad) {
  struct Model {
    const char *printer, *model;
  };
  const size_t count = std::size(kDrawings);
  for (const Model& m : {Model{"Gray P6500", "VERANTOP6500"}, Model{"Colour C5200", "VERANTOC5200"}}) {
    SCOPED_TRACE(m.model);
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    SetUpModel(m.printer, m.model);
    // Each drawing, then the same with the pixel; a last page ends the
    // pairs' bands where the next band begins.
    Print(int(2 * count + 1), [&](int page) {
      if (size_t(page) == 2 * count) return Solid(dc_, RGB(0, 0, 0), 10, 10, 20, 20);
      kDrawings[page / 2].draw(dc_);
      Corner(dc_, page % 2 != 0);
    });
    if (const auto jobs = Jobs(); jobs.size() > 1) bytes_ = Read(jobs.back().dataFile.c_str());
    HMODULE engine = nullptr;
    const ImeRenderFn render = LoadEngine(&engine);
    ASSERT_NE(render, nullptr);
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(threads);
      const Render run = RunEngine(render, bytes_, "ocmprn.dll", CollectOutput, threads);
      ASSERT_EQ(run.answer, 0u) << run.log;
      // Every drawing as it is went the 1-bit way.
      EXPECT_NE(run.log.find(std::to_string(count + 1) + " side(s) drawn in 1-bit strips"), std::string::npos)
          << run.log;
      jobstream::PrinterJob job;
      std::vector<jobstream::Problem> problems;
      jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(run.output.data()), run.output.size(), job,
                                 problems);
      ASSERT_TRUE(problems.empty()) << problems[0].text;
      ASSERT_EQ(job.bands.size(), 2 * count + 1);
      for (size_t k = 0; k < count; ++k) {
        SCOPED_TRACE(kDrawings[k].name);
        const size_t a = job.bands[2 * k].offset, b = job.bands[2 * k + 1].offset, end = job.bands[2 * k + 2].offset;
        bool inked = false;
        for (const jobstream::Plane& p : job.bands[2 * k].planes) inked = inked || p.image.HasInk();
        EXPECT_TRUE(inked);
        EXPECT_TRUE(run.output.compare(a, b - a, run.output, b, end - b) == 0)
            << "bands of " << b - a << " and " << end - b << " bytes";
      }
    }
    FreeLibrary(engine);
  }
}

}  // namespace
}  // namespace imetest
