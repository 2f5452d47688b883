// Whether a page side draws only black and white (solid black or white
// brushes, pens and text, and 1-bit bitmaps of black and white): then a
// 1-bit strip holds exactly the pixels a 24-bit one would (every raster
// operation on black and white gives black or white, bit for bit the same
// at either depth).
#include "paint.h"
#include "side.h"

namespace imgraster {

using namespace metstream;

namespace {

bool BlackOrWhite(COLORREF colour) { return colour == RGB(0, 0, 0) || colour == RGB(255, 255, 255); }

// A brush reference: none, or a solid black or white (a pattern may hold
// any colour).
bool PlainBrush(uint32_t reference, bool colourPage) {
  return reference == 0 || (IsDirectColour(reference) && BlackOrWhite(ColourOf(reference, colourPage)));
}

bool PlainPen(uint32_t reference, const PageObjects& objects, bool colourPage) {
  if (reference == 0) return true;
  if (IsDirectColour(reference)) return BlackOrWhite(ColourOf(reference, colourPage));
  const Record* pen = objects.Pen(reference);
  return pen && BlackOrWhite(ColourOf(RecordAs<MetPen>(*pen).colour, colourPage));
}

// A 1-bit bitmap whose two colours are black or white (a stretch of it,
// in any mode, takes one of its pixels or combines its bits).
bool PlainBitmap(uint32_t id, const PageObjects& objects) {
  const Dib* dib = objects.bitmaps().Find(id);
  if (!dib || dib->info.size() < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& h = dib->header()->bmiHeader;
  const size_t colours = h.biClrUsed ? h.biClrUsed : 2;
  if (h.biBitCount != 1 || h.biCompression != BI_RGB || colours != 2 || dib->info.size() < h.biSize + 4 * colours)
    return false;
  for (size_t i = 0; i < colours; ++i) {
    const uint8_t* e = dib->info.data() + h.biSize + 4 * i;
    if (!BlackOrWhite(RGB(e[2], e[1], e[0]))) return false;
  }
  return true;
}

bool DrawsBlackAndWhite(const Record& r, const PageObjects& objects, bool colourPage) {
  switch (r.baseType()) {
    case kMetSolidRect: return PlainBrush(RecordAs<MetSolidRect>(r).brush, colourPage);
    case kMetFillRect: {
      const MetFillRect rec = RecordAs<MetFillRect>(r);
      return PlainBrush(rec.brush, colourPage) && PlainPen(rec.pen, objects, colourPage);
    }
    case kMetLine: return PlainPen(RecordAs<MetLine>(r).pen, objects, colourPage);
    case kMetPolyOutput: {
      const MetPolyOutput rec = RecordAs<MetPolyOutput>(r);
      return PlainBrush(rec.brush, colourPage) && PlainPen(rec.pen, objects, colourPage);
    }
    case kMetBitBlt: {
      const MetBitBlt rec = RecordAs<MetBitBlt>(r);
      return (rec.bitmap == 0 || PlainBitmap(rec.bitmap, objects)) && PlainBrush(rec.brush, colourPage);
    }
    case kMetStretchBlt: {
      const MetStretchBlt rec = RecordAs<MetStretchBlt>(r);
      return PlainBitmap(rec.bitmap, objects) && PlainBrush(rec.brush, colourPage);
    }
    case kMetText: return PlainBrush(RecordAs<MetText>(r).brush, colourPage);
    default: return true;               // draws nothing
  }
}

}  // namespace

bool SideDrawing::BlackAndWhite(bool colourPage) const {
  for (const Drawing& d : drawings_)
    if (!DrawsBlackAndWhite(*d.record, *d.objects, colourPage)) return false;
  return true;
}

}  // namespace imgraster
