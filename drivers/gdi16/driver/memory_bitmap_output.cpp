// OUTPUT's scanlines and scan lists on the device's colour memory bitmaps,
// filled here with the brush.
#include <algorithm>

#include "memory_bitmap_draw.h"
#include "scanlines.h"

namespace imgdrv {

void FillRectMemoryBitmap(GDIBITMAP* bitmap, const RealizedBrush* brush, const DRAWMODE* drawMode, const RECT& rect) {
  PatternFillBitmap(bitmap, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, brush, drawMode);
}

INT OutputColourBitmap(GDIBITMAP* bitmap, int style, int count, const POINTS* points, const RealizedPen* pen,
                       const RealizedBrush* brush, const DRAWMODE* drawMode, const void* clip) {
  if (!IsColourBitmap(bitmap) || (style != OS_SCANLINES && style != OS_POLYSCANLINE)) return -1;
  if (!drawMode || drawMode->Rop2 != R2_COPYPEN) return -1;
  // Without a brush the segments take the pen's colour; without either
  // the colour is the engine's to choose.
  RealizedBrush penColour{};
  if (!brush) {
    if (!PenDraws(pen)) return -1;
    penColour.style = BS_SOLID;
    penColour.colour = (pen->penWord & metstream::kDirectColour ? pen->penWord : pen->record.colour) & 0x00FFFFFF;
    brush = &penColour;
  } else if (!DrawsBrush(brush)) {
    return -1;  // hatches, as for BITBLT
  }
  // The clip's pieces are cut to the bitmap, which stands for the page.
  PDEVICE bounds{};
  bounds.rcPage = RECTS{0, 0, SHORT(std::min<LONG>(bitmap->bmWidth, 0x7FFF)),
                        SHORT(std::min<LONG>(bitmap->bmHeight, 0x7FFF))};
  const RECT whole{0, 0, bitmap->bmWidth, bitmap->bmHeight};
  ForEachScanPair(style, count, points, [&](const RECT& r) {
    return ForEachClipPiece(&bounds, clip, Intersect(r, whole), [&](const RECT& piece) {
      FillRectMemoryBitmap(bitmap, brush, drawMode, piece);
      return true;
    });
  });
  return 1;
}

}  // namespace imgdrv
