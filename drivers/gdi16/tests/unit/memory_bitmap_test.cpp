// OUTPUT on GDI's memory bitmaps: the driver realises pens and brushes with
// the DIB engine's part behind its own and hands every style to the
// engine, so that a bitmap drawn through the driver reads back pixel for
// pixel as the same drawing made by the application on a memory device
// context. Monochrome bitmaps, 24-bit ones and the device's colour format
// (three planes of bytes).
#include <functional>

#include "drawing_fixture.h"
#include "pens_brushes.h"
#include "win/dibengine.h"

namespace imgdrv::test {
namespace {

// Both sides of a comparison are 64 by 48, so a pixel has the same coordinates in the driver's
// bitmap and in the application's. The figures lie inside that area. One Bezier control point has
// y 60, below the last row, but its curve goes no lower than y 40, where it starts.
constexpr int kW = 64, kH = 48;

// The number of a format appears in the failure messages: 0 monochrome, 1 for 24 bits, 2 for the
// device's own.
enum class Format { kMono, kRgb24, kDevice };

// One drawing told twice: as the application's GDI call and as the style and points for OUTPUT.
// The two must describe the same figure, since the test compares them pixel by pixel.
struct Case {
  const char* name;
  std::function<void(HDC)> api;  // the application's drawing
  int style;                     // what GDI hands OUTPUT for it
  std::vector<POINTS> points;
  // Where one is false, OUTPUT gets a null pointer for that object and the application's context
  // gets the matching stock null object.
  bool pen, brush;
};

// The application's pen and brush, selected into its device context.
void Select(HDC dc) {
  // SelectObject returns the object it replaces. Colours, width and hatch must stay equal to the
  // logical pen and brush that the test hands to the driver.
  DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(255, 0, 0))));
  DeleteObject(SelectObject(dc, CreateHatchBrush(HS_CROSS, RGB(0, 0, 255))));
}

const POINT kPolygon[4] = {{5, 3}, {58, 10}, {20, 44}, {5, 3}};

// The points follow the arguments of the API call: the box's two corners, then the corner ellipse
// (20 by 12) for the rounded rectangle, or the two radial ends for pie, chord and arc. Polygon
// closes a figure by itself, so it gets three points, while OUTPUT's list repeats the first one.
std::vector<Case> Cases() {
  return {
      {"polygon", [](HDC dc) { Polygon(dc, kPolygon, 3); }, OS_ALTPOLYGON, {{5, 3}, {58, 10}, {20, 44}, {5, 3}}, true, true},
      {"rectangle", [](HDC dc) { Rectangle(dc, 5, 6, 50, 40); }, OS_RECTANGLE, {{5, 6}, {50, 40}}, true, true},
      {"ellipse", [](HDC dc) { Ellipse(dc, 3, 3, 60, 45); }, OS_ELLIPSE, {{3, 3}, {60, 45}}, true, true},
      {"rounded rectangle", [](HDC dc) { RoundRect(dc, 4, 4, 60, 40, 20, 12); }, OS_ROUNDRECT,
       {{4, 4}, {60, 40}, {20, 12}}, true, true},
      {"pie", [](HDC dc) { Pie(dc, 4, 4, 60, 44, 60, 24, 32, 4); }, OS_PIE, {{4, 4}, {60, 44}, {60, 24}, {32, 4}}, true, true},
      {"chord", [](HDC dc) { Chord(dc, 4, 4, 60, 44, 60, 24, 4, 24); }, OS_CHORD, {{4, 4}, {60, 44}, {60, 24}, {4, 24}},
       true, true},
      {"arc", [](HDC dc) { Arc(dc, 4, 4, 60, 44, 60, 24, 32, 44); }, OS_ARC, {{4, 4}, {60, 44}, {60, 24}, {32, 44}}, true,
       false},
      {"polyline",
       [](HDC dc) {
         // The same four points as in the record below; a change to one list needs the same change
         // in the other.
         const POINT p[4] = {{2, 2}, {60, 20}, {10, 40}, {50, 46}};
         Polyline(dc, p, 4);
       },
       OS_POLYLINE, {{2, 2}, {60, 20}, {10, 40}, {50, 46}}, true, false},
      {"bezier",
       [](HDC dc) {
         const POINT p[4] = {{2, 40}, {20, 0}, {40, 60}, {62, 5}};
         PolyBezier(dc, p, 4);
       },
       OS_POLYBEZIER, {{2, 40}, {20, 0}, {40, 60}, {62, 5}}, true, false},
      {"scanlines",
       [](HDC dc) {
         // FillRect leaves out the right and bottom edges, so these are columns 5 to 29 and 40 to
         // 49 of row 10. For OUTPUT that is {2, 10}, the two runs and the row, followed by a left
         // and right end for each run.
         const RECT rows[2] = {{5, 10, 30, 11}, {40, 10, 50, 11}};
         // FillRect takes its brush as an argument and ignores the selected one, so the hatch of
         // Select is made again here.
         HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
         for (const RECT& r : rows) FillRect(dc, &r, brush);
         DeleteObject(brush);
       },
       OS_SCANLINES, {{2, 10}, {5, 30}, {40, 50}}, false, true},
  };
}

// Supplies the two sides of the comparison: Target is the bitmap the driver draws on, described by
// a GDIBITMAP header, and MakeDc gives a GDI context holding a bitmap of the same size and colour
// depth. Both start white.
class MemoryBitmapTest : public DrawingFixture {
 protected:
  // The driver's bitmap of `format`, white as the application's.
  struct Target {
    // Holds the pixels that the header describes, so the Target has to outlive the OUTPUT calls
    // made with its header.
    std::shared_ptr<mfp::gdi::Bitmap> bitmap;
    GDIBITMAP header{};
    COLORREF Pixel(int x, int y) const {
      const mfp::gdi::Surface& s = bitmap->surface();
      // Reads through the surface and not through the header, so the device format is read as the
      // 24-bit bitmap it lies in.
      return mfp::gdi::PixelToColor(s, mfp::gdi::ReadPixel(s, x, y));
    }
  };
  static Target MakeTarget(Format format) {
    Target t;
    t.bitmap = mfp::gdi::Bitmap::Create(kW, kH, format == Format::kMono ? 1 : 24);
    mfp::gdi::Surface& s = t.bitmap->surface();
    // The stride counts the bytes of a stored row, so this sets padding too. All bits set is white
    // at either depth.
    std::memset(s.bits, 0xFF, size_t(s.stride) * kH);
    mfp::gdi::DescribeBitmap(t.bitmap->surface(), nullptr, &t.header);
    // Only the header changes: three planes of 8 bits make the same 24 bits a pixel, and three
    // plane rows of 64 bytes hold 64 pixels of three bytes.
    if (format == Format::kDevice) {
      t.header.bmPlanes = 3;
      t.header.bmBitsPixel = 8;
      t.header.bmWidthBytes = kW;  // one plane's row
    }
    return t;
  }
  // The application's device context with a bitmap of `format`.
  static HDC MakeDc(Format format, HBITMAP* bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The device format shares the 24-bit branch, as GDI itself has no bitmap of three byte planes
    // to compare with.
    if (format == Format::kMono) {
      *bitmap = CreateBitmap(kW, kH, 1, 1, nullptr);
    } else {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = kW;
      // A negative height stores the top row first.
      info.bmiHeader.biHeight = -kH;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 24;
      void* bits = nullptr;
      *bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    SelectObject(dc, *bitmap);
    // CreateBitmap without bits leaves the contents undefined and a new DIB section is black, so
    // the white start has to be painted.
    PatBlt(dc, 0, 0, kW, kH, WHITENESS);
    return dc;
  }
  // Realises for the memory bitmap's header instead of the fixture's device record. The origin 0,
  // 0 equals the default brush origin of a new device context, which keeps the two hatches in
  // step.
  Realised RealiseFor(GDIBITMAP* header, int style, const void* logical) {
    const POINTS origin{0, 0};
    return Realise(style, logical, &origin, header);
  }
};

// Runs 60 drawings: three formats, with and without a clip, ten cases.
TEST_F(MemoryBitmapTest, EveryStyleReadsBackAsTheApplicationsDrawing) {
  DDILOGPEN pen{};
  pen.lopnStyle = PS_SOLID;
  pen.lopnWidthX = 3;
  pen.lopnColor = RGB(255, 0, 0);
  DDILOGBRUSH brush{};
  brush.lbStyle = BS_HATCHED;
  brush.lbHatch = HS_CROSS;
  brush.lbColor = RGB(0, 0, 255);
  // The background colour, like OPAQUE and R2_COPYPEN below, equals the default of a new device
  // context; the application's side sets none of them.
  brush.lbBkColor = RGB(255, 255, 255);
  // Two rectangles with columns 30 to 39 left out between them, so a clipped figure is interrupted
  // in the middle. The region made for the application below must cover the same area.
  const RegionClip clip({{0, 0, 30, 48}, {40, 0, 64, 48}});
  DRAWMODE mode{};
  mode.Rop2 = R2_COPYPEN;
  mode.bkMode = OPAQUE;
  mode.LbkColor = RGB(255, 255, 255);
  mode.LTextColor = 0;
  for (Format format : {Format::kMono, Format::kRgb24, Format::kDevice}) {
    for (bool clipped : {false, true}) {
      for (const Case& c : Cases()) {
        const std::string what =
            std::string(c.name) + (clipped ? " clipped" : "") + " on format " + std::to_string(int(format));
        Target target = MakeTarget(format);
        Realised p = RealiseFor(&target.header, OBJ_PEN, &pen);
        Realised b = RealiseFor(&target.header, OBJ_BRUSH, &brush);
        ASSERT_GT(p.size, sizeof(RealizedPen)) << what;  // the engine's part behind the driver's
        ASSERT_NE(GetEnginePen(p.get()), nullptr);
        ASSERT_NE(GetEngineBrush(b.get()), nullptr);
        // Unclipped calls pass a plain rectangle through the parameter that otherwise takes the
        // region. The cast to const void* gives both branches of the conditional one type.
        const RECTS whole{0, 0, kW, kH};
        EXPECT_EQ(OUTPUT(&target.header, c.style, int(c.points.size()), c.points.data(), c.pen ? p.get() : nullptr,
                         c.brush ? b.get() : nullptr, &mode, clipped ? clip.get() : static_cast<const void*>(&whole)),
                  1)
            << what;
        // The negated object kind releases a realised object. This has to come after OUTPUT, which
        // still uses both.
        EXPECT_EQ(REALIZEOBJECT(&target.header, -OBJ_PEN, p.get(), p.get(), nullptr), 1u);
        EXPECT_EQ(REALIZEOBJECT(&target.header, -OBJ_BRUSH, b.get(), b.get(), nullptr), 1u);

        HBITMAP bitmap;
        HDC dc = MakeDc(format, &bitmap);
        Select(dc);
        if (!c.brush) SelectObject(dc, GetStockObject(NULL_BRUSH));
        if (!c.pen) SelectObject(dc, GetStockObject(NULL_PEN));
        HRGN region = CreateRectRgn(0, 0, 30, 48), right = CreateRectRgn(40, 0, 64, 48);
        CombineRgn(region, region, right, RGN_OR);
        // SelectClipRgn works on a copy, so the region stays the test's own and is deleted below.
        if (clipped) SelectClipRgn(dc, region);
        c.api(dc);
        // Outside the clip GetPixel answers CLR_INVALID, which would count the 480 pixels of the
        // ten hidden columns as different.
        SelectClipRgn(dc, nullptr);  // GetPixel reads only inside the clip
        // The count of drawn pixels keeps two blank bitmaps from passing as equal.
        int differ = 0, drawn = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            differ += GetPixel(dc, x, y) != target.Pixel(x, y);
            drawn += target.Pixel(x, y) != RGB(255, 255, 255);
          }
        EXPECT_EQ(differ, 0) << what;
        EXPECT_GT(drawn, 0) << what;
        DeleteObject(region);
        DeleteObject(right);
        // An object still selected cannot be deleted, so a stock object takes its place first. The
        // bitmap waits for the same reason until its context is gone.
        DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
        DeleteObject(SelectObject(dc, GetStockObject(WHITE_BRUSH)));
        DeleteDC(dc);
        DeleteObject(bitmap);
      }
    }
  }
}

// Without a brush the pen's colour fills the run. {1, 7} and {3, 9} mean one run on row 7 from
// column 3 to 8, so column 9 stays white. The null clip draws unclipped.
TEST_F(MemoryBitmapTest, APenAloneFillsScanlinesWithItsColour) {
  Target target = MakeTarget(Format::kRgb24);
  DDILOGPEN pen{};
  pen.lopnColor = RGB(10, 200, 30);
  Realised p = RealiseFor(&target.header, OBJ_PEN, &pen);
  DRAWMODE mode{};
  mode.Rop2 = R2_COPYPEN;
  const POINTS row[] = {{1, 7}, {3, 9}};
  EXPECT_EQ(OUTPUT(&target.header, OS_SCANLINES, 2, row, p.get(), nullptr, &mode, nullptr), 1);
  EXPECT_EQ(target.Pixel(3, 7), RGB(10, 200, 30));
  EXPECT_EQ(target.Pixel(8, 7), RGB(10, 200, 30));
  EXPECT_EQ(target.Pixel(9, 7), RGB(255, 255, 255));
  EXPECT_EQ(OUTPUT(&target.header, OS_BEGINNSCAN, 0, nullptr, p.get(), nullptr, &mode, nullptr), 1);
  // A style the driver does not draw answers -1 for a memory bitmap as well.
  EXPECT_EQ(OUTPUT(&target.header, 2, 2, row, p.get(), nullptr, &mode, nullptr), -1);
}

}  // namespace
}  // namespace imgdrv::test
