// The DIB engine's DDI entries as a driver calls them: GDI's bitmap
// header, realised pens and brushes, draw modes and the clip forms.
#include <cstring>

#include "gdi_test_support.h"

namespace mfp::test {
namespace {

using namespace mfp::gdi;

// Value-initialised, so fields not set here stay zero. Tests needing another raster operation pass
// it in or change Rop2 afterwards, as the R2_NOT pixel test does.
DRAWMODE Mode(int rop2 = R2_COPYPEN) {
  DRAWMODE d{};
  d.Rop2 = SHORT(rop2);
  d.bkMode = OPAQUE;
  d.LbkColor = RGB(255, 255, 255);
  d.LTextColor = 0;
  d.StretchBltMode = BLACKONWHITE;
  return d;
}

// Pairs the bitmap with the header the entries take. Tests draw through header and check the
// pixels through s(), which works because both describe the same bits; the shared_ptr keeps those
// bits alive as long as the header is in use.
struct Target {
  std::shared_ptr<Bitmap> bitmap;
  GDIBITMAP header;
  explicit Target(std::shared_ptr<Bitmap> b) : bitmap(std::move(b)) { DescribeBitmap(bitmap->surface(), nullptr, &header); }
  Surface& s() { return bitmap->surface(); }
};

// Calls the entry twice: a null output asks for the size, then the same call fills a buffer of
// exactly that size and must report the same number.
std::vector<BYTE> RealizePen(GDIBITMAP* dev, int style, int width, COLORREF colour) {
  DDILOGPEN pen{};
  pen.lopnStyle = WORD(style);
  pen.lopnWidthX = SHORT(width);
  pen.lopnColor = colour;
  DWORD size = DMREALIZEOBJECT(dev, OBJ_PEN, &pen, nullptr, nullptr);
  std::vector<BYTE> out(size);
  EXPECT_EQ(DMREALIZEOBJECT(dev, OBJ_PEN, &pen, out.data(), nullptr), size);
  return out;
}

// The object starts at byte 1 of the returned vector, so reach it through AsBrush and not through
// data(). The origin goes into both calls and matters for pattern brushes.
std::vector<BYTE> RealizeBrush(GDIBITMAP* dev, const DDILOGBRUSH& brush, POINTS* origin = nullptr) {
  DWORD size = DMREALIZEOBJECT(dev, OBJ_BRUSH, &brush, nullptr, origin);
  std::vector<BYTE> out(size + 1);  // placed at an odd offset, as inside a driver's object
  EXPECT_EQ(DMREALIZEOBJECT(dev, OBJ_BRUSH, &brush, out.data() + 1, origin), size);
  return out;
}

// For vectors from RealizeBrush; a realised pen starts at byte 0 and is cast directly. The pointer
// lasts no longer than the vector.
const DIBBRUSH* AsBrush(const std::vector<BYTE>& v) { return reinterpret_cast<const DIBBRUSH*>(v.data() + 1); }

TEST(DmRealize, SizesOfPensAndBrushes) {
  Target t(Mono(8, 8));
  DDILOGPEN pen{};
  EXPECT_EQ(DMREALIZEOBJECT(&t.header, OBJ_PEN, &pen, nullptr, nullptr), sizeof(DIBPEN));
  DDILOGBRUSH solid{};
  EXPECT_EQ(DMREALIZEOBJECT(&t.header, OBJ_BRUSH, &solid, nullptr, nullptr), sizeof(DIBBRUSH));
  DDILOGBRUSH hatch{};
  hatch.lbStyle = BS_HATCHED;
  // Pattern data follows the DIBBRUSH at 4 bytes an entry: 64 entries for a hatch, and 4 * 2 = 8
  // for the 4 x 2 pattern below.
  EXPECT_EQ(DMREALIZEOBJECT(&t.header, OBJ_BRUSH, &hatch, nullptr, nullptr), sizeof(DIBBRUSH) + 64 * 4);
  Target pattern(Mono(4, 2));
  DDILOGBRUSH pat{};
  pat.lbStyle = BS_PATTERN;
  pat.lbPattern = &pattern.header;
  EXPECT_EQ(DMREALIZEOBJECT(&t.header, OBJ_BRUSH, &pat, nullptr, nullptr), sizeof(DIBBRUSH) + 8 * 4);
  // A size of 0 means failure, here for a pattern brush with no bitmap and then for a style that
  // is not realised.
  pat.lbPattern = nullptr;
  EXPECT_EQ(DMREALIZEOBJECT(&t.header, OBJ_BRUSH, &pat, nullptr, nullptr), 0u);
  DDILOGBRUSH odd{};
  odd.lbStyle = 9;
  EXPECT_EQ(DMREALIZEOBJECT(&t.header, OBJ_BRUSH, &odd, nullptr, nullptr), 0u);
  // A negated object type asks for deletion, so the answer is 1 for success and not a size.
  EXPECT_EQ(DMREALIZEOBJECT(&t.header, -OBJ_PEN, &pen, nullptr, nullptr), 1u);
  // A device record (first word not 0) is no bitmap.
  GDIBITMAP device = t.header;
  device.bmType = 1;
  EXPECT_EQ(DMREALIZEOBJECT(&device, OBJ_PEN, &pen, nullptr, nullptr), 0u);
}

TEST(DmOutput, RectangleWithPenAndBrushOnMonochrome) {
  Target t(Mono(6, 5, 1));
  auto pen = RealizePen(&t.header, PS_SOLID, 1, 0);
  DDILOGBRUSH gray{};
  gray.lbStyle = BS_SOLID;
  gray.lbColor = RGB(40, 40, 40);  // nearest: black
  auto brush = RealizeBrush(&t.header, gray);
  DRAWMODE dm = Mode();
  POINTS pts[2] = {{0, 0}, {4, 3}};
  EXPECT_EQ(DMOUTPUT(&t.header, OS_RECTANGLE, 2, pts, reinterpret_cast<DIBPEN*>(pen.data()), AsBrush(brush), &dm,
                     nullptr),
            1);
  // X marks pixels of value 0. The corner (4, 3) is exclusive: with a pen the rectangle covers
  // columns 0 to 3 and rows 0 to 2.
  EXPECT_EQ(Picture(t.s(), 0), "XXXX../XXXX../XXXX../....../......");
  // An output style the engine does not draw gives -1, while the begin-scan call succeeds with no
  // points at all.
  EXPECT_EQ(DMOUTPUT(&t.header, 2, 2, pts, nullptr, nullptr, &dm, nullptr), -1);
  EXPECT_EQ(DMOUTPUT(&t.header, OS_BEGINNSCAN, 0, nullptr, nullptr, nullptr, &dm, nullptr), 1);
}

TEST(DmOutput, ScanlinesUnderARegionClip) {
  Target t(Mono(10, 3, 1));
  DDILOGBRUSH black{};
  auto brush = RealizeBrush(&t.header, black);
  DRAWMODE dm = Mode();
  // Region: one scan over rows 0..3 with walls (1,3) and (6,9).
  SHORT scan[] = {4, 0, 3, 1, 3, 6, 9, 4};
  // The scan record reads: number of wall values, top, bottom, the walls, then the number again.
  // rcBound encloses the walls, from 1 to 9.
  CLIPREGION region{};
  region.wFlag = CLIPREGION_FLAG;
  region.rcBound = RECTS{1, 0, 9, 3};
  region.nScans = 1;
  region.lpScans = reinterpret_cast<const BYTE*>(scan);
  // The first point carries the row in its second member; the next holds a segment as start and
  // end. The count of 2 passed below covers these two, not the trailing point.
  POINTS line[3] = {{0, 1}, {0, 10}, {0, 0}};  // row 1, segment 0..10
  // Segment 0..10 cut by the walls leaves columns 1 to 2 and 6 to 8, right walls being exclusive.
  EXPECT_EQ(DMOUTPUT(&t.header, OS_SCANLINES, 2, line, nullptr, AsBrush(brush), &dm, &region), 1);
  EXPECT_EQ(Picture(t.s(), 0), "........../.XX...XXX./..........");
  // A rectangle clip in the RECTS form.
  RECTS rect{0, 0, 2, 3};
  POINTS all[2] = {{0, 0}, {10, 3}};
  // With no pen the rectangle loses its last row: corners (0, 0) and (10, 3) fill rows 0 and 1, so
  // row 2 stays white although the clip reaches it. Row 1 gains column 0 next to the pixels drawn
  // before.
  EXPECT_EQ(DMOUTPUT(&t.header, OS_RECTANGLE, 2, all, nullptr, AsBrush(brush), &dm, &rect), 1);
  EXPECT_EQ(Picture(t.s(), 0), "XX......../XXX...XXX./..........");
}

TEST(DmOutput, ScanListFillsEveryPair) {
  Target t(Mono(8, 4, 1));
  DDILOGBRUSH black{};
  auto brush = RealizeBrush(&t.header, black);
  DRAWMODE dm = Mode();
  SHORT scans[] = {2, 0, 2, 1, 3, 2, /**/ 4, 2, 4, 0, 1, 5, 8, 4};
  // The count is the number of scan records, not of points. Records vary in length: the first has
  // one pair and takes 6 values, the second has two pairs and takes 8.
  EXPECT_EQ(DMOUTPUT(&t.header, OS_POLYSCANLINE, 2, reinterpret_cast<POINTS*>(scans), nullptr, AsBrush(brush), &dm,
                     nullptr),
            1);
  EXPECT_EQ(Picture(t.s(), 0), ".XX...../.XX...../X....XXX/X....XXX");
}

TEST(DmOutput, PolyPolygonArguments) {
  Target t(Mono(10, 10, 1));
  DDILOGBRUSH black{};
  auto brush = RealizeBrush(&t.header, black);
  DRAWMODE dm = Mode();
  DWORD counts[2] = {4, 4};
  // Both squares run in the same direction, so the hole comes from the alternate rule; a winding
  // fill would cover it. That leaves 8 * 8 - 4 * 4 = 48 pixels.
  POINTS pts[8] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
  POLYPOLYARGS args{counts, pts};
  // For this style the points argument carries a POLYPOLYARGS, and the count is the number of
  // polygons.
  EXPECT_EQ(DMOUTPUT(&t.header, OS_ALTPOLYPOLYGON, 2, reinterpret_cast<POINTS*>(&args), nullptr, AsBrush(brush), &dm,
                     nullptr),
            1);
  EXPECT_EQ(Count(t.s(), 0), 48);
}

TEST(DmPixel, SetReadAndBounds) {
  Target t(Canvas24(4, 4));
  DRAWMODE dm = Mode();
  // A draw mode makes the call a write that returns 1; a null one makes it a read that returns the
  // colour. COLORREF has red in its low byte, whereas ReadPixel gives red in the high one, hence
  // 0x4080FF.
  EXPECT_EQ(DMPIXEL(&t.header, 1, 2, RGB(0x40, 0x80, 0xFF), &dm), 1u);
  EXPECT_EQ(DMPIXEL(&t.header, 1, 2, 0, nullptr), DWORD(RGB(0x40, 0x80, 0xFF)));
  EXPECT_EQ(ReadPixel(t.s(), 1, 2), 0x4080FFu);
  // Outside the bitmap the answer is 0x80000000 for reads and writes alike, a value no RGB colour
  // has.
  EXPECT_EQ(DMPIXEL(&t.header, 4, 0, 0, nullptr), 0x80000000u);
  EXPECT_EQ(DMPIXEL(&t.header, -1, 0, 0, &dm), 0x80000000u);
  // R2_NOT inverts what is there and ignores the colour passed: 0x4080FF becomes 0xBF7F00.
  dm.Rop2 = R2_NOT;
  EXPECT_EQ(DMPIXEL(&t.header, 1, 2, 0, &dm), 1u);
  EXPECT_EQ(ReadPixel(t.s(), 1, 2), 0xBF7F00u);
}

TEST(DmColorInfo, NearestOnMonochrome) {
  Target t(Mono(2, 2));
  DWORD phys = 7;
  EXPECT_EQ(DMCOLORINFO(&t.header, RGB(200, 190, 180), &phys), DWORD(RGB(255, 255, 255)));
  EXPECT_EQ(phys, 1u);
  EXPECT_EQ(DMCOLORINFO(&t.header, RGB(90, 0, 200), &phys), 0u);
  EXPECT_EQ(phys, 0u);
  // With a null output the second argument is a physical colour: 1 is white here, though as an RGB
  // value it would be nearly black.
  EXPECT_EQ(DMCOLORINFO(&t.header, 1, nullptr), DWORD(RGB(255, 255, 255)));
  // RGBQUAD runs blue, green, red, so the entries are black, red, green and blue, and the greenish
  // colour below maps to index 2.
  RGBQUAD table[4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  auto four = Bitmap::Create(2, 2, 4, table, 4);
  Target p(four);
  EXPECT_EQ(DMCOLORINFO(&p.header, RGB(10, 240, 20), &phys), DWORD(RGB(0, 255, 0)));
  EXPECT_EQ(phys, 2u);
}

TEST(DmScanLR, FindsColourAndItsEnd) {
  Target t(Mono(8, 1, 0));
  for (int x : {3, 4}) WritePixel(t.s(), x, 0, 1);
  // The row is 00011000. The search includes the starting pixel and runs right unless SCANLR_LEFT
  // is set; SCANLR_NOTCOLOR looks for the first pixel that differs. No match, or a start outside
  // the row, gives -1.
  EXPECT_EQ(DMSCANLR(&t.header, 0, 0, 1, 0), 3);
  EXPECT_EQ(DMSCANLR(&t.header, 3, 0, 1, SCANLR_NOTCOLOR), 5);
  EXPECT_EQ(DMSCANLR(&t.header, 7, 0, 1, SCANLR_LEFT), 4);
  EXPECT_EQ(DMSCANLR(&t.header, 2, 0, 1, SCANLR_LEFT), -1);
  EXPECT_EQ(DMSCANLR(&t.header, 5, 0, 0, SCANLR_NOTCOLOR), -1);
  EXPECT_EQ(DMSCANLR(&t.header, 9, 0, 1, 0), -1);
}

TEST(DmBlit, PatternSourceAndDevice) {
  Target dst(Mono(8, 1, 1));
  Target src(Mono(8, 1, 0));
  DRAWMODE dm = Mode();
  EXPECT_TRUE(DMBITBLT(&dst.header, 2, 0, &src.header, 0, 0, 3, 1, SRCCOPY, nullptr, &dm));
  EXPECT_EQ(Picture(dst.s(), 0), "..XXX...");
  GDIBITMAP device = src.header;
  device.bmType = 1;
  EXPECT_FALSE(DMBITBLT(&dst.header, 0, 0, &device, 0, 0, 3, 1, SRCCOPY, nullptr, &dm));
  Target pattern(Mono(2, 1, 1));
  WritePixel(pattern.s(), 0, 0, 0);
  DDILOGBRUSH pat{};
  pat.lbStyle = BS_PATTERN;
  pat.lbPattern = &pattern.header;
  // The origin puts the pattern's black column 0 on destination x = 1, so odd columns turn black.
  // With the origin at 0 the even ones would.
  POINTS origin{1, 0};
  auto brush = RealizeBrush(&dst.header, pat, &origin);
  EXPECT_TRUE(DMBITBLT(&dst.header, 0, 0, nullptr, 0, 0, 8, 1, PATCOPY, AsBrush(brush), &dm));
  EXPECT_EQ(Picture(dst.s(), 0), ".X.X.X.X");
}

TEST(DmStretch, BitmapAndDib) {
  Target src(Mono(2, 1, 0));
  WritePixel(src.s(), 1, 0, 1);
  Target dst(Mono(4, 2, 0));
  DRAWMODE dm = Mode();
  // Both axes double: source pixels 0 and 1 become two columns each, repeated on both rows. The
  // picture marks value 1 this time.
  EXPECT_EQ(DMSTRETCHBLT(&dst.header, 0, 0, 4, 2, &src.header, 0, 0, 2, 1, SRCCOPY, nullptr, &dm, nullptr), 1);
  EXPECT_EQ(Picture(dst.s(), 1), "..XX/..XX");

  // A 24-bit bottom-up DIB of 2x2: bottom row red, blue; top row white, black.
  struct {
    BITMAPINFOHEADER h;
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Two pixels take 6 bytes and rows are padded to 8, so the upper image row starts at byte 8.
  // Bytes run blue, green, red.
  uint8_t bits[16] = {0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0};
  Target colour(Canvas24(2, 2, 0x808080));
  // The second argument picks the direction: 0 draws the DIB into the bitmap, 1 further down reads
  // the bitmap into the DIB. The result is the number of rows handled.
  EXPECT_EQ(DMSTRETCHDIBITS(&colour.header, 0, 0, 0, 2, 2, 0, 0, 2, 2, bits, reinterpret_cast<BITMAPINFO*>(&info),
                            nullptr, SRCCOPY, nullptr, &dm, nullptr),
            2);
  EXPECT_EQ(ReadPixel(colour.s(), 0, 0), 0xFFFFFFu);
  EXPECT_EQ(ReadPixel(colour.s(), 1, 0), 0x000000u);
  EXPECT_EQ(ReadPixel(colour.s(), 0, 1), 0xFF0000u);
  EXPECT_EQ(ReadPixel(colour.s(), 1, 1), 0x0000FFu);
  // The bottom source row alone (DIB row 0) onto the top of the bitmap.
  EXPECT_EQ(DMSTRETCHDIBITS(&colour.header, 0, 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(&info),
                            nullptr, SRCCOPY, nullptr, &dm, nullptr),
            1);
  // Source y counts from the DIB's bottom row, so y = 0 with height 1 takes the red row.
  EXPECT_EQ(ReadPixel(colour.s(), 0, 0), 0xFF0000u);

  // And back: the bitmap read into the DIB.
  uint8_t out[16] = {};
  // Marks the top-left pixel so the read back can tell the rows apart; the bottom row still holds
  // red from the first, two-row draw.
  WritePixel(colour.s(), 0, 0, 0x00FF00);
  EXPECT_EQ(DMSTRETCHDIBITS(&colour.header, 1, 0, 0, 2, 2, 0, 0, 2, 2, out, reinterpret_cast<BITMAPINFO*>(&info),
                            nullptr, SRCCOPY, nullptr, &dm, nullptr),
            2);
  EXPECT_EQ(out[8 + 1], 255);  // top-left pixel is the first of the DIB's last row: green
  EXPECT_EQ(out[0 + 2], 255);  // bottom-left stays red
}

TEST(DmBitmaps, DeviceColourBitmapsHaveThreePlanes) {
  // A driver's colour bitmap: 3 planes of 8 bits, rows of 3 * bmWidthBytes.
  std::vector<uint8_t> rows(3 * 4 * 2, 0);
  GDIBITMAP b{};
  b.bmWidth = 3;
  b.bmHeight = 2;
  b.bmWidthBytes = 4;
  b.bmPlanes = 3;
  b.bmBitsPixel = 8;
  b.bmScanSegment = 2;
  b.bmBits = rows.data();
  DRAWMODE dm = Mode();
  // Pixel (2, 1) lies at 1 * 12 + 2 * 3 = 18: the colour bytes sit side by side in blue, green,
  // red order, not in separate planes.
  EXPECT_EQ(DMPIXEL(&b, 2, 1, RGB(1, 2, 3), &dm), 1u);
  EXPECT_EQ(rows[12 + 6], 3);  // blue
  EXPECT_EQ(rows[12 + 8], 1);  // red
  Surface s;
  // The three planes of 8 bits are seen as one 24-bit surface, with a stride of 3 * 4 = 12. Two
  // planes have no such form and are refused.
  ASSERT_TRUE(SurfaceOfBitmap(&b, &s));
  EXPECT_EQ(s.bpp, 24);
  EXPECT_EQ(s.stride, 12);
  b.bmPlanes = 2;
  EXPECT_FALSE(SurfaceOfBitmap(&b, &s));
}

}  // namespace
}  // namespace mfp::test
