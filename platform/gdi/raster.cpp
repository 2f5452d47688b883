// Shapes turned into runs of pixels through the DIB engine, strip by strip.
#include "raster.h"

#include <algorithm>

namespace mfp::gdi::host {
namespace {

constexpr long kStripPixels = 1L << 20;

}  // namespace

// Each strip is drawn with the whole shape moved so that the strip's first row lands on row 0: for
// a strip at device row 140, dy is -140. An empty box, or one wider than 65534 pixels, emits
// nothing.
void RasterRuns(const RECT& box, const RGBQUAD* palette, int paletteSize, const StripDraw& draw, const RunSink& emit) {
  long width = long(box.right) - box.left, height = long(box.bottom) - box.top;
  if (width <= 0 || height <= 0 || width > 0x7FFF * 2L) return;
  // A strip holds at most kStripPixels pixels: a width of 1024 gives up to 1024 rows, and the
  // widest box still gets 16.
  int rows = int(std::max(1L, std::min(height, kStripPixels / width)));
  std::vector<uint32_t> row(static_cast<size_t>(width));
  for (long top = box.top; top < box.bottom; top += rows) {
    int h = int(std::min<long>(rows, box.bottom - top));
    auto strip = Bitmap::Create(int(width), h, 8, palette, paletteSize);
    if (!strip) return;
    Surface& s = strip->surface();
    draw(s, -box.left, int(-top));
    for (int y = 0; y < h; ++y) {
      ReadRow(s, 0, y, int(width), row.data());
      for (long x = 0; x < width;) {
        uint32_t v = row[size_t(x)];
        long end = x + 1;
        while (end < width && row[size_t(end)] == v) ++end;
        // Strip columns and rows go back to device coordinates here.
        if (v) emit(v, int(top + y), int(box.left + x), int(box.left + end));
        x = end;
      }
    }
  }
}

std::vector<POINT> Shifted(const std::vector<POINT>& points, int dx, int dy) {
  std::vector<POINT> out(points);
  for (POINT& p : out) p.x += dx, p.y += dy;
  return out;
}

}  // namespace mfp::gdi::host
