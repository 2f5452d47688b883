// The application GDI on memory and screen device contexts: drawing equal
// to the DIB engine's own results, mapping modes, regions as clip, paths,
// bitmaps in DIB form, text measuring and the stock objects.
#include <sys/resource.h>

#include <cstring>
#include <functional>

#include "gdi_host_support.h"
#include "win/fontengine.h"

using namespace mfp::test;
namespace gdi = mfp::gdi;

namespace {

// Exercises the application GDI where no printer driver takes part. Most drawing tests fill a
// MemoryCanvas through its device context, produce the same picture another way, by the engine or
// by simpler calls, and expect Differences to return an empty string. The others check
// coordinates, regions, DIB bits, text sizes and return values directly. A canvas starts out white
// with default objects and settings, and the tests depend on that. Objects are deselected, or
// their context deleted, before they are deleted themselves.
class MemoryDcTest : public RootFixture {};

// One picture drawn twice: api works through a device context, engine straight on a surface. Both
// must set the same state, and name tells which pair failed.
struct EngineCase {
  const char* name;
  std::function<void(HDC)> api;
  std::function<void(gdi::Surface&)> engine;
};

// The engine's default state has to match a fresh device context, since the cases pass it wherever
// api changes no setting.
gdi::DrawState State() { return gdi::DrawState(); }

TEST_F(MemoryDcTest, DrawingEqualsTheEnginesDirectResults) {
  // The pen and the brush are captured by reference and passed by address, so they must outlive
  // the loop that runs the cases.
  const gdi::Pen red{PS_SOLID, 3, RGB(255, 0, 0)};
  const gdi::Brush hatch = gdi::Brush::Hatched(HS_CROSS, RGB(0, 0, 255));
  const EngineCase cases[] = {
      {"rectangle",
       [](HDC dc) {
         // SelectObject returns the default pen it replaces. That is a stock object, which
         // DeleteObject accepts and leaves alone.
         DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(255, 0, 0))));
         DeleteObject(SelectObject(dc, CreateHatchBrush(HS_CROSS, RGB(0, 0, 255))));
         Rectangle(dc, 5, 6, 50, 40);
       },
       [&](gdi::Surface& s) { gdi::Rectangle(s, 5, 6, 50, 40, &red, &hatch, State()); }},
      {"ellipse without pen",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         SelectObject(dc, GetStockObject(GRAY_BRUSH));
         Ellipse(dc, 3, 3, 60, 45);
       },
       [](gdi::Surface& s) {
         gdi::Brush gray = gdi::Brush::Solid(RGB(128, 128, 128));
         // A null pen pointer is the engine's counterpart of the stock NULL_PEN.
         gdi::Ellipse(s, 3, 3, 60, 45, nullptr, &gray, State());
       }},
      {"winding polygon",
       [](HDC dc) {
         // The five points form a star whose lines cross. Winding fills the pentagon in its
         // middle, which the default alternate mode would leave empty.
         SetPolyFillMode(dc, WINDING);
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         POINT p[5] = {{32, 2}, {50, 45}, {5, 15}, {60, 15}, {14, 45}};
         Polygon(dc, p, 5);
       },
       [](gdi::Surface& s) {
         gdi::DrawState st;
         st.polyFillMode = WINDING;
         // Width 0 means one pixel, as in the default black pen that the api side leaves selected.
         gdi::Pen black{PS_SOLID, 0, 0};
         gdi::Brush fill = gdi::Brush::Solid(0);
         POINT p[5] = {{32, 2}, {50, 45}, {5, 15}, {60, 15}, {14, 45}};
         gdi::Polygon(s, p, 5, &black, &fill, st);
       }},
      {"xor line",
       [](HDC dc) {
         // Only rows 0 to 23 turn black, so the line crosses from black to white. XOR with white
         // inverts both, and a pen that simply painted white would vanish in the lower half.
         PatBlt(dc, 0, 0, 64, 24, BLACKNESS);
         SetROP2(dc, R2_XORPEN);
         DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255))));
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 63, 47);
       },
       [](gdi::Surface& s) {
         gdi::Brush black = gdi::Brush::Solid(0);
         gdi::PatBlt(s, 0, 0, 64, 24, &black, PATCOPY, State());
         gdi::DrawState st;
         st.rop2 = R2_XORPEN;
         POINT p[2] = {{0, 0}, {63, 47}};
         gdi::Polyline(s, p, 2, gdi::Pen{PS_SOLID, 1, RGB(255, 255, 255)}, st);
       }},
      {"clockwise pie",
       [](HDC dc) {
         // The engine draws from the first radial to the second counterclockwise. The clockwise
         // pie from 60,24 to 32,0 is therefore the engine's pie from 32,0 to 60,24, with the end
         // points swapped.
         SetArcDirection(dc, AD_CLOCKWISE);
         Pie(dc, 4, 4, 60, 44, 60, 24, 32, 0);
       },
       [](gdi::Surface& s) {
         gdi::Pen black{PS_SOLID, 0, 0};
         gdi::Brush white = gdi::Brush::Solid(RGB(255, 255, 255));
         gdi::Pie(s, 4, 4, 60, 44, 32, 0, 60, 24, &black, &white, State());
       }},
      {"text",
       [](HDC dc) {
         DeleteObject(SelectObject(dc, CreateFontA(-18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New")));
         SetTextColor(dc, RGB(0, 128, 0));
         TextOutA(dc, 2, 10, "Abc", 3);
       },
       [](gdi::Surface& s) {
         LOGFONT lf{};
         lf.lfHeight = -18;
         strcpy(lf.lfFaceName, "Courier New");
         // The resolution must be that of the memory context, 96, or the glyphs would differ in
         // size.
         auto font = gdi::RealizeFont(lf, 96);
         gdi::TextRun run;
         run.codes = "Abc";
         run.count = 3;
         gdi::DrawState st;
         st.textColor = RGB(0, 128, 0);
         gdi::DrawText(s, 2, 10, *font, run, 0, nullptr, st);
       }},
  };
  for (const EngineCase& c : cases) {
    // Each case gets a new canvas, so that modes, colours and objects set by one case do not reach
    // the next.
    MemoryCanvas canvas(64, 48);
    c.api(canvas.dc);
    auto expected = gdi::Bitmap::Create(64, 48, 24);
    // Every byte at 0xFF makes a 24-bit surface white, like the canvas. The stride counts the
    // padding of a row too.
    std::memset(expected->surface().bits, 0xFF, size_t(expected->surface().stride) * 48);
    c.engine(expected->surface());
    EXPECT_EQ(Differences(canvas.Surface(), expected->surface()), "") << c.name;
  }
}

TEST_F(MemoryDcTest, MappingModesMapLogicalPointsToPixels) {
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  struct Case {
    int mode;
    POINT logical, device;
  };
  // The values are whole or half inches at 96 dpi, so nothing is rounded and the way back must be
  // exact: 1440 twips are 96 pixels and 720 are 48. In all modes but MM_TEXT y changes its sign.
  const Case cases[] = {{MM_TEXT, {10, 20}, {10, 20}},        {MM_LOMETRIC, {254, -254}, {96, 96}},
                        {MM_HIMETRIC, {2540, -1270}, {96, 48}}, {MM_LOENGLISH, {100, -50}, {96, 48}},
                        {MM_HIENGLISH, {-1000, -1000}, {-96, 96}}, {MM_TWIPS, {1440, -720}, {96, 48}}};
  for (const Case& c : cases) {
    SetMapMode(dc, c.mode);
    POINT p = c.logical;
    EXPECT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, c.device.x) << c.mode;
    EXPECT_EQ(p.y, c.device.y) << c.mode;
    EXPECT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, c.logical.x) << c.mode;
    EXPECT_EQ(p.y, c.logical.y) << c.mode;
  }
  // Window and viewport: only the scalable modes take extents.
  SetMapMode(dc, MM_TEXT);
  // In MM_TEXT the call succeeds but changes nothing, and the extent stays 1.
  EXPECT_TRUE(SetWindowExtEx(dc, 5, 5, nullptr));
  SIZE ext;
  GetWindowExtEx(dc, &ext);
  EXPECT_EQ(ext.cx, 1);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 100, 50, nullptr);
  SetViewportExtEx(dc, 200, -200, nullptr);
  SetWindowOrgEx(dc, 10, 0, nullptr);
  SetViewportOrgEx(dc, 5, 300, nullptr);
  // x is (60 - 10) * 200 / 100 + 5 = 105. y is 25 * -200 / 50 + 300 = 200; the negative viewport
  // extent turns the axis round.
  POINT p{60, 25};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 105);
  EXPECT_EQ(p.y, 200);
  // Isotropic: the larger scale shrinks to the smaller.
  SetMapMode(dc, MM_ISOTROPIC);
  // The window extent has to be set first, because the viewport is fitted to it when it is set.
  // Equal window sides reduce 300 by 150 to 150 by 150.
  SetWindowExtEx(dc, 100, 100, nullptr);
  SetViewportExtEx(dc, 300, 150, nullptr);
  GetViewportExtEx(dc, &ext);
  EXPECT_EQ(ext.cx, 150);
  EXPECT_EQ(ext.cy, 150);
  DeleteDC(dc);
}

TEST_F(MemoryDcTest, ScaledDrawingLandsOnTheMappedPixels) {
  MemoryCanvas scaled(64, 48), direct(64, 48);
  SetMapMode(scaled.dc, MM_ANISOTROPIC);
  SetWindowExtEx(scaled.dc, 1, 1, nullptr);
  SetViewportExtEx(scaled.dc, 2, 2, nullptr);
  // The pen width is logical too: 2 units at scale 2 must equal the 4 pixel pen of the direct
  // drawing.
  DeleteObject(SelectObject(scaled.dc, CreatePen(PS_SOLID, 2, 0)));
  Rectangle(scaled.dc, 5, 5, 20, 15);
  DeleteObject(SelectObject(direct.dc, CreatePen(PS_SOLID, 4, 0)));
  Rectangle(direct.dc, 10, 10, 40, 30);
  EXPECT_EQ(Differences(scaled.Surface(), direct.Surface()), "");
}

TEST_F(MemoryDcTest, RegionsClipDrawingToTheirPixels) {
  MemoryCanvas canvas(40, 30);
  POINT triangle[3] = {{2, 2}, {38, 6}, {10, 28}};
  HRGN region = CreatePolygonRgn(triangle, 3, ALTERNATE);
  EXPECT_EQ(SelectClipRgn(canvas.dc, region), COMPLEXREGION);
  PatBlt(canvas.dc, 0, 0, 40, 30, BLACKNESS);
  int inside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // The region itself is the reference. The clip must admit exactly the pixels for which
      // PtInRegion is true, edges included.
      bool black = GetPixel(canvas.dc, x, y) == RGB(0, 0, 0);
      EXPECT_EQ(black, bool(PtInRegion(region, x, y))) << x << "," << y;
      inside += black;
    }
  // Guards against a clip that admits nothing together with a region that contains nothing, which
  // would also agree pixel by pixel.
  EXPECT_GT(inside, 100);
  RECT box, regionBox;
  EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
  GetRgnBox(region, &regionBox);
  EXPECT_EQ(memcmp(&box, &regionBox, sizeof box), 0);
  EXPECT_LE(box.left, 3);
  DeleteObject(region);

  // The clip must go first, or the white would reach only the triangle.
  SelectClipRgn(canvas.dc, nullptr);
  PatBlt(canvas.dc, 0, 0, 40, 30, WHITENESS);
  IntersectClipRect(canvas.dc, 5, 5, 35, 25);
  ExcludeClipRect(canvas.dc, 10, 10, 20, 20);
  PatBlt(canvas.dc, 0, 0, 40, 30, BLACKNESS);
  // The clip is 30 by 20 and the hole lies wholly inside it, which leaves 600 - 100 = 500 black
  // pixels.
  EXPECT_EQ(CountColor(canvas.Surface(), RGB(0, 0, 0)), 30 * 20 - 10 * 10);
}

TEST_F(MemoryDcTest, CombinedRegionsHaveTheSetsKindAndBox) {
  struct Case {
    int mode, kind;
    RECT box;
    int area;
  };
  // The squares of 100 pixels share 25: OR gives 200 - 25 = 175, XOR 200 - 50 = 150, and DIFF 100
  // - 25 = 75. COPY takes the first region only.
  const Case cases[] = {{RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, 25},
                        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, 175},
                        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, 150},
                        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, 75},
                        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, 100}};
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
  for (const Case& c : cases) {
    // CombineRgn stores its result in an existing region, so an empty one is made for it first.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    RECT box;
    GetRgnBox(out, &box);
    EXPECT_EQ(box.left, c.box.left) << c.mode;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.mode;
    int area = 0;
    // The 16 by 16 scan takes in the largest box, which ends at 15. Counting pixels finds wrong
    // shapes that still have the right box.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) area += PtInRegion(out, x, y);
    EXPECT_EQ(area, c.area) << c.mode;
    DeleteObject(out);
  }
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(empty, a, a, RGN_DIFF), NULLREGION);
  // All modes but RGN_COPY need a second source.
  EXPECT_EQ(CombineRgn(empty, a, nullptr, RGN_AND), RGN_ERROR);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(empty);
}

TEST_F(MemoryDcTest, PathsFillAndStrokeTheirFigures) {
  MemoryCanvas path(50, 40), shapes(50, 40);
  BeginPath(path.dc);
  MoveToEx(path.dc, 5, 5, nullptr);
  LineTo(path.dc, 45, 10);
  LineTo(path.dc, 20, 35);
  CloseFigure(path.dc);
  // The rectangle joins the path as a second figure and is not drawn yet.
  Rectangle(path.dc, 30, 20, 48, 38);
  EndPath(path.dc);
  SelectObject(path.dc, GetStockObject(GRAY_BRUSH));
  EXPECT_TRUE(FillPath(path.dc));
  EXPECT_FALSE(FillPath(path.dc));  // the path is used up

  SelectObject(shapes.dc, GetStockObject(NULL_PEN));
  SelectObject(shapes.dc, GetStockObject(GRAY_BRUSH));
  // The last four points are the path's rectangle with its exclusive edges taken off, 47 and 37 in
  // place of 48 and 38. It overlaps the triangle near 30,20, so both sides must also treat the
  // overlap alike.
  POINT points[7] = {{5, 5}, {45, 10}, {20, 35}, {30, 20}, {47, 20}, {47, 37}, {30, 37}};
  INT counts[2] = {3, 4};
  PolyPolygon(shapes.dc, points, counts, 2);
  EXPECT_EQ(Differences(path.Surface(), shapes.Surface()), "");

  // Both canvases keep their filled shapes, and the stroke is compared on top of them.
  BeginPath(path.dc);
  Polyline(path.dc, points, 3);
  EndPath(path.dc);
  EXPECT_TRUE(StrokePath(path.dc));
  // The null pen from the fill is still selected here, while the path's context has its default
  // black pen.
  SelectObject(shapes.dc, GetStockObject(BLACK_PEN));
  Polyline(shapes.dc, points, 3);
  EXPECT_EQ(Differences(path.Surface(), shapes.Surface()), "");
}

TEST_F(MemoryDcTest, BitmapsConvertToAndFromDibs) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(dc, 10, 10);  // like the 1x1 bitmap selected
  BITMAP bm;
  ASSERT_EQ(GetObjectA(mono, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP color = CreateCompatibleBitmap(screen, 7, 3);
  GetObjectA(color, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  EXPECT_EQ(bm.bmWidth, 7);

  // 32-bit bottom-up DIB rows into the 24-bit bitmap and back.
  DWORD pixels[3][7];
  // Red follows the column and green the row, so swapped axes, flipped rows or exchanged channels
  // all show up in the pixels read below.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) pixels[y][x] = DWORD(x * 30) << 16 | DWORD(y * 80) << 8 | 7;
  BITMAPINFO info{};
  // The positive height makes the DIB bottom-up. At 32 bits a row needs no padding, so the plain
  // array fits.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 7, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(SetDIBits(dc, color, 0, 3, pixels, &info, DIB_RGB_COLORS), 3);
  SelectObject(dc, color);
  // Row 0 of a bottom-up DIB is the bottom row.
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(60, 0, 7));
  // The top row of the bitmap is DIB row 2, hence green 2 * 80 = 160.
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(60, 160, 7));
  DWORD back[3][7] = {};
  EXPECT_EQ(GetDIBits(dc, color, 0, 3, back, &info, DIB_RGB_COLORS), 3);
  // The comparison covers the unused high byte of each pixel too, which must come back as zero.
  EXPECT_EQ(memcmp(back, pixels, sizeof back), 0);
  // A band of scan lines only.
  DWORD band[7] = {};
  EXPECT_EQ(GetDIBits(dc, color, 1, 1, band, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(band[3], pixels[1][3]);

  // A monochrome bitmap from word-aligned rows, read as a 1-bit DIB.
  const BYTE rows[2][2] = {{0xF0, 0x00}, {0x0F, 0x00}};
  HBITMAP pattern = CreateBitmap(8, 2, 1, 1, rows);
  // BITMAPINFO has room for a single colour, but GetDIBits writes two for a 1-bit DIB, so the
  // structure adds the space. The height of -2 asks for the rows top-down.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } monoInfo{{sizeof(BITMAPINFOHEADER), 8, -2, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, {}};
  // DIB rows are aligned to 4 bytes, so each 8 pixel row takes a DWORD with its pixels in the
  // first byte.
  DWORD monoBits[2] = {};
  EXPECT_EQ(GetDIBits(dc, pattern, 0, 2, monoBits, reinterpret_cast<BITMAPINFO*>(&monoInfo), DIB_RGB_COLORS), 2);
  EXPECT_EQ(monoBits[0] & 0xFF, 0xF0u);
  EXPECT_EQ(monoBits[1] & 0xFF, 0x0Fu);
  EXPECT_EQ(monoInfo.colors[1].rgbRed, 255);

  // A bitmap is selected into one device context at a time.
  HDC other = CreateCompatibleDC(nullptr);
  // The colour bitmap is still selected in dc, so the second selection is refused.
  EXPECT_EQ(SelectObject(other, color), nullptr);
  EXPECT_FALSE(SelectObject(screen, pattern));  // nor into a screen
  DeleteDC(other);
  // The contexts go first, because the colour bitmap is still selected in one of them and must be
  // free to be deleted.
  DeleteDC(dc);
  DeleteDC(screen);
  for (HBITMAP b : {mono, color, pattern}) EXPECT_TRUE(DeleteObject(b));
}

TEST_F(MemoryDcTest, ScreenMeasuresTextAsTheFontEngine) {
  // The name is given as the device here, while the other tests give it as the driver; both must
  // open the screen.
  HDC screen = CreateDCA(nullptr, "DISPLAY", nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
  LOGFONT lf{};
  lf.lfHeight = -16;
  strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);
  SelectObject(screen, font);
  // Realised from the same LOGFONT at the screen's 96 dpi, so that every measure below can be
  // compared exactly.
  auto engine = gdi::RealizeFont(lf, 96);
  ASSERT_TRUE(engine);
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint32A(screen, "Hello", 5, &size));
  gdi::TextRun run;
  run.codes = "Hello";
  run.count = 5;
  SIZE expected = gdi::TextExtent(*engine, run, gdi::DrawState());
  EXPECT_EQ(size.cx, expected.cx);
  EXPECT_EQ(size.cy, expected.cy);
  TEXTMETRIC tm, etm;
  EXPECT_TRUE(GetTextMetricsA(screen, &tm));
  gdi::FillTextMetric(*engine, &etm);
  EXPECT_EQ(tm.tmAscent, etm.tmAscent);
  EXPECT_EQ(tm.tmHeight, etm.tmHeight);
  INT widths[3];
  EXPECT_TRUE(GetCharWidth32A(screen, 'A', 'C', widths));
  EXPECT_EQ(widths[0], engine->Advance('A'));
  char face[LF_FACESIZE];
  EXPECT_GT(GetTextFaceA(screen, sizeof face, face), 0);
  EXPECT_STREQ(face, "Arial");
  // Character extra widens every cell.
  SetTextCharacterExtra(screen, 2);
  SIZE wider;
  GetTextExtentPoint32A(screen, "Hello", 5, &wider);
  // Five characters with 2 extra pixels each add 10.
  EXPECT_EQ(wider.cx, size.cx + 10);
  DeleteDC(screen);
  DeleteObject(font);
}

TEST_F(MemoryDcTest, TextAlignmentPlacesTheReferencePoint) {
  for (UINT align : {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM}) {
    MemoryCanvas aligned(80, 40), placed(80, 40);
    HFONT font = CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    // A font may be selected into several device contexts at once, unlike a bitmap.
    SelectObject(aligned.dc, font);
    SelectObject(placed.dc, font);
    SIZE size;
    GetTextExtentPoint32A(aligned.dc, "Mix", 3, &size);
    TEXTMETRIC tm;
    GetTextMetricsA(aligned.dc, &tm);
    SetTextAlign(aligned.dc, align);
    TextOutA(aligned.dc, 40, 30, "Mix", 3);
    // The flags share bits: TA_CENTER includes the bit of TA_RIGHT. Masking and testing for the
    // full TA_CENTER first keeps centred text from being taken for right-aligned. The next line
    // does the same for TA_BASELINE, which includes TA_BOTTOM.
    int x = 40 - ((align & TA_CENTER) == TA_CENTER ? size.cx / 2 : (align & TA_CENTER) == TA_RIGHT ? size.cx : 0);
    int y = 30 - ((align & TA_BASELINE) == TA_BASELINE ? tm.tmAscent : (align & TA_BASELINE) == TA_BOTTOM ? tm.tmHeight : 0);
    TextOutA(placed.dc, x, y, "Mix", 3);
    EXPECT_EQ(Differences(aligned.Surface(), placed.Surface()), "") << align;
    // The stock font takes its place, so that the test's font is selected nowhere when it is
    // deleted.
    SelectObject(aligned.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(placed.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  // TA_UPDATECP moves the current position by the run: the sum of its
  // characters' widths, for short runs and long ones alike.
  for (const std::string text : {"ab", "W", "The quick brown fox jumps over the lazy dog"}) {
    MemoryCanvas canvas(80, 40);
    SetTextAlign(canvas.dc, TA_UPDATECP);
    MoveToEx(canvas.dc, 3, 4, nullptr);
    // With TA_UPDATECP the 0,0 given here is ignored and the run starts at the current position,
    // 3,4. The long text leaves the 80 pixel canvas, but the position still moves by its full
    // width.
    TextOutA(canvas.dc, 0, 0, text.data(), int(text.size()));
    SIZE size;
    GetTextExtentPoint32A(canvas.dc, text.data(), int(text.size()), &size);
    int sum = 0;
    // The unsigned type keeps character codes above 127 from turning negative.
    for (unsigned char c : text) {
      INT width = 0;
      ASSERT_TRUE(GetCharWidth32A(canvas.dc, c, c, &width));
      sum += width;
    }
    POINT cp;
    GetCurrentPositionEx(canvas.dc, &cp);
    EXPECT_EQ(cp.x, 3 + size.cx) << text;
    EXPECT_EQ(cp.x, 3 + sum) << text;
    EXPECT_EQ(cp.y, 4);
  }
}

TEST_F(MemoryDcTest, SaveAndRestoreBringBackTheState) {
  MemoryCanvas canvas(10, 10);
  HDC dc = canvas.dc;
  SetTextColor(dc, RGB(1, 2, 3));
  int level = SaveDC(dc);
  EXPECT_EQ(level, 1);
  SetTextColor(dc, RGB(9, 9, 9));
  IntersectClipRect(dc, 0, 0, 2, 2);
  SetMapMode(dc, MM_LOMETRIC);
  EXPECT_EQ(SaveDC(dc), 2);
  // Restoring level 1 skips level 2 and discards both, so both calls at the end of the test find
  // nothing to restore.
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  RECT box;
  // The box is 10 wide again only if both the clip and the mapping mode came back, as it is given
  // in logical units.
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_FALSE(RestoreDC(dc, 1));  // that level is gone
  EXPECT_FALSE(RestoreDC(dc, -1));
}

TEST_F(MemoryDcTest, ObjectsAreCheckedAndStockObjectsStay) {
  HPEN pen = CreatePen(PS_DASH, 2, RGB(1, 2, 3));
  LOGPEN lp;
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 2);
  // Without a buffer the call returns the size that one would need.
  EXPECT_EQ(GetObjectA(pen, 0, nullptr), int(sizeof(LOGPEN)));
  HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, RGB(4, 5, 6));
  LOGBRUSH lb;
  GetObjectA(brush, sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_BDIAGONAL));
  HFONT font = CreateFontA(12, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
  LOGFONT lf;
  GetObjectA(font, sizeof lf, &lf);
  EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // Hatch and pen styles outside the known range give no object.
  EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
  EXPECT_EQ(CreatePen(7, 1, 0), nullptr);

  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // a stock object is never deleted
  EXPECT_EQ(GetObjectA(GetStockObject(BLACK_PEN), sizeof lp, &lp), int(sizeof lp));
  EXPECT_TRUE(DeleteObject(pen));
  // The handle is dead after the first deletion. The calls that follow must notice this and
  // neither read nor select it.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), 0);
  MemoryCanvas canvas(4, 4);
  EXPECT_EQ(SelectObject(canvas.dc, pen), nullptr);
  // Handles are checked for their kind as well: a brush is no device context, and a device context
  // is not deleted by DeleteObject.
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(brush), font), nullptr);  // not a device context
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(canvas.dc)));
  DeleteObject(brush);
  DeleteObject(font);
}

TEST_F(MemoryDcTest, PatternBrushesKeepTheirBitmapAndOrigin) {
  // The highest bit is the leftmost pixel: 0x80 sets column 0 of the first row and 0x40 column 1
  // of the second.
  const BYTE rows[2][2] = {{0x80, 0}, {0x40, 0}};  // 2x2 diagonal
  HBITMAP bits = CreateBitmap(2, 2, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(bits);
  DeleteObject(bits);  // the brush keeps its copy
  MemoryCanvas canvas(6, 2);
  SelectObject(canvas.dc, brush);
  // Origin 1,0 moves the pattern one pixel to the right. Pixel 1,0 now shows column 0 of the
  // pattern, a set bit, and pixel 0,0 shows column 1, a clear one.
  SetBrushOrgEx(canvas.dc, 1, 0, nullptr);
  PatBlt(canvas.dc, 0, 0, 6, 2, PATCOPY);
  // Bit 1 is drawn in the background colour (white), 0 in the text colour.
  EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 2, 1), RGB(255, 255, 255));
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

}  // namespace

// A bitmap copied onto itself reads only its own pixels, as a copy from
// another device context does: where the source runs off the bitmap the
// target is left as it was, and a huge extent costs no more than the bitmap.
TEST_F(MemoryDcTest, SelfBlitReadsOnlyTheBitmap) {
  // The marks are 7 pixels apart, shifted from row to row, and their colours depend on the
  // position, so a copy that lands even one pixel off is noticed.
  auto paint = [](MemoryCanvas& c) {
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; x += 7) SetPixel(c.dc, x + y % 7, y, RGB(y * 5, x * 2, 200));
  };
  // The source runs off the bottom, the left, the top, and far beyond the right and bottom. In the
  // first case rows 10 to 49 exist, so unstretched target rows 40 to 49 must keep their old
  // pixels.
  const struct {
    int srcX, srcY, width, height;
  } cases[] = {{0, 10, 100, 50}, {-20, 0, 100, 50}, {30, -5, 100, 50}, {5, 5, 30000, 30000}};
  for (const auto& c : cases) {
    for (bool stretch : {false, true}) {
      SCOPED_TRACE(std::to_string(c.srcX) + "," + std::to_string(c.srcY) + " " + std::to_string(c.width) +
                   (stretch ? " stretched" : ""));
      // All three start with the same picture. The copy from source to other never overlaps
      // itself, which makes it the reference for the copy within self.
      MemoryCanvas self(100, 50), other(100, 50), source(100, 50);
      for (MemoryCanvas* canvas : {&self, &other, &source}) paint(*canvas);
      // Only the target is widened, so the same source rectangles also run through the path that
      // scales.
      const int width = stretch ? 2 * c.width : c.width;
      EXPECT_TRUE(StretchBlt(other.dc, 0, 0, width, c.height, source.dc, c.srcX, c.srcY, c.width, c.height, SRCCOPY));
      EXPECT_TRUE(StretchBlt(self.dc, 0, 0, width, c.height, self.dc, c.srcX, c.srcY, c.width, c.height, SRCCOPY));
      EXPECT_EQ(Differences(self.Surface(), other.Surface()), "");
    }
  }
  // Before the copy was cut to the bitmap, this extent took 675 MB.
  MemoryCanvas canvas(100, 50);
  paint(canvas);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  // At 3 bytes a pixel the full extent would be 15000 * 15000 * 3 bytes, while the bitmap holds
  // just 100 by 50 pixels.
  EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 15000, 15000, canvas.dc, 0, 10, SRCCOPY));
  getrusage(RUSAGE_SELF, &after);
  // ru_maxrss is the highest memory use so far, counted in kilobytes on Linux, so the limit is a
  // growth of 64 MB.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}
