// Pens and brushes: what REALIZEOBJECT answers and keeps, the pen and
// pattern records written once per page, ENUMOBJ, and brush rows.
#include "drawing_fixture.h"
#include "pens_brushes.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

// Follows realised objects from REALIZEOBJECT to the stream. Some tests read the realised
// structure directly through AsPen and AsBrush, others draw with it and look at the records. Thin
// solid pens and solid brushes are kept as a colour word, while wide or dashed pens, hatches and
// patterns need records that later drawing refers to by number. Those records are due again on
// each page, which is why several tests draw the same thing on two pages.
class PensBrushesTest : public DrawingFixture {
 protected:
  // Views the storage of a Realised as the driver's structure. The reference is good only while
  // that Realised lives and is not filled again.
  static const RealizedPen& AsPen(Realised& r) { return *static_cast<const RealizedPen*>(r.get()); }
  static const RealizedBrush& AsBrush(Realised& r) { return *static_cast<const RealizedBrush*>(r.get()); }
  // A triangle filled with `brush` and outlined with `pen`.
  int Triangle(Realised* pen, Realised* brush) {
    // The slanted sides keep this from being recorded as a rectangle, so it takes a point list and
    // an output record. The first point is repeated at the end, so nothing is added to close it.
    return Output(OS_ALTPOLYGON, {{10, 10}, {60, 10}, {30, 50}, {10, 10}}, pen, brush);
  }
};

TEST_F(PensBrushesTest, RealisationAnswersItsSizesAndKinds) {
  DDILOGPEN pen{};
  // Without an output buffer REALIZEOBJECT answers the bytes the caller must provide; with one it
  // fills it and answers a kind.
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_PEN, &pen, nullptr, nullptr), 60u);
  DDILOGBRUSH brush{};
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &brush, nullptr, nullptr), 18u);
  brush.lbStyle = BS_HATCHED;
  // A hatched brush needs more room than the 18 bytes of a solid one.
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &brush, nullptr, nullptr), 40u);
  BYTE bits[8 * 2] = {};
  GDIBITMAP pattern{};
  // 8 rows of 2 bytes: the 16 bytes that the expected size adds to the head.
  pattern.bmWidth = 8, pattern.bmHeight = 8, pattern.bmWidthBytes = 2, pattern.bmScanSegment = 8;
  pattern.bmPlanes = pattern.bmBitsPixel = 1;
  pattern.bmBits = bits;
  brush.lbStyle = BS_PATTERN;
  brush.lbPattern = &pattern;
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &brush, nullptr, nullptr), kPatternBrushHead + 16);
  // A pattern brush without a bitmap has no size, and 0 is the failure answer.
  brush.lbPattern = nullptr;
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &brush, nullptr, nullptr), 0u);
  EXPECT_EQ(REALIZEOBJECT(record_.data(), 9, &brush, nullptr, nullptr), 0u);

  // The answers of the fill.
  Dev()->lpDevMode->dmColor = DMCOLOR_MONOCHROME;
  Realised solid = Brush(BS_SOLID, 0x123456);
  EXPECT_EQ(solid.size, 18u);
  // Copied so that there is a buffer of the right size to fill again below.
  Realised out(solid);
  // This brush still has the pattern style with a null bitmap, so it fails on a monochrome device
  // too.
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &brush, nullptr, nullptr), 0u);
  DDILOGBRUSH s{};
  // The same solid brush answers 0x8001 on a monochrome device and 0x8002 on a colour one; a
  // hollow brush answers 0x8000.
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &s, out.get(), nullptr), 0x8001u);
  Dev()->lpDevMode->dmColor = DMCOLOR_COLOR;
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &s, out.get(), nullptr), 0x8002u);
  s.lbStyle = BS_HOLLOW;
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &s, out.get(), nullptr), 0x8000u);
  s.lbStyle = 7;
  // An unknown style still gets a size, and only the fill refuses it. A caller cannot take the
  // size as proof that the realisation will succeed.
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &s, nullptr, nullptr), 18u);
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_BRUSH, &s, out.get(), nullptr), 0u);
  Realised p = Pen(PS_SOLID, 0, 0x0000FF);
  EXPECT_EQ(AsPen(p).penWord, 0x800000FFu);
  EXPECT_NE(REALIZEOBJECT(record_.data(), -OBJ_PEN, p.get(), p.get(), nullptr), 0u);
  EXPECT_NE(REALIZEOBJECT(record_.data(), -OBJ_BRUSH, out.get(), out.get(), nullptr), 0u);
  EXPECT_EQ(REALIZEOBJECT(record_.data(), OBJ_FONT, nullptr, nullptr, nullptr), 0u);  // no logical font
}

// Three outcomes are possible: a colour word for a solid pen of width 0 or 1, 0 for a pen that
// draws nothing, and kPenRecorded for a pen that needs a record in the stream.
TEST_F(PensBrushesTest, PenWordsAndStyleCodes) {
  struct Case {
    WORD style;
    SHORT width;
    // Overrides the device's line cap and join for this pen; 0 leaves both to the device.
    BYTE flags;
    DWORD word;  // the pen word; kPenRecorded for a record with `code`
    DWORD code;
  };
  // Used for the cap and join of wide solid pens whose flags name none.
  Dev()->ulLineCap = kPenCapRound;  // as SETLINECAP leaves it
  Dev()->ulLineJoin = kPenJoinBevel;
  // Dashed styles are recorded at any width here, even 0, and their codes carry no cap or join. A
  // wide solid pen has both: with flags 0 those of the device, with 0x01 | 0x10 flat and miter.
  // The unknown style 9 is treated as solid, and a width of -2 draws nothing.
  const Case cases[] = {
      {PS_SOLID, 0, 0, 0x80112233, 0},         {PS_SOLID, 1, 0, 0x80112233, 0},
      {PS_INSIDEFRAME, 1, 0, 0x80112233, 0},   {PS_NULL, 3, 0, 0, 0},
      {PS_SOLID, -2, 0, 0, 0},                 {PS_DASH, 0, 0, kPenRecorded, 0x0A},
      {PS_DOT, 5, 0, kPenRecorded, 0x12},      {PS_DASHDOT, 1, 0, kPenRecorded, 0x22},
      {PS_DASHDOTDOT, 1, 0, kPenRecorded, 0x42}, {PS_INSIDEFRAME, 2, 0, kPenRecorded, 0x182},
      {PS_SOLID, 3, 0, kPenRecorded, 0x81 | kPenCapRound | kPenJoinBevel},
      {PS_SOLID, 3, 0x01 | 0x10, kPenRecorded, 0x81 | kPenCapFlat | kPenJoinMiter},
      {PS_SOLID, 3, 0x04 | 0x20, kPenRecorded, 0x81 | kPenCapSquare | kPenJoinRound},
      {PS_SOLID, 3, 0x02 | 0x08, kPenRecorded, 0x81 | kPenCapRound | kPenJoinBevel},
      {9, 4, 0, kPenRecorded, 0x81 | kPenCapRound | kPenJoinBevel},
  };
  for (const Case& c : cases) {
    DDILOGPEN logical{};
    logical.lopnStyle = c.style;
    logical.lopnWidthX = c.width;
    logical.lopnColor = 0x112233;
    logical.lopnFlags = c.flags;
    Realised r = Realise(OBJ_PEN, &logical);
    // The size is the same whether or not the pen needs a record.
    ASSERT_EQ(r.size, 60u);
    const RealizedPen& pen = AsPen(r);
    EXPECT_EQ(pen.penWord, c.word) << c.style << "/" << c.width;
    // The record part is compared only for pens that use it.
    if (c.word == kPenRecorded) {
      EXPECT_EQ(pen.record.style, c.code) << c.style << "/" << c.width;
      EXPECT_EQ(pen.record.width, c.width);
      EXPECT_EQ(pen.record.colour, 0x80112233u);
    }
  }
}

// A wide pen is written before its first use on a page and referred to by id from then on.
TEST_F(PensBrushesTest, AWidePenIsWrittenOncePerPageAThinOneNever) {
  ASSERT_EQ(StartDoc(), 1);
  // The null pen and the one with a negative width answer 1 like the others but leave no line.
  Realised thin = Pen(PS_SOLID, 1, 0x0000FF), wide = Pen(PS_SOLID, 3, 0x00FF00), none = Pen(PS_NULL, 1, 0),
           negative = Pen(PS_SOLID, -1, 0);
  // The same realised pens serve both pages, so the second page shows whether the wide pen is
  // written again.
  for (int page = 0; page < 2; ++page) {
    for (Realised* pen : {&thin, &wide, &wide, &none, &negative})
      EXPECT_EQ(Output(OS_POLYLINE, {{0, 0}, {100, 100}}, pen, nullptr), 1);
    EXPECT_EQ(Page(), 1);
  }
  EXPECT_EQ(Control(ENDDOC), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Problems(stream), "");
  // Each page: the thin line, the wide pen's record and its two lines.
  EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>{kMetLine, kMetPen, kMetLine, kMetLine, kMetLine, kMetPen,
                                                         kMetLine, kMetLine}));
  EXPECT_EQ(Nth<MetLine>(stream, kMetLine, 0).pen, 0x800000FFu);
  const auto record = Nth<MetPen>(stream, kMetPen);
  EXPECT_EQ(record.id, 4u);  // the job's first pen id
  EXPECT_EQ(record.style, 0x81u);
  EXPECT_EQ(record.width, 3);
  // The line names the wide pen by its id, where a thin pen's line holds the colour word itself.
  EXPECT_EQ(Nth<MetLine>(stream, kMetLine, 1).pen, 4u);
  // The second page repeats the record under the same id; a new page does not use up another one.
  EXPECT_EQ(Nth<MetPen>(stream, kMetPen, 1).id, 4u);
}

// One realised brush is drawn twice on each of two pages in two documents, which separates what is
// counted per page from what is counted per document.
TEST_F(PensBrushesTest, AHatchedBrushWritesItsPatternPerPageAndGetsANewSerialPerDocument) {
  Realised hatch = Brush(BS_HATCHED, 0x0000FF, HS_CROSS, 0xFFFFFF, nullptr, POINTS{3, 4});
  for (int document = 0; document < 2; ++document) {
    ASSERT_EQ(StartDoc(), 1);
    // In the second document another brush takes the first serial; the
    // hatch of the first document gets a new one.
    Realised other;
    // This brush is never drawn with. Realising it is enough to take serial 4, so the old hatch
    // cannot keep its serial from the first document and gets 5.
    if (document == 1) other = Brush(BS_HATCHED, 0, HS_VERTICAL);
    for (int page = 0; page < 2; ++page) {
      EXPECT_EQ(Triangle(nullptr, &hatch), 1);
      EXPECT_EQ(Triangle(nullptr, &hatch), 1);
      EXPECT_EQ(Page(), 1);
    }
    EXPECT_EQ(Control(ENDDOC), 1);
  }
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  DWORD serials[2];
  for (size_t j = 0; j < 2; ++j) {
    const std::string stream = Read(jobs[j].dataFile.c_str());
    EXPECT_EQ(Problems(stream), "");
    // Per page: the pattern and its binding before the first use.
    EXPECT_EQ(DrawingTypes(stream),
              (std::vector<uint16_t>{kMetPointList, kMetBitmap, kMetBrushPattern, kMetPolyOutput, kMetPointList,
                                     kMetPolyOutput, kMetPointList, kMetBitmap, kMetBrushPattern, kMetPolyOutput,
                                     kMetPointList, kMetPolyOutput}));
    const auto bitmap = Nth<MetBitmap>(stream, kMetBitmap);
    EXPECT_EQ(bitmap.id, kBitmapIdPattern | kBitmapIdHatch | 1);
    // The bitmap's number goes up with each page, while the serial it is bound to stays the same
    // within the document.
    EXPECT_EQ(Nth<MetBitmap>(stream, kMetBitmap, 1).id, kBitmapIdPattern | kBitmapIdHatch | 2);
    EXPECT_EQ(bitmap.width, 8);
    EXPECT_EQ(bitmap.height, -8);
    EXPECT_EQ(bitmap.paletteCount, 2);
    EXPECT_EQ(bitmap.bitsPerPixel, 1);
    EXPECT_EQ(bitmap.kind, 0);
    for (const metstream::Record& r : Drawing(stream)) {
      if (r.baseType() != kMetBitmap) continue;
      // A head of 24 bytes, two palette entries of 4, and 8 rows of one byte padded to 4 make 64
      // bytes.
      ASSERT_EQ(r.length, 24u + 8 + 8 * 4);
      // Entry 0 the hatch's colour (red), entry 1 the background; the rows
      // of the cross padded with zeros.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes) + 24, 8), std::string("\0\0\xFF\0\xFF\xFF\xFF\0", 8));
      // Rows 0 and 1 are the cross's horizontal bar: zero bits select entry 0, the line colour.
      // Row 2 is 0x3F, or 00111111, so its two left columns belong to the vertical bar.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes) + 32, 8), std::string("\0\0\0\0\0\0\0\0", 8));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes) + 40, 4), std::string("\x3F\0\0\0", 4));
    }
    const auto binding = Nth<MetBrushPattern>(stream, kMetBrushPattern);
    EXPECT_EQ(binding.bitmap, bitmap.id);
    EXPECT_EQ(Nth<MetBrushPattern>(stream, kMetBrushPattern, 1).serial, binding.serial);
    const auto out = Nth<MetPolyOutput>(stream, kMetPolyOutput);
    EXPECT_EQ(out.brush, binding.serial);
    // The origin travels with the drawing and not with the pattern, so the bitmap keeps its own
    // row and column order.
    EXPECT_EQ(out.brushOrgX, 3);
    EXPECT_EQ(out.brushOrgY, 4);
    EXPECT_EQ(out.fillMode, kFillAlternate);
    EXPECT_EQ(out.pen, 0u);
    serials[j] = binding.serial;
  }
  EXPECT_EQ(serials[0], 4u);
  EXPECT_EQ(serials[1], 5u);
}

// The colours of a monochrome pattern are known only at the time of drawing, so one realised brush
// can lead to several pattern records.
TEST_F(PensBrushesTest, AMonochromePatternTakesTheTextColoursOfEachUse) {
  BYTE bits[8 * 2];
  // Even bytes hold a row's 8 pixels and odd bytes its padding, as a row is 2 bytes wide.
  for (int i = 0; i < 16; ++i) bits[i] = BYTE(i & 1 ? 0 : 0xAA);
  GDIBITMAP pattern{};
  pattern.bmWidth = 8, pattern.bmHeight = 8, pattern.bmWidthBytes = 2, pattern.bmScanSegment = 8;
  pattern.bmPlanes = pattern.bmBitsPixel = 1;
  pattern.bmBits = bits;
  Realised brush = Brush(BS_PATTERN, 0, 0, 0, &pattern);
  // An empty storage means the realisation failed, and there would be nothing to draw with.
  ASSERT_FALSE(brush.storage.empty());
  const std::string stream = OnePage([&] {
    mode_.TextColor = 0x0000FF;
    EXPECT_EQ(Triangle(nullptr, &brush), 1);
    EXPECT_EQ(Triangle(nullptr, &brush), 1);  // the same colours: the same serial
    mode_.TextColor = 0x00FF00;
    EXPECT_EQ(Triangle(nullptr, &brush), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  // Three uses in two colours give two bindings.
  ASSERT_EQ(Count(stream, kMetBrushPattern), 2u);
  const auto first = Nth<MetBrushPattern>(stream, kMetBrushPattern, 0);
  const auto second = Nth<MetBrushPattern>(stream, kMetBrushPattern, 1);
  EXPECT_NE(first.serial, second.serial);
  // A pattern's bitmap id has the pattern bit without the hatch bit, where a hatch has both.
  EXPECT_EQ(first.bitmap & (kBitmapIdPattern | kBitmapIdHatch), kBitmapIdPattern);
  EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput, 1).brush, first.serial);
  EXPECT_EQ(Nth<MetPolyOutput>(stream, kMetPolyOutput, 2).brush, second.serial);
  for (const metstream::Record& r : Drawing(stream)) {
    if (r.baseType() != kMetBitmap) continue;
    // The palette of the second: green text, white background; the rows as
    // the pattern has them (the second byte of each row is padding).
    if (metstream::RecordAs<MetBitmap>(r).id == second.bitmap) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes) + 24, 8), std::string("\0\xFF\0\0\xFF\xFF\xFF\0", 8));
    }
    // The first row begins at 24 + 8 = 32, after the head and the palette. It is the same in both
    // bitmaps, since the colours change the palette and not the bits.
    EXPECT_EQ(r.bytes[32], 0xAA);
    EXPECT_EQ(r.bytes[33], 0);
  }
}

// Collects what ENUMOBJ reports. The list to fill comes through the data argument, and the answer
// turns to 0 once it holds 100 entries.
int CALLBACK CountObjects(LPVOID object, LPARAM data) {
  auto* seen = reinterpret_cast<std::vector<DDILOGBRUSH>*>(data);
  DDILOGBRUSH b{};
  // Copies the first 12 bytes: style, hatch, colour and background fields by size. Pens pass
  // through the same type, and of those the test reads only the leading style.
  std::memcpy(&b, object, sizeof(DWORD) + sizeof(WORD) + sizeof(DWORD) + sizeof(WORD));
  seen->push_back(b);
  return seen->size() < 100 ? 1 : 0;
}

TEST_F(PensBrushesTest, EnumObjListsThePensAndBrushesOfTheDevice) {
  std::vector<DDILOGBRUSH> seen;
  EXPECT_EQ(ENUMOBJ(record_.data(), OBJ_PEN, &CountObjects, LPARAM(&seen)), 1);
  // 5 styles in 8 colours are 40, and the null pen makes 41.
  EXPECT_EQ(seen.size(), 41u);  // styles 0 to 4 in 8 colours, then the null pen
  EXPECT_EQ(seen.back().lbStyle, PS_NULL);
  seen.clear();
  // The device's colour setting decides how many brushes are listed: 15 here, 57 in colour below.
  Dev()->lpDevMode->dmColor = DMCOLOR_MONOCHROME;
  EXPECT_EQ(ENUMOBJ(record_.data(), OBJ_BRUSH, &CountObjects, LPARAM(&seen)), 1);
  ASSERT_EQ(seen.size(), 15u);  // 8 solid, the hollow brush, 6 black hatches
  EXPECT_EQ(seen[8].lbStyle, BS_HOLLOW);
  EXPECT_EQ(DWORD(seen[8].lbColor), 0xFFFFFFu);  // a copy: the field is packed
  EXPECT_EQ(seen[14].lbStyle, BS_HATCHED);
  EXPECT_EQ(seen[14].lbHatch, HS_DIAGCROSS);
  EXPECT_EQ(DWORD(seen[14].lbColor), 0u);
  seen.clear();
  Dev()->lpDevMode->dmColor = DMCOLOR_COLOR;
  EXPECT_EQ(ENUMOBJ(record_.data(), OBJ_BRUSH, &CountObjects, LPARAM(&seen)), 1);
  EXPECT_EQ(seen.size(), 57u);
  // The callback's 0 ends the list and is answered.
  seen.assign(99, DDILOGBRUSH{});
  EXPECT_EQ(ENUMOBJ(record_.data(), OBJ_BRUSH, &CountObjects, LPARAM(&seen)), 0);
  EXPECT_EQ(seen.size(), 100u);
  // The list is still full, so a single callback would make the answer 0; the 1 shows that an
  // unknown kind lists nothing.
  EXPECT_EQ(ENUMOBJ(record_.data(), 3, &CountObjects, LPARAM(&seen)), 1);
}

TEST_F(PensBrushesTest, BrushRowsWrapAroundAnyOrigin) {
  // A vertical hatch (columns 0 and 1 of 8 in the line colour) whose origin
  // lies anywhere: the pattern's column 0 lies at the origin, modulo 8.
  for (SHORT origin : {SHORT(0), SHORT(-3), SHORT(-13), SHORT(5)}) {
    // The origins include negative ones and one beyond a whole pattern width, -13, which must act
    // like -5 or 3.
    Realised hatch = Brush(BS_HATCHED, 0x0000FF, HS_VERTICAL, 0xFFFFFF, nullptr, POINTS{origin, origin});
    const auto* brush = static_cast<const RealizedBrush*>(hatch.get());
    // Three bytes a pixel, blue first.
    BYTE row[3 * 20];
    ExpandBrushRow(row, -7, -2, 20, brush, &mode_);
    for (LONG i = 0; i < 20; ++i) {
      // The % of C++ keeps the sign of a negative number, so 8 is added and the remainder taken
      // again. For origin 5 and i 0: -12 % 8 is -4, which becomes column 4, a background pixel.
      const LONG col = (((-7 + i - origin) % 8) + 8) % 8;
      const bool line = col < 2;
      EXPECT_EQ(row[3 * i + 2], 0xFF) << origin << " " << i;           // red in both
      EXPECT_EQ(row[3 * i], line ? 0 : 0xFF) << origin << " " << i;    // blue only in the background
    }
  }
  // A colour pattern: its pixels, the rows counted from the origin too.
  BYTE bits[2 * 6] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Two rows of two pixels with three bytes each: row 0 is (1,2,3) (4,5,6), row 1 is (7,8,9)
  // (10,11,12).
  GDIBITMAP pattern{};
  pattern.bmWidth = 2, pattern.bmHeight = 2, pattern.bmWidthBytes = 2, pattern.bmScanSegment = 2;
  pattern.bmPlanes = 3, pattern.bmBitsPixel = 8;
  pattern.bmBits = bits;
  // With this origin, pixel 0 of row 0 takes column (0 + 1) % 2 = 1 and row (0 + 3) % 2 = 1, which
  // is (10,11,12). The next two wrap to columns 0 and 1.
  Realised brush = Brush(BS_PATTERN, 0, 0, 0, &pattern, POINTS{-1, -3});
  BYTE row[3 * 3];
  ExpandBrushRow(row, 0, 0, 3, static_cast<const RealizedBrush*>(brush.get()), &mode_);
  EXPECT_EQ(std::vector<BYTE>(row, row + 9), (std::vector<BYTE>{10, 11, 12, 7, 8, 9, 10, 11, 12}));
}

}  // namespace
}  // namespace imgdrv::test
