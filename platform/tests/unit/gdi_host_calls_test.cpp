// A small drawing on a printer device context checked call by call
// against what the recording driver received: the document escapes,
// realisation of pens, brushes and fonts (size, fill, delete), the OUTPUT
// styles, BITBLT of a bitmap, text, and the clip forms.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gdi_host_support.h"

using namespace mfp::test;

namespace {

// Drives the public GDI calls on a fake printer and compares the text lines the recording driver
// wrote for them. Setup comes first, then ClearLog, so that an expected list holds just what the
// calls under test caused. Log gives the lines in the order of arrival and LogOf those of one
// kind, which makes order and count part of most checks. Realised objects carry a letter for their
// kind and a running number, as P1, B2 and F3, and later lines refer to them by it.
class DdiHostCallsTest : public FakePrinterTest {};

// The whole log is compared, so a call too many, too few or out of order fails the test.
TEST_F(DdiHostCallsTest, SmallDrawingReachesTheDriverCallByCall) {
  HDC dc = Printer();
  ASSERT_NE(dc, nullptr);
  ClearLog();
  DOCINFOA doc{sizeof(DOCINFOA), "Report", "C:\\OUT\\report.prn", nullptr, 0};
  EXPECT_GT(StartDocA(dc, &doc), 0);
  EXPECT_GT(StartPage(dc), 0);

  // A COLORREF keeps red in its low byte, so this red shows up as color=0000ff and the blue brush
  // below as ff0000.
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  SelectObject(dc, pen);
  // Moving sends nothing. The point is kept and becomes the first of the two in the OUTPUT line
  // that LineTo causes.
  MoveToEx(dc, 10, 10, nullptr);
  LineTo(dc, 50, 10);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dc, brush);
  // Right and bottom edges are exclusive: 20,20 to 60,50 reaches the driver with its last corner
  // at 59,49.
  Rectangle(dc, 20, 20, 60, 50);
  // Three points go in and four come out, since the outline is closed by repeating 100,20.
  POINT triangle[3] = {{100, 20}, {140, 60}, {80, 60}};
  Polygon(dc, triangle, 3);
  HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 10, 100, "Hi", 2);

  HBITMAP color = CreateCompatibleBitmap(dc, 8, 4);
  HDC memory = CreateCompatibleDC(dc);
  SelectObject(memory, color);
  // Drawing into the memory bitmap leaves no line in the log. The driver sees the bitmap only as
  // the source of the BITBLT.
  PatBlt(memory, 0, 0, 8, 4, WHITENESS);
  BitBlt(dc, 150, 100, 8, 4, memory, 0, 0, SRCCOPY);

  // Deselecting the pen is enough for the REALIZEOBJECT -1 line before NEWFRAME. The brush and the
  // font are still selected, so their deletions come with DeleteDC, after ENDDOC.
  SelectObject(dc, GetStockObject(BLACK_PEN));  // the red pen is deleted in the driver now
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);
  // The context goes before the log is read, because the expected list ends with the lines of its
  // teardown, DISABLE and WEP.
  DeleteDC(dc);
  const std::vector<std::string> expected = {
      "CONTROL SETABORTPROC hdc=set",
      "CONTROL STARTDOC doc=Report output=C:\\OUT\\report.prn",
      // Objects are realised at their first use: size first, then the fill.
      "REALIZEOBJECT 1 size",
      "REALIZEOBJECT 1 P1 style=0 width=3 color=0000ff",
      "OUTPUT 18 pts=10,10 50,10 pen=P1 brush=- rop2=13 clip=R(0,0,200,150)",
      "REALIZEOBJECT 2 size",
      "REALIZEOBJECT 2 B2 style=0 color=ff0000 hatch=0 org=0,0",
      // The device has no rectangles: the same pixels come as a polygon.
      "OUTPUT 22 pts=20,20 59,20 59,49 20,49 20,20 pen=P1 brush=B2 rop2=13 clip=R(0,0,200,150)",
      "OUTPUT 22 pts=100,20 140,60 80,60 100,20 pen=P1 brush=B2 rop2=13 clip=R(0,0,200,150)",
      "REALIZEOBJECT 3 size",
      "REALIZEOBJECT 3 F3 face=Arial height=-20",
      "EXTTEXTOUT 10,100 text=Hi font=F3 clip=R(0,0,200,150) options=0",
      "BITBLT 150,100 8x4 src=color:8x4@0,0 rop=cc0020 brush=-",
      "REALIZEOBJECT -1 P1",
      "CONTROL NEWFRAME",
      "CONTROL ENDDOC",
      "REALIZEOBJECT -2 B2",
      "REALIZEOBJECT -3 F3",
      "DISABLE",
      "WEP 0",
  };
  EXPECT_EQ(Log(), expected);
  DeleteDC(memory);
  DeleteObject(color);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
}

TEST_F(DdiHostCallsTest, ClipsReachTheDriverAsRectangleOrRegion) {
  HDC dc = StartedPrinter();
  // Without an outline the rectangles need only the brush, which is therefore the first object
  // realised and named B1.
  SelectObject(dc, GetStockObject(NULL_PEN));
  ClearLog();
  IntersectClipRect(dc, 10, 20, 100, 80);
  Rectangle(dc, 0, 0, 50, 50);
  // The hole splits the clip, and the form changes from R to G: first the bounding box, then for
  // each band its rows and the column pairs visible in it.
  ExcludeClipRect(dc, 30, 30, 60, 60);
  Rectangle(dc, 0, 0, 50, 50);
  auto outputs = LogOf("OUTPUT");
  ASSERT_EQ(outputs.size(), 2u);
  EXPECT_NE(outputs[0].find("clip=R(10,20,100,80)"), std::string::npos) << outputs[0];
  // Three bands: above the hole, beside it, below it.
  EXPECT_NE(outputs[1].find("clip=G(10,20,100,80;20-30:10,100;30-60:10,30,60,100;60-80:10,100)"), std::string::npos)
      << outputs[1];

  // Entries without a clip argument get one call per visible rectangle.
  ClearLog();
  // Rows 40 to 50 lie in the middle band, whose visible columns are 10 to 30 and 60 to 100. The
  // 200 pixels asked for become two transfers, 20 and 40 wide.
  PatBlt(dc, 0, 40, 200, 10, BLACKNESS);
  EXPECT_EQ(Log(), (std::vector<std::string>{"BITBLT 10,40 20x10 src=none rop=000042 brush=B1",
                                             "BITBLT 60,40 40x10 src=none rop=000042 brush=B1"}));
  ClearLog();
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 0, 40, "x", 1);
  auto texts = LogOf("EXTTEXTOUT");
  ASSERT_EQ(texts.size(), 4u);  // one per rectangle of the three bands
  // Rectangles come from top to bottom and from left to right, so index 1 is the part left of the
  // hole.
  EXPECT_NE(texts[1].find("clip=R(10,30,30,60)"), std::string::npos) << texts[1];
  // A null region removes the clip, and the next call carries the full 200 by 150 page again.
  SelectClipRgn(dc, nullptr);
  ClearLog();
  Rectangle(dc, 0, 0, 50, 50);
  EXPECT_NE(Log().back().find("clip=R(0,0,200,150)"), std::string::npos);
  Finish(dc);
  DeleteDC(dc);
}

TEST_F(DdiHostCallsTest, MappingModesScaleWhatTheDriverGets) {
  HDC dc = StartedPrinter();
  SetMapMode(dc, MM_LOMETRIC);  // the driver's 100 dpi: 254 units are 100 pixels
  // The width scales like a distance: 25 tenths of a millimetre are 25 * 100 / 254 = 9.8 pixels,
  // rounded to 10. The font height below gives 127 * 100 / 254 = 50.
  DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 25, 0)));
  DeleteObject(SelectObject(dc, CreateFontA(-127, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New")));
  ClearLog();
  MoveToEx(dc, 0, 0, nullptr);
  // In the metric modes y grows upwards, so a negative logical y lies further down the page and
  // arrives as a positive 100.
  LineTo(dc, 254, -254);
  TEXTMETRIC tm;
  // Asking for the metrics already realises the font. No text is drawn here, yet the F line
  // checked below must exist.
  GetTextMetricsA(dc, &tm);
  // The P in the prefix skips the size query, which is logged first under the same object type.
  EXPECT_NE(LogOf("REALIZEOBJECT 1 P")[0].find("width=10"), std::string::npos);
  EXPECT_NE(LogOf("REALIZEOBJECT 3 F")[0].find("height=-50"), std::string::npos);
  EXPECT_EQ(LogOf("OUTPUT")[0].substr(0, 25), "OUTPUT 18 pts=0,0 100,100");
  RECT box;
  GetClipBox(dc, &box);
  // 200 pixels * 254 / 100 = 508, and 150 pixels give 381, negative because y grows upwards.
  EXPECT_EQ(box.right, 508);  // the page in logical units
  EXPECT_EQ(box.bottom, -381);
  Finish(dc);
  DeleteDC(dc);
}

TEST_F(DdiHostCallsTest, DeselectedAndChangedObjectsAreDeletedAndRealisedAgain) {
  HDC dc = StartedPrinter();
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
  SelectObject(dc, hatch);
  ClearLog();
  PatBlt(dc, 0, 0, 10, 10, PATCOPY);
  SetBrushOrgEx(dc, 3, 4, nullptr);  // a new origin needs a new realisation
  PatBlt(dc, 0, 0, 10, 10, PATCOPY);
  SetBkColor(dc, RGB(255, 255, 0));  // a hatch carries the background colour
  PatBlt(dc, 0, 0, 10, 10, PATCOPY);
  // Each change deletes the old realisation before the new one is made. B3 reads like B2 because
  // the line shows no background colour; its new number is what proves the third realisation.
  auto realised = LogOf("REALIZEOBJECT");
  EXPECT_EQ(realised, (std::vector<std::string>{
                          "REALIZEOBJECT 2 size", "REALIZEOBJECT 2 B1 style=2 color=008000 hatch=4 org=0,0",
                          "REALIZEOBJECT -2 B1", "REALIZEOBJECT 2 size",
                          "REALIZEOBJECT 2 B2 style=2 color=008000 hatch=4 org=3,4", "REALIZEOBJECT -2 B2",
                          "REALIZEOBJECT 2 size", "REALIZEOBJECT 2 B3 style=2 color=008000 hatch=4 org=3,4"}));
  // Deleting a selected object keeps it until it is deselected.
  EXPECT_TRUE(DeleteObject(hatch));
  ClearLog();
  PatBlt(dc, 0, 0, 10, 10, PATCOPY);
  EXPECT_TRUE(LogOf("REALIZEOBJECT").empty());
  // The deselection releases B3. The white brush causes no line of its own, as nothing has been
  // drawn with it yet.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(LogOf("REALIZEOBJECT"), (std::vector<std::string>{"REALIZEOBJECT -2 B3"}));
  Finish(dc);
  DeleteDC(dc);
}

// A nonzero answer lets printing go on. The first call returns 1 < 2, true, and the second 2 < 2,
// false. The count is static and runs on for the life of the process.
BOOL CALLBACK CountingAbortProc(HDC, int) {
  static int calls = 0;
  return ++calls < 2;  // the second page end cancels
}

TEST_F(DdiHostCallsTest, AbortProcedureCancelsTheDocumentThroughAbortDoc) {
  HDC dc = Printer();
  EXPECT_EQ(SetAbortProc(dc, &CountingAbortProc), 1);
  // The driver hears of the procedure at once, before a document exists. The full list at the end
  // shows that StartDoc then does not announce it a second time.
  EXPECT_EQ(LogOf("CONTROL SETABORTPROC"), (std::vector<std::string>{"CONTROL SETABORTPROC hdc=set"}));
  DOCINFOA doc{sizeof(DOCINFOA), "Two pages", nullptr, nullptr, 0};
  EXPECT_GT(StartDocA(dc, &doc), 0);
  EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);  // one document at a time
  StartPage(dc);
  EXPECT_EQ(EndPage(dc), 1);
  StartPage(dc);
  // The page still ends with its NEWFRAME. Then the procedure answers false and ABORTDOC follows,
  // which leaves no open document for EndDoc to end.
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_EQ(LogOf("CONTROL"), (std::vector<std::string>{"CONTROL SETABORTPROC hdc=set", "CONTROL STARTDOC doc=Two pages output=-",
                                                        "CONTROL NEWFRAME", "CONTROL NEWFRAME", "CONTROL ABORTDOC"}));
  DeleteDC(dc);
}

TEST_F(DdiHostCallsTest, DocumentReachesTheSpoolerWithItsPrinter) {
  // The DOS path C:\OUT maps to the lower-case directory c/out below the test's root, and it has
  // to exist before the driver writes there.
  std::filesystem::create_directories(root_ + "/c/out");
  Set("spool", 1);
  HDC dc = Printer();
  DOCINFOA doc{sizeof(DOCINFOA), "Spooled", "C:\\OUT\\fake.prn", nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  for (int page = 0; page < 2; ++page) {
    StartPage(dc);
    EXPECT_EQ(EndPage(dc), 1);
  }
  EXPECT_EQ(EndDoc(dc), 1);
  DeleteDC(dc);
  // The spooler knew the job's printer from the device context.
  EXPECT_EQ(LogOf("OpenJob"), (std::vector<std::string>{"OpenJob ok printer=Fake Printer"}));
  EXPECT_EQ(LogOf("CloseJob"), (std::vector<std::string>{"CloseJob 1"}));
  // The file is read after the job is closed. The two empty pages have left one line each.
  std::ifstream file(root_ + "/c/out/fake.prn");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "page 1\npage 2\n");

  // A document the application abandons by deleting its device context
  // is cancelled, never printed.
  ClearLog();
  dc = Printer();
  // The same structure is used again with another output, so that a leftover file cannot be
  // mistaken for the first job's.
  doc.lpszOutput = "C:\\OUT\\dropped.prn";
  ASSERT_GT(StartDocA(dc, &doc), 0);
  StartPage(dc);
  DeleteDC(dc);
  EXPECT_EQ(LogOf("DeleteJob"), (std::vector<std::string>{"DeleteJob 1"}));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/c/out/dropped.prn"));
}

TEST_F(DdiHostCallsTest, EscapesReachControlInTheDriversForms) {
  HDC dc = Printer();
  // The query passes a pointer to the number of the escape asked about. NEXTBAND is 3, the number
  // seen in the log.
  int asked = NEXTBAND;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 1);
  asked = 4096;
  EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), 0, nullptr), 0);
  POINT size{};
  EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
  // The physical page is larger than the 200 by 150 pixels that can be drawn on. This query leaves
  // no CONTROL line in the list below.
  EXPECT_EQ(size.x, 220);
  EXPECT_EQ(size.y, 170);
  EXPECT_EQ(Escape(dc, 4998, 0, nullptr, nullptr), 0);
  EXPECT_EQ(LogOf("CONTROL"), (std::vector<std::string>{"CONTROL QUERYESCSUPPORT 3", "CONTROL QUERYESCSUPPORT 4096",
                                                        "CONTROL 4998"}));
  // The old document escapes run GDI's own document calls.
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Old", nullptr), 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
  EXPECT_EQ(LogOf("CONTROL STARTDOC"), (std::vector<std::string>{"CONTROL STARTDOC doc=Old output=-"}));
  // Memory device contexts take no escapes.
  HDC memory = CreateCompatibleDC(dc);
  EXPECT_EQ(Escape(memory, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
  DeleteDC(memory);
  DeleteDC(dc);
}

TEST_F(DdiHostCallsTest, DriverGetsOnlyWhatThereIsToDraw) {
  HDC dc = StartedPrinter();
  ClearLog();
  // An empty run draws nothing and succeeds.
  EXPECT_TRUE(TextOutA(dc, 5, 5, "", 0));
  EXPECT_TRUE(LogOf("EXTTEXTOUT").empty());
  // Only the part of a transfer whose source lies inside the bitmap.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 4);
  SelectObject(memory, bitmap);
  // Source columns -5 to 15 overlap the bitmap in 0 to 8, so the target starts 5 further right, at
  // 15, and 20 by 20 shrinks to 8 by 4.
  EXPECT_TRUE(BitBlt(dc, 10, 10, 20, 20, memory, -5, 0, SRCCOPY));
  EXPECT_EQ(LogOf("BITBLT"), (std::vector<std::string>{"BITBLT 15,10 8x4 src=color:8x4@0,0 rop=cc0020 brush=-"}));
  // A stretch whose source reaches outside is done by GDI.
  ClearLog();
  // Source columns 4 to 12 pass the bitmap's edge at 8. The driver then gets one finished BITBLT
  // in place of a STRETCHBLT.
  EXPECT_TRUE(StretchBlt(dc, 0, 0, 40, 40, memory, 4, 0, 8, 4, SRCCOPY));
  EXPECT_TRUE(LogOf("STRETCHBLT").empty());
  EXPECT_EQ(LogOf("BITBLT").size(), 1u);
  DeleteDC(memory);
  DeleteObject(bitmap);
  Finish(dc);
  DeleteDC(dc);
}

// The caller passes the address of its counter through data. Returning 0 would end the enumeration
// after the first font.
int CALLBACK CountFonts(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return 1;
}

TEST_F(DdiHostCallsTest, FontsOfAPrinterAreTheDriversList) {
  HDC dc = Printer();
  int fonts = 0;
  EnumFontFamiliesA(dc, nullptr, &CountFonts, reinterpret_cast<LPARAM>(&fonts));
  EXPECT_GT(fonts, 2);
  // With no family name one request covers the whole list; the dash stands for the missing name.
  EXPECT_EQ(LogOf("ENUMDFONTS"), (std::vector<std::string>{"ENUMDFONTS -"}));
  DeleteDC(dc);
}

// The objects are LOGPEN structures only because the test enumerates pens; another object type
// would need another cast.
int CALLBACK CollectPens(LPVOID object, LPARAM data) {
  reinterpret_cast<std::vector<COLORREF>*>(data)->push_back(static_cast<LOGPEN*>(object)->lopnColor);
  return 1;
}

TEST_F(DdiHostCallsTest, EnumObjectsAsksTheDriver) {
  HDC dc = Printer();
  std::vector<COLORREF> colors;
  // Type 1 is OBJ_PEN. The result is the last value the callback returned.
  EXPECT_EQ(EnumObjects(dc, 1, &CollectPens, reinterpret_cast<LPARAM>(&colors)), 1);
  EXPECT_EQ(colors, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)}));
  DeleteDC(dc);
}

// An information context answers questions about the device and its fonts, while drawing and
// documents fail before they reach the driver.
TEST_F(DdiHostCallsTest, InformationContextAnswersButDrawsNothing) {
  HDC ic = CreateICA(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 200);
  TEXTMETRIC tm{};
  EXPECT_TRUE(GetTextMetricsA(ic, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  ClearLog();
  EXPECT_FALSE(Rectangle(ic, 0, 0, 10, 10));
  DOCINFOA doc{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocA(ic, &doc), SP_ERROR);
  EXPECT_TRUE(LogOf("OUTPUT").empty());
  EXPECT_TRUE(LogOf("CONTROL STARTDOC").empty());
  DeleteDC(ic);
}

}  // namespace
