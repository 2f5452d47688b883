// What GDI does itself when the driver declines: shapes sent as scanlines
// when OUTPUT answers -1 or the capability bits lack them, its own stretch
// sent through BITBLT, DIBs turned into device bitmaps, text as glyph
// bitmaps, and the banding loop playing the page into each band. The
// recording driver draws what it receives with the DIB engine, so its page
// must equal the same drawing on a memory device context.
#include <functional>

#include "gdi_host_support.h"

using namespace mfp::test;

namespace {

// Draws the same thing on a printer and on a memory device context and compares the pixels, then
// reads the recording driver's log to see by which calls the printed page came about. What the
// driver declines or announces is set by key before the document starts, and loops over cases call
// ResetDriver first, so that one case's answers don't reach the next. A drawing function runs once
// per device context, so it must create its own pens, brushes, fonts and pictures each time.
class DdiHostSimulateTest : public FakePrinterTest {
 protected:
  // Draws on the printer (a page of a document) and on a memory device
  // context of the page's size with the printer's capabilities; answers
  // the pixels that differ.
  std::string Compare(const std::function<void(HDC)>& draw) {
    HDC dc = StartedPrinter();
    draw(dc);
    Finish(dc);
    // The printer's device context is passed as the model for the reference, so it is deleted only
    // after the reference has been made and drawn.
    MemoryCanvas reference(200, 150, dc);
    draw(reference.dc);
    std::string diff = Differences(Canvas(), reference.Surface());
    DeleteDC(dc);
    return diff;
  }
  // SelectObject hands back the object selected before, which is deleted at once. On a new device
  // context that is a stock object, for which DeleteObject does no harm.
  static void Objects(HDC dc, HPEN pen, HBRUSH brush) {
    DeleteObject(SelectObject(dc, pen));
    DeleteObject(SelectObject(dc, brush));
  }
};

struct ShapeCase {
  const char* name;
  const char* declined;  // the OUTPUT style the driver answers -1
  std::function<void(HDC)> draw;
};

const ShapeCase kShapes[] = {
    {"polygon", "output.22",
     [](HDC dc) {
       POINT p[5] = {{20, 20}, {170, 40}, {120, 130}, {60, 80}, {30, 120}};
       Polygon(dc, p, 5);
     }},
    {"winding star", "output.20",
     [](HDC dc) {
       // The star's edges wind twice around its middle, so WINDING fills it where the default
       // ALTERNATE would leave it empty. A scanline fill that ignored the mode would differ there.
       SetPolyFillMode(dc, WINDING);
       POINT p[5] = {{100, 10}, {130, 140}, {20, 50}, {180, 50}, {70, 140}};
       Polygon(dc, p, 5);
     }},
    {"poly-polygon with a hole", "output.16406",
     [](HDC dc) {
       // Both rectangles run in the same direction. The default ALTERNATE mode leaves the inner
       // one (60,40 to 140,110) open, while WINDING would fill it, so the hole also checks that
       // the figures are filled together and not one by one.
       POINT p[8] = {{10, 10}, {190, 10}, {190, 140}, {10, 140}, {60, 40}, {140, 40}, {140, 110}, {60, 110}};
       INT counts[2] = {4, 4};
       PolyPolygon(dc, p, counts, 2);
     }},
    {"rectangle", "output.22", [](HDC dc) { Rectangle(dc, 15, 25, 160, 120); }},
    {"ellipse", "output.7", [](HDC dc) { Ellipse(dc, 10, 15, 190, 135); }},
    {"rounded rectangle", "output.72", [](HDC dc) { RoundRect(dc, 10, 10, 190, 140, 50, 40); }},
    {"pie", "output.23", [](HDC dc) { Pie(dc, 10, 10, 190, 140, 190, 75, 100, 0); }},
    {"chord", "output.39", [](HDC dc) { Chord(dc, 10, 10, 190, 140, 10, 20, 190, 100); }},
    {"arc", "output.3", [](HDC dc) { Arc(dc, 10, 10, 190, 140, 190, 75, 10, 75); }},
    {"polyline", "output.18",
     [](HDC dc) {
       POINT p[4] = {{10, 10}, {190, 60}, {10, 110}, {150, 140}};
       Polyline(dc, p, 4);
     }},
};

struct PenCase {
  const char* name;
  int style, width;
};
// The dashed pen is 1 wide because wider PS_DASH pens are drawn solid. Its gaps are painted, as
// the background mode stays at the default OPAQUE.
const PenCase kPens[] = {{"thin", PS_SOLID, 1}, {"wide", PS_SOLID, 7}, {"dashed on opaque", PS_DASH, 1}};

TEST_F(DdiHostSimulateTest, DeclinedShapesAreSentAsScanlinesWithTheEnginesPixels) {
  for (const ShapeCase& shape : kShapes) {
    for (const PenCase& pen : kPens) {
      ResetDriver();
      // Both answers must be set between ResetDriver and Compare, because the drawing happens
      // inside Compare.
      Set(shape.declined, -1);
      Set("output.18", -1);  // outlines as scanlines too
      std::string diff = Compare([&](HDC dc) {
        Objects(dc, CreatePen(pen.style, pen.width, RGB(200, 0, 0)), CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 180)));
        // Yellow shows in the gaps of the dashed pen and between the hatch lines, so a scanline
        // run that lost the background colour would show up in the comparison.
        SetBkColor(dc, RGB(255, 255, 0));
        shape.draw(dc);
      });
      EXPECT_EQ(diff, "") << shape.name << ", " << pen.name;
      auto outputs = LogOf("OUTPUT");
      ASSERT_FALSE(outputs.empty()) << shape.name;
      EXPECT_FALSE(LogOf("OUTPUT 80").empty()) << shape.name << ", " << pen.name;
      // The blank after the 4 keeps longer style numbers that begin with 4 from matching.
      EXPECT_FALSE(LogOf("OUTPUT 4 ").empty()) << shape.name << ", " << pen.name;
      // With polylines declined as well, the outline is also a scanline run, so the last call is
      // the one that ends a run.
      EXPECT_EQ(outputs.back().substr(0, 9), "OUTPUT 81") << shape.name;
    }
  }
}

TEST_F(DdiHostSimulateTest, PolygonFillGoesAsScanlinesAndItsOutlineAsPolyline) {
  Set("output.22", -1);
  std::string diff = Compare([](HDC dc) {
    Objects(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(0, 160, 0)));
    POINT p[3] = {{20, 20}, {180, 30}, {90, 140}};
    Polygon(dc, p, 3);
  });
  EXPECT_EQ(diff, "");
  auto outputs = LogOf("OUTPUT");
  // Five is the least possible: the declined polygon, the start of the run, one scanline, its end
  // and the outline. It also keeps the indexes below within the vector.
  ASSERT_GE(outputs.size(), 5u);
  EXPECT_EQ(outputs[0].substr(0, 9), "OUTPUT 22");
  // The fill carries the brush and no pen. The outline at the end is the reverse, and its polyline
  // repeats the first point 20,20 to close the triangle.
  EXPECT_EQ(outputs[1], "OUTPUT 80 pen=- brush=B2 rop2=13 clip=R(0,0,200,150)");
  EXPECT_EQ(outputs[2].substr(0, 11), "OUTPUT 4 y=");
  EXPECT_EQ(outputs[outputs.size() - 2], "OUTPUT 81 pen=- brush=B2 rop2=13 clip=R(0,0,200,150)");
  EXPECT_EQ(outputs.back(), "OUTPUT 18 pts=20,20 180,30 90,140 20,20 pen=P1 brush=- rop2=13 clip=R(0,0,200,150)");
}

// The end of a scanline run writes what the driver batched: a driver that
// cannot answers 0, and the drawing fails; one that keeps no batch answers -1.
TEST_F(DdiHostSimulateTest, AFailedEndOfTheScanlinesFailsTheDrawing) {
  const POINT p[3] = {{20, 20}, {180, 30}, {90, 140}};
  for (long end : {0L, -1L, 1L}) {
    ResetDriver();
    Set("output.22", -1);
    Set("output.81", end);
    HDC dc = StartedPrinter();
    // The null pen leaves no outline to draw, so the fill is the only scanline run and OUTPUT 81
    // must come exactly once, whatever it answers.
    Objects(dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(RGB(0, 160, 0)));
    EXPECT_EQ(Polygon(dc, p, 3), end != 0) << end;
    EXPECT_EQ(LogOf("OUTPUT 81").size(), 1u) << end;
    Finish(dc);
    DeleteDC(dc);
  }
}

TEST_F(DdiHostSimulateTest, CapabilityBitsChooseTheOutputStyle) {
  struct Case {
    const char* name;
    const char* caps;
    long value;
    std::function<void(HDC)> draw;
    const char* first;  // the first OUTPUT call's style
  };
  // The values differ by the bits under test: 0x01F9 is 0x01FF without 0x0002 and 0x0004, and
  // 0x03EF is 0x03FF without 0x0010. The last case expects a pen and no brush, since scanlines
  // that make up a line are drawn with the pen.
  const Case cases[] = {
      {"rectangles announced", "polygonals", 0x01FF, [](HDC dc) { Rectangle(dc, 20, 20, 60, 50); },
       "OUTPUT 6 pts=20,20 60,50"},
      {"no polygons", "polygonals", 0x0008, [](HDC dc) { Rectangle(dc, 20, 20, 60, 50); }, "OUTPUT 80"},
      {"no winding polygons", "polygonals", 0x01F9,
       [](HDC dc) {
         SetPolyFillMode(dc, WINDING);
         POINT p[3] = {{20, 20}, {80, 20}, {50, 60}};
         Polygon(dc, p, 3);
       },
       "OUTPUT 80"},
      {"no ellipses", "curves", 0, [](HDC dc) { Ellipse(dc, 20, 20, 60, 50); }, "OUTPUT 80"},
      {"no wide curves", "curves", 0x03EF,
       [](HDC dc) {
         DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 4, 0)));
         Ellipse(dc, 20, 20, 60, 50);
       },
       "OUTPUT 80"},
      {"no polylines", "lines", 0, [](HDC dc) { LineTo(dc, 50, 50); }, "OUTPUT 80 pen=P1 brush=-"},
  };
  for (const Case& c : cases) {
    ResetDriver();
    Set(c.caps, c.value);
    std::string diff = Compare(c.draw);
    EXPECT_EQ(diff, "") << c.name;
    auto outputs = LogOf("OUTPUT");
    ASSERT_FALSE(outputs.empty()) << c.name;
    // The very first call must already have the expected style. A missing capability means the
    // driver is not asked at all, unlike a declined shape, where the refused call stands in the
    // log before the scanlines.
    EXPECT_EQ(outputs[0].substr(0, strlen(c.first)), c.first) << c.name << ": " << outputs[0];
  }
}

// A small 24-bit image in a memory device context.
struct Picture {
  HDC dc;
  HBITMAP bitmap;
  explicit Picture(HDC reference) {
    dc = CreateCompatibleDC(reference);
    bitmap = CreateBitmap(6, 4, 1, 24, nullptr);
    SelectObject(dc, bitmap);
    // Red gives the column and green the row, so no two pixels are alike and a shifted or mirrored
    // copy is noticed. The largest values, 200 and 180 at pixel 5,3, still fit a byte.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) SetPixel(dc, x, y, RGB(40 * x, 60 * y, (x + y) % 2 ? 255 : 0));
  }
  ~Picture() {
    // The device context goes first, because a bitmap can't be deleted while it is selected into
    // one.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST_F(DdiHostSimulateTest, DeclinedStretchIsDoneByGdiAndSentThroughBitBlt) {
  struct Case {
    const char* name;
    const char* key;
    long value;
    int width;
  };
  // A value of 0 means that nothing is set and the driver does the stretch itself.
  const Case cases[] = {{"driver stretches", "stretchblt", 0, 60},
                        {"driver declines", "stretchblt", -1, 60},
                        {"declined and mirrored", "stretchblt", -1, -60},
                        {"no stretch capability", "raster", 0x6EB9 & ~RC_STRETCHBLT, 60}};
  for (const Case& c : cases) {
    ResetDriver();
    if (c.value) Set(c.key, c.value);
    std::string diff = Compare([&](HDC dc) {
      Picture picture(dc);
      // Starting at 80 with width -60 covers the same columns as starting at 20 with width 60, so
      // every case that falls back expects the same BITBLT rectangle.
      StretchBlt(dc, c.width > 0 ? 20 : 80, 30, c.width, 40, picture.dc, 0, 0, 6, 4, SRCCOPY);
    });
    EXPECT_EQ(diff, "") << c.name;
    bool asked = !LogOf("STRETCHBLT").empty();
    // A driver that declines has been asked once, while one without the capability bit must never
    // see the call.
    EXPECT_EQ(asked, std::string(c.key) == "stretchblt") << c.name;
    auto blits = LogOf("BITBLT");
    if (c.value) {
      ASSERT_EQ(blits.size(), 1u) << c.name;
      // The source is already 60x40, the size of the destination: the stretch and any mirroring
      // are done before the driver gets the bitmap.
      EXPECT_EQ(blits[0], "BITBLT 20,30 60x40 src=color:60x40@0,0 rop=cc0020 brush=-") << c.name;
    } else {
      EXPECT_TRUE(blits.empty()) << c.name;
    }
  }
}

// A 5x3 8-bit bottom-up DIB with a grey ramp colour table.
struct Dib {
  // The positive height of 3 makes the rows bottom-up, so bits[0] is the lowest row of the image.
  // The 16 is the number of colours used, which must match the table below.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 5, 3, 1, 8, BI_RGB, 0, 0, 0, 16, 0};
  // The table must follow the header directly, because info() passes the whole struct off as a
  // BITMAPINFO.
  RGBQUAD colors[16];
  // DIB rows are padded to a multiple of four bytes, so five pixels take eight.
  BYTE bits[3][8] = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}};
  Dib() {
    for (int i = 0; i < 16; ++i) colors[i] = RGBQUAD{BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 8), 0};
  }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

TEST_F(DdiHostSimulateTest, DeclinedDibsAreTurnedIntoDeviceBitmaps) {
  struct Case {
    const char* name;
    const char* key;
    long value;
    bool stretch;
    const char* entry;
  };
  const Case cases[] = {{"stretched by the driver", nullptr, 0, true, "STRETCHDIBITS"},
                        {"stretch declined", "stretchdibits", -1, true, "STRETCHDIBITS"},
                        {"set by the driver", nullptr, 0, false, "SETDIBITSTODEVICE"},
                        {"set refused", "setdibits", 0, false, "SETDIBITSTODEVICE"}};
  Dib dib;
  for (const Case& c : cases) {
    ResetDriver();
    if (c.key) Set(c.key, c.value);
    std::string diff = Compare([&](HDC dc) {
      if (c.stretch) {
        StretchDIBits(dc, 10, 20, 50, 30, 0, 0, 5, 3, dib.bits, dib.info(), DIB_RGB_COLORS, SRCCOPY);
      } else {
        // The result counts the scanlines handed over, 3, and not the 2 rows that become visible.
        EXPECT_EQ(SetDIBitsToDevice(dc, 30, 40, 4, 2, 1, 0, 0, 3, dib.bits, dib.info(), DIB_RGB_COLORS), 3);
      }
    });
    EXPECT_EQ(diff, "") << c.name;
    EXPECT_FALSE(LogOf(c.entry).empty()) << c.name;
    // A DIB the driver won't take arrives as one BITBLT. The count of 0 after a case that had 1
    // relies on the log starting afresh for each case.
    EXPECT_EQ(LogOf("BITBLT").size(), c.key ? 1u : 0u) << c.name;
  }
  // The driver gets the place of the whole DIB, with the wanted part as clip. Source column 1 goes
  // to x 30, so the DIB starts at 29. The lowest 2 of its 3 rows fill y 40 and 41, so its top row
  // lies at 39.
  EXPECT_EQ(LogOf("SETDIBITSTODEVICE")[0], "SETDIBITSTODEVICE 29,39 first=0 scans=3 height=3 clip=R(30,40,34,42)");
}

TEST_F(DdiHostSimulateTest, TextTheDriverDeclinesIsDrawnAsGlyphBitmaps) {
  struct Case {
    const char* name;
    long textCaps;
    bool refuse;
    int bkMode;
    size_t texts, blits;
  };
  // The two text capability values differ only in 0x2000, which decides whether the driver is
  // offered the engine's font. A refusal on an opaque background takes a second blit.
  const Case cases[] = {
      {"engine fonts not taken", 0x19DF, false, TRANSPARENT, 0, 1},
      {"engine font offered and drawn", 0x39DF, false, TRANSPARENT, 1, 0},
      {"engine font offered and refused", 0x39DF, true, TRANSPARENT, 1, 1},
      {"refused on an opaque background", 0x39DF, true, OPAQUE, 1, 2},
  };
  for (const Case& c : cases) {
    ResetDriver();
    // The driver realizes no font of its own, so the text falls to the engine's font in all four
    // cases.
    Set("realize.font", 0);
    Set("text", c.textCaps);
    if (c.refuse) Set("exttextout.engine", long(0x80000000u));
    std::string diff = Compare([&](HDC dc) {
      DeleteObject(SelectObject(dc, CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 1, 0, 0, 0, 0, 0, 0, "Times New Roman")));
      SetTextColor(dc, RGB(0, 0, 200));
      SetBkColor(dc, RGB(255, 200, 0));
      SetBkMode(dc, c.bkMode);
      TextOutA(dc, 20, 40, "Glyph", 5);
    });
    EXPECT_EQ(diff, "") << c.name;
    EXPECT_EQ(LogOf("EXTTEXTOUT").size(), c.texts) << c.name;
    auto blits = LogOf("BITBLT");
    EXPECT_EQ(blits.size(), c.blits) << c.name;
    // The glyphs come as monochrome bitmaps, so the text colour has to be applied while they are
    // blitted. The pixel comparison above covers that.
    for (const auto& b : blits) EXPECT_NE(b.find("src=mono"), std::string::npos) << b;
    if (c.texts) {
      EXPECT_NE(LogOf("EXTTEXTOUT")[0].find("font=engine"), std::string::npos);
    }
  }
}

TEST_F(DdiHostSimulateTest, BandingDriverGetsThePagePlayedIntoEachBand) {
  Set("banding", 1);
  Set("bands", 2);
  std::string diff = Compare([](HDC dc) {
    Objects(dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)), CreateSolidBrush(RGB(0, 120, 200)));
    Ellipse(dc, 20, 20, 180, 130);
    SetBkMode(dc, TRANSPARENT);
    DeleteObject(SelectObject(dc, CreateFontA(-30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")));
    TextOutA(dc, 40, 60, "Band", 4);
    Picture picture(dc);
    // The four rows 72 to 75 straddle the border between the bands at 75. The first band gets
    // three of them at 90,72 and the second gets the last one at 90,75.
    BitBlt(dc, 90, 72, 6, 4, picture.dc, 0, 0, SRCCOPY);
  });
  EXPECT_EQ(diff, "");
  std::vector<std::string> sequence;
  for (const auto& l : Log()) {
    // Entries are cut down to their first two words and the clip rectangle, which leaves out pens,
    // fonts and sizes that don't matter for the order.
    if (l.rfind("CONTROL NEXTBAND", 0) == 0 || l.rfind("OUTPUT", 0) == 0 || l.rfind("EXTTEXTOUT", 0) == 0 ||
        l.rfind("BITBLT", 0) == 0)
      sequence.push_back(l.substr(0, l.find(' ', l.find(' ') + 1)) + (l.find("clip=") != std::string::npos
                                                                           ? " " + l.substr(l.find("clip="), l.find(')', l.find("clip=")) - l.find("clip=") + 1)
                                                                           : ""));
  }
  // Two bands of 75 rows make up the page of 150. The third NEXTBAND is the one answered with an
  // empty rectangle, which ends the loop.
  EXPECT_EQ(sequence, (std::vector<std::string>{"CONTROL NEXTBAND", "OUTPUT 7 clip=R(0,0,200,75)",
                                                "EXTTEXTOUT 40,60 clip=R(0,0,200,75)", "BITBLT 90,72",
                                                "CONTROL NEXTBAND", "OUTPUT 7 clip=R(0,75,200,150)",
                                                "EXTTEXTOUT 40,60 clip=R(0,75,200,150)", "BITBLT 90,75",
                                                "CONTROL NEXTBAND"}));
  EXPECT_EQ(LogOf("CONTROL NEXTBAND").back(), "CONTROL NEXTBAND empty");
  EXPECT_TRUE(LogOf("CONTROL NEWFRAME").empty());
}

}  // namespace
