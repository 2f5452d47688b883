// The device's own drawing on its 24-bit colour memory bitmaps (three
// planes of bytes: blue, green, red per pixel): fills with black, white or
// a brush, copies between colour bitmaps (safe when they overlap), one-bit
// sources expanded in the draw mode's colours, and pixels. Every rectangle
// is cut to the bitmaps it touches. What these routines do not cover (other
// raster operations, 1-bit destinations, raw operations other than copying,
// hatches) stays the DIB engine's, which draws every operation exactly.
#pragma once

#include "pdevice.h"
#include "pens_brushes.h"
#include "win/ddi.h"

namespace imgdrv {

// A colour memory bitmap the routines can walk: 3 planes of 8 bits, rows
// holding its width.
bool IsColourBitmap(const GDIBITMAP* bitmap);

void FillBitmapBlack(GDIBITMAP* bitmap, LONG x, LONG y, LONG width, LONG height);
void FillBitmapWhite(GDIBITMAP* bitmap, LONG x, LONG y, LONG width, LONG height);
// Each row gets the brush as it lies on that row from column x (patterns
// stay aligned to the bitmap's origin); nothing for a null or hollow brush.
void PatternFillBitmap(GDIBITMAP* bitmap, LONG x, LONG y, LONG width, LONG height, const RealizedBrush* brush,
                       const DRAWMODE* drawMode);
// 0 bits in the draw mode's text colour, 1 bits in its background colour.
void ExpandMonoToBitmap(GDIBITMAP* dst, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width,
                        LONG height, const DRAWMODE* drawMode);
void CopyBitmap24(GDIBITMAP* dst, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width,
                  LONG height);

// The brushes the device lays itself, as the DIB engine does: none, solid,
// hollow, and patterns of 1 bit or of its 24-bit colour. Hatches are the
// engine's: the device's own hatch table (lines two pixels wide, as its
// pages print them, gaps in the colour the brush was realised with) is not
// the one GDI draws into bitmaps (lines one pixel wide, gaps in the draw
// mode's background or left as they are when it is transparent).
bool DrawsBrush(const RealizedBrush* brush);

// BITBLT onto a colour memory bitmap: WHITENESS, BLACKNESS, SRCCOPY from a
// 1-bit or colour source and PATCOPY of a brush the device lays are drawn
// here (1); -1 hands anything else to the DIB engine.
INT BltMemoryBitmap(GDIBITMAP* dst, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width,
                    LONG height, DWORD rop, const RealizedBrush* brush, const DRAWMODE* drawMode);
// OUTPUT's rectangle fill: the brush over the rectangle, cut to the bitmap.
void FillRectMemoryBitmap(GDIBITMAP* bitmap, const RealizedBrush* brush, const DRAWMODE* drawMode, const RECT& rect);
// OUTPUT on a colour memory bitmap: scanlines and scan lists copied with a
// brush the device lays (or, without a brush, the pen's colour) are filled
// here, each segment cut to the clip and the bitmap (1); -1 hands anything
// else to the DIB engine (other styles, raw operations, hatches).
INT OutputColourBitmap(GDIBITMAP* bitmap, int style, int count, const POINTS* points, const RealizedPen* pen,
                       const RealizedBrush* brush, const DRAWMODE* drawMode, const void* clip);

// PIXEL on a colour memory bitmap: with a draw mode that copies, sets the
// pixel (1); without one, answers its colour (red in the low byte). False
// in `handled` for what the DIB engine is to do (a pixel outside, another
// raw operation).
DWORD PixelMemoryBitmap(GDIBITMAP* bitmap, LONG x, LONG y, DWORD colour, const DRAWMODE* drawMode, bool* handled);

}  // namespace imgdrv
