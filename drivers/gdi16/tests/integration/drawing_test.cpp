// Lines and areas drawn through the application GDI on a printer of a
// sample model: every shape GDI hands the driver, with styled and wide
// pens, hatched and pattern brushes and clip regions, over several pages;
// the path escapes; the pens and brushes EnumObjects lists. The spool job
// is read back with the record-stream reader and judged by the dump tool.
#include "print_fixture.h"

namespace imgdrv::hosttest {
namespace {

using namespace metstream;

constexpr const char* kPrinter = "Laser P4100";

// The path description END_PATH takes, as an application fills it.
#pragma pack(push, 1)
struct PathInfo {
  SHORT renderMode;  // 0 clip path, 1 outline, 2 fill
  BYTE fillMode;     // 1 alternate, 2 winding
  BYTE bkMode;
  WORD penStyle;
  SHORT penWidthX, penWidthY;
  COLORREF penColour;
  WORD brushStyle;
  COLORREF brushColour;
  WORD brushHatch;
  COLORREF bkColour;
};
#pragma pack(pop)
static_assert(sizeof(PathInfo) == 26);
// The model's language features (0x40) and paths (0x400).
const char kPathIni[] = "[PrinterSettings]\r\nLanguageFeatures=0x440\r\n";

class DrawingTest : public PrintFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetUpDc(kPrinter, "VERANTOP4100", kPathIni);
  }
  int Path(int escape, const void* in = nullptr, int size = 0) {
    return Escape(dc_, escape, size, static_cast<LPCSTR>(in), nullptr);
  }
};

// Every shape the application GDI has, drawn with the pens and brushes of
// the device context.
void DrawShapes(HDC dc) {
  const POINT open[3] = {{100, 100}, {400, 150}, {200, 300}};
  Polyline(dc, open, 3);
  const POINT star[5] = {{600, 100}, {700, 400}, {450, 200}, {750, 200}, {500, 400}};
  SetPolyFillMode(dc, ALTERNATE);
  Polygon(dc, star, 5);
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  const POINT two[8] = {{100, 500}, {300, 500}, {200, 700}, {100, 500}, {400, 500}, {600, 500}, {500, 700}, {400, 500}};
  const INT counts[2] = {4, 4};
  PolyPolygon(dc, two, counts, 2);
  Rectangle(dc, 100, 800, 400, 1000);
  const POINT curve[7] = {{500, 800}, {600, 700}, {700, 900}, {800, 800}, {900, 700}, {950, 900}, {1000, 800}};
  PolyBezier(dc, curve, 7);
  Arc(dc, 100, 1100, 400, 1300, 400, 1200, 250, 1100);
  Chord(dc, 500, 1100, 800, 1300, 800, 1200, 500, 1200);
  Pie(dc, 900, 1100, 1200, 1300, 1200, 1200, 1050, 1100);
  Ellipse(dc, 100, 1400, 400, 1600);
  RoundRect(dc, 500, 1400, 800, 1600, 60, 40);
}

TEST_F(DrawingTest, EveryShapeIsRecordedAndEveryPageHoldsItsObjects) {
  HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 255)), wide = CreatePen(PS_SOLID, 5, RGB(255, 0, 0));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
  const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH pattern = CreatePatternBrush(bits);
  HRGN clip = CreateRectRgn(0, 0, 700, 2000), hole = CreateRectRgn(300, 300, 500, 900);
  CombineRgn(clip, clip, hole, RGN_DIFF);
  const Stream s = Print(2, [&](int page) {
    SelectObject(dc_, dashed);
    SelectObject(dc_, hatch);
    DrawShapes(dc_);
    SelectObject(dc_, wide);
    SelectObject(dc_, pattern);
    SelectClipRgn(dc_, clip);
    DrawShapes(dc_);
    SelectClipRgn(dc_, nullptr);
    SelectObject(dc_, GetStockObject(NULL_PEN));
    SelectObject(dc_, GetStockObject(GRAY_BRUSH));
    Rectangle(dc_, 1500, 100 + 10 * page, 1800, 400);  // a solid rectangle
  });
  EXPECT_EQ(Problems(s), "");
  ASSERT_EQ(ContentPages(s), 2u);
  for (size_t page = 0; page < 2; ++page) {
    const auto drawing = PageDrawing(s, page);
    // Per drawing of the shapes: the polyline, the two polygons, the
    // poly-polygon, the Bezier curve and the five curved shapes are point
    // lists; the rectangle a rectangle record.
    EXPECT_EQ(CountOf(drawing, kMetPointList), 20u) << page;
    EXPECT_EQ(CountOf(drawing, kMetPolyOutput), 20u) << page;
    EXPECT_EQ(CountOf(drawing, kMetFillRect), 2u) << page;
    EXPECT_EQ(CountOf(drawing, kMetSolidRect), 1u) << page;
    // Each page writes its pens, patterns and clip once.
    EXPECT_EQ(CountOf(drawing, kMetPen), 2u) << page;
    EXPECT_EQ(CountOf(drawing, kMetBrushPattern), 2u) << page;
    EXPECT_EQ(CountOf(drawing, kMetBitmap), 2u) << page;
    EXPECT_EQ(CountOf(drawing, kMetClipRects), 1u) << page;
    const auto pens = All<MetPen>(drawing, kMetPen);
    EXPECT_EQ(pens[0].style, kPenDash);
    EXPECT_EQ(pens[1].style & 0xFF, kPenGeometric);
    EXPECT_EQ(pens[1].width, 5);
    const auto outputs = All<MetPolyOutput>(drawing, kMetPolyOutput);
    EXPECT_EQ(outputs[0].fillMode, kFillNone);  // the open polyline
    EXPECT_EQ(outputs[0].brush, 0u);
    EXPECT_EQ(outputs[1].fillMode, kFillAlternate);
    EXPECT_EQ(outputs[2].fillMode, kFillWinding);
    EXPECT_EQ(outputs[0].pen, pens[0].id);
    EXPECT_EQ(outputs[10].pen, pens[1].id);
    const auto clip = All<MetClipRects>(drawing, kMetClipRects)[0];
    EXPECT_GT(clip.count, 1u);  // the region's rectangles
    for (size_t i = 10; i < 20; ++i) EXPECT_EQ(outputs[i].clip, clip.id) << i;
    EXPECT_EQ(outputs[0].clip, 0u);
  }
  // The dump tool judges the same job.
  const auto r = Dump({"--job", std::to_string(Jobs()[0].id)});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("job: "), std::string::npos);
  EXPECT_NE(r.out.find("MetPen(33) sub=0 len=32 id=4 style=0xA(dash) width=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[new,end n=181: 400,1500"), std::string::npos);  // the ellipse
  EXPECT_NE(r.out.find("fill=winding"), std::string::npos);
  for (HGDIOBJ o : {HGDIOBJ(dashed), HGDIOBJ(wide), HGDIOBJ(hatch), HGDIOBJ(pattern), HGDIOBJ(bits), HGDIOBJ(clip),
                    HGDIOBJ(hole)})
    DeleteObject(o);
}

// A lone line, poly-polygons in both fill modes and the poly modes of the
// SET_POLY_MODE escape (segments, Bezier curves), with the device context's
// thin pen and solid brush.
TEST_F(DrawingTest, LinesPolyModesAndPolyPolygonsOfBothFillModes) {
  const POINT triangles[6] = {{100, 100}, {300, 100}, {200, 250}, {400, 100}, {600, 100}, {500, 250}};
  const INT counts[2] = {3, 3};
  const POINT four[4] = {{100, 500}, {200, 500}, {300, 600}, {400, 600}};
  const SHORT segments = 3, bezier = 2;
  const Stream s = Print(1, [&](int) {
    MoveToEx(dc_, 50, 50, nullptr);
    LineTo(dc_, 450, 80);
    SetPolyFillMode(dc_, ALTERNATE);
    PolyPolygon(dc_, triangles, counts, 2);
    SetPolyFillMode(dc_, WINDING);
    PolyPolygon(dc_, triangles, counts, 2);
    const int previous = Escape(dc_, SET_POLY_MODE, sizeof segments, reinterpret_cast<LPCSTR>(&segments), nullptr);
    Polyline(dc_, four, 4);  // two segments that do not meet
    EXPECT_EQ(Escape(dc_, SET_POLY_MODE, sizeof bezier, reinterpret_cast<LPCSTR>(&bezier), nullptr), segments);
    Polyline(dc_, four, 4);  // one cubic segment
    const SHORT back = SHORT(previous);
    EXPECT_EQ(Escape(dc_, SET_POLY_MODE, sizeof back, reinterpret_cast<LPCSTR>(&back), nullptr), bezier);
  });
  EXPECT_EQ(Problems(s), "");
  const auto drawing = PageDrawing(s, 0);
  const auto lines = All<MetLine>(drawing, kMetLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ((std::vector<int32_t>{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            (std::vector<int32_t>{50, 50, 450, 80}));
  EXPECT_EQ(lines[0].pen, kDirectColour);  // the black thin pen
  const auto outputs = All<MetPolyOutput>(drawing, kMetPolyOutput);
  ASSERT_EQ(outputs.size(), 4u);
  EXPECT_EQ(outputs[0].fillMode, kFillAlternate);
  EXPECT_EQ(outputs[1].fillMode, kFillWinding);
  EXPECT_EQ(outputs[0].brush, kDirectColour | 0xFFFFFF);  // the white brush
  EXPECT_EQ(outputs[2].brush, 0u);                        // lines fill nothing
  EXPECT_EQ(outputs[3].brush, 0u);
  std::vector<std::vector<Piece>> lists;
  for (const Record& r : drawing)
    if (r.baseType() == kMetPointList) lists.push_back(PointListPieces(r));
  ASSERT_EQ(lists.size(), 4u);
  // Each polygon closed by its first point, a figure of its own.
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(lists[i].size(), 2u) << i;
    EXPECT_EQ(lists[i][1].flags, kPieceNewFigure | kPieceEndFigure);
    EXPECT_EQ(lists[i][1].points,
              (std::vector<std::pair<int32_t, int32_t>>{{400, 100}, {600, 100}, {500, 250}, {400, 100}}));
  }
  ASSERT_EQ(lists[2].size(), 2u);
  EXPECT_EQ(lists[2][0].flags, kPieceNewFigure);
  EXPECT_EQ(lists[2][1].flags, kPieceNewFigure | kPieceEndFigure);
  EXPECT_EQ(lists[2][1].points, (std::vector<std::pair<int32_t, int32_t>>{{300, 600}, {400, 600}}));
  ASSERT_EQ(lists[3].size(), 1u);
  EXPECT_EQ(lists[3][0].flags, kPieceNewFigure | kPieceEndFigure | kPieceBezier);
  EXPECT_EQ(lists[3][0].points.size(), 4u);
}

TEST_F(DrawingTest, ThePathEscapesDrawAndClipWithPaths) {
  PathInfo fill{};
  fill.renderMode = 2;
  fill.fillMode = 2;
  fill.brushStyle = BS_SOLID;
  fill.brushColour = RGB(0, 0, 255);
  fill.penStyle = PS_NULL;
  PathInfo keep{};
  const SHORT save = 0, restore = 1, inside[2] = {2, 1};
  WORD escape = BEGIN_PATH;
  EXPECT_EQ(Escape(dc_, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr), 1);
  const Stream s = Print(1, [&](int) {
    EXPECT_EQ(Path(BEGIN_PATH), 1);
    MoveToEx(dc_, 100, 100, nullptr);
    LineTo(dc_, 500, 100);
    LineTo(dc_, 300, 400);
    LineTo(dc_, 100, 100);
    Ellipse(dc_, 600, 100, 900, 400);
    EXPECT_EQ(Path(END_PATH, &fill, sizeof fill), 1);
    EXPECT_EQ(Path(CLIP_TO_PATH, &save, sizeof save), 1);
    EXPECT_EQ(Path(BEGIN_PATH), 1);
    Rectangle(dc_, 1000, 1000, 1500, 1500);
    EXPECT_EQ(Path(END_PATH, &keep, sizeof keep), 0);
    EXPECT_EQ(Path(CLIP_TO_PATH, inside, sizeof inside), 1);
    Ellipse(dc_, 900, 900, 1600, 1600);
    EXPECT_EQ(Path(CLIP_TO_PATH, &restore, sizeof restore), 1);
    EXPECT_EQ(Path(END_PATH, &fill, sizeof fill), -1);  // no path is open
  });
  EXPECT_EQ(Problems(s), "");
  const auto drawing = PageDrawing(s, 0);
  EXPECT_EQ(CountOf(drawing, kMetLine), 0u);  // the lines went into the path
  ASSERT_EQ(CountOf(drawing, kMetPointList), 3u);
  std::vector<std::vector<Piece>> lists;
  for (const Record& r : drawing)
    if (r.baseType() == kMetPointList) lists.push_back(PointListPieces(r));
  // The three lines went on one from another; the ellipse is a figure of
  // its own.
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][0].flags, kPieceNewFigure);
  EXPECT_EQ(lists[0][0].points, (std::vector<std::pair<int32_t, int32_t>>{{100, 100}, {500, 100}, {300, 400}, {100, 100}}));
  EXPECT_EQ(lists[0][1].flags, kPieceNewFigure | kPieceEndFigure);
  EXPECT_EQ(lists[0][1].points.size(), 181u);
  const auto filled = All<MetPolyOutput>(drawing, kMetPolyOutput);
  ASSERT_EQ(filled.size(), 2u);
  EXPECT_EQ(filled[0].pen, 0u);
  EXPECT_EQ(filled[0].brush, kDirectColour | 0xFF0000);
  EXPECT_EQ(filled[0].fillMode, kFillWinding);
  // The clip path: the rectangle's list, then the ellipse clipped by it.
  const auto paths = All<MetClipPath>(drawing, kMetClipPath);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(filled[1].clip, paths[0].id);
  for (const Record& r : drawing)
    if (r.baseType() == kMetClipPath) {
      EXPECT_EQ(ClipPathLevels(r)[0].pointList, RecordAs<MetPointList>(drawing[2]).id);
    }
}

int CALLBACK Counted(LPVOID, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return 1;
}

TEST_F(DrawingTest, EnumObjectsListsTheDevicesPensAndBrushes) {
  constexpr int kPens = 1, kBrushes = 2;  // EnumObjects' object types
  int pens = 0, brushes = 0;
  EXPECT_EQ(EnumObjects(dc_, kPens, &Counted, LPARAM(&pens)), 1);
  EXPECT_EQ(EnumObjects(dc_, kBrushes, &Counted, LPARAM(&brushes)), 1);
  EXPECT_EQ(pens, 41);
  EXPECT_EQ(brushes, 15);  // a monochrome device: black hatches only
}

}  // namespace
}  // namespace imgdrv::hosttest
