// The pixels a drawing of the DIB engine covers, found by drawing it into
// small scratch bitmaps strip by strip: GDI uses them where a device takes
// scanlines instead of a shape, and for regions made from shapes.
#pragma once

#include <functional>

#include "win/dibengine.h"

namespace mfp::gdi::host {

// draw(strip, dx, dy) draws into an 8-bit strip whose pixel (0, 0) is the
// device pixel (-dx, -dy), with the colour table given (value i is entry
// i). emit(value, y, x0, x1) then gets every run [x0, x1) of row y whose
// value is not 0, row after row from the top.
using StripDraw = std::function<void(Surface& strip, int dx, int dy)>;
using RunSink = std::function<void(uint32_t value, int y, int x0, int x1)>;
void RasterRuns(const RECT& box, const RGBQUAD* palette, int paletteSize, const StripDraw& draw, const RunSink& emit);

// Points moved by (dx, dy).
std::vector<POINT> Shifted(const std::vector<POINT>& points, int dx, int dy);

}  // namespace mfp::gdi::host
