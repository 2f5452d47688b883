// Fills, copies and pixels on the device's colour memory bitmaps.
#include <algorithm>
#include <cstring>
#include <vector>

#include "memory_bitmap_draw.h"

namespace imgdrv {
namespace {

// These are the high words of the GDI raster operation codes: SRCCOPY is 0x00CC0020, so its index
// is 0x00CC.
constexpr WORD kRopIndexWhiteness = 0x00FF, kRopIndexBlackness = 0x0000, kRopIndexSrcCopy = 0x00CC,
               kRopIndexPatCopy = 0x00F0;

// bmWidthBytes covers one plane, so a row with 300 bytes per plane and 3 planes takes 900 bytes.
// Pixel then finds (2, 1) at 900 + 6; it checks no bounds, so coordinates must be cut first.
size_t RowSize(const GDIBITMAP* b) { return size_t(b->bmWidthBytes) * b->bmPlanes; }
BYTE* Pixel(const GDIBITMAP* b, LONG x, LONG y) { return b->bmBits + RowSize(b) * size_t(y) + 3 * size_t(x); }
int Depth(const GDIBITMAP* b) { return b->bmPlanes * b->bmBitsPixel; }

// Cuts the rectangle at (x, y) to the bitmap, moving the source corner
// with it; false when nothing is left.
bool Cut(const GDIBITMAP* b, LONG& x, LONG& y, LONG& width, LONG& height, LONG* srcX = nullptr, LONG* srcY = nullptr) {
  // The part left of the bitmap is dropped from the width and skipped in the source: x -5, width
  // 20, source 10 become x 0, width 15, source 15. The source has to move before x is reset, and
  // the right edge is cut afterwards against the new x.
  if (x < 0) {
    width += x;
    if (srcX) *srcX -= x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    if (srcY) *srcY -= y;
    y = 0;
  }
  width = std::min<LONG>(width, b->bmWidth - x);
  height = std::min<LONG>(height, b->bmHeight - y);
  return width > 0 && height > 0;
}

// Cuts a transfer to both bitmaps.
bool CutTransfer(const GDIBITMAP* dst, LONG& x, LONG& y, const GDIBITMAP* src, LONG& srcX, LONG& srcY, LONG& width,
                 LONG& height) {
  // Each cut moves the other bitmap's corner by the same amount. The second cut can only shrink
  // the rectangle inwards, so the source part stays inside the source bitmap.
  return Cut(src, srcX, srcY, width, height, &x, &y) && Cut(dst, x, y, width, height, &srcX, &srcY);
}

void Fill(GDIBITMAP* b, LONG x, LONG y, LONG width, LONG height, BYTE value) {
  if (!IsColourBitmap(b) || !Cut(b, x, y, width, height)) return;
  // One byte value per fill is enough because black and white have three equal colour bytes.
  for (LONG row = 0; row < height; ++row) std::memset(Pixel(b, x, y + row), value, 3 * size_t(width));
}

}  // namespace

bool DrawsBrush(const RealizedBrush* brush) {
  // No brush counts as drawable: PatternFillBitmap then leaves the bitmap alone and
  // BltMemoryBitmap still answers 1.
  if (!brush) return true;
  const int depth = brush->pattern.bmPlanes * brush->pattern.bmBitsPixel;
  return brush->style == BS_SOLID || brush->style == BS_HOLLOW ||
         (brush->style == BS_PATTERN && (depth == 1 || depth == 24));
}

namespace {

// A COLORREF keeps red in the low byte while the bitmap stores blue first: 0x00112233 is written
// as 0x11, 0x22, 0x33.
void PutColour(BYTE* at, DWORD colour) { at[0] = BYTE(colour >> 16), at[1] = BYTE(colour >> 8), at[2] = BYTE(colour); }

}  // namespace

bool IsColourBitmap(const GDIBITMAP* b) {
  // The row size test keeps every pixel offset within its row. A bitmap of zero width or height
  // passes, and Cut then leaves nothing to draw.
  return b && b->bmBits && b->bmPlanes == 3 && b->bmBitsPixel == 8 && b->bmWidth >= 0 && b->bmHeight >= 0 &&
         RowSize(b) >= 3 * size_t(b->bmWidth);
}

void FillBitmapBlack(GDIBITMAP* bitmap, LONG x, LONG y, LONG width, LONG height) {
  Fill(bitmap, x, y, width, height, 0x00);
}

void FillBitmapWhite(GDIBITMAP* bitmap, LONG x, LONG y, LONG width, LONG height) {
  Fill(bitmap, x, y, width, height, 0xFF);
}

void PatternFillBitmap(GDIBITMAP* b, LONG x, LONG y, LONG width, LONG height, const RealizedBrush* brush,
                       const DRAWMODE* drawMode) {
  if (!brush || brush->style == BS_HOLLOW || !IsColourBitmap(b) || !Cut(b, x, y, width, height)) return;
  for (LONG row = 0; row < height; ++row) ExpandBrushRow(Pixel(b, x, y + row), x, y + row, width, brush, drawMode);
}

void ExpandMonoToBitmap(GDIBITMAP* dst, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width,
                        LONG height, const DRAWMODE* drawMode) {
  if (!IsColourBitmap(dst) || !src || !src->bmBits || Depth(src) != 1 ||
      RowSize(src) < (size_t(std::max<LONG>(src->bmWidth, 0)) + 7) / 8 ||
      !CutTransfer(dst, x, y, src, srcX, srcY, width, height))
    return;
  // Indexed by the source bit; without a draw mode, 0 bits become black and 1 bits white.
  BYTE entries[2][3];
  PutColour(entries[0], drawMode ? drawMode->TextColor : 0);
  PutColour(entries[1], drawMode ? drawMode->bkColor : 0xFFFFFF);
  for (LONG row = 0; row < height; ++row) {
    const BYTE* bits = src->bmBits + RowSize(src) * size_t(srcY + row);
    BYTE* out = Pixel(dst, x, y + row);
    for (LONG i = 0; i < width; ++i, out += 3) {
      const LONG sx = srcX + i;
      // The leftmost pixel is the highest bit of its byte: sx 10 reads byte 1 shifted right by 5.
      std::memcpy(out, entries[(bits[sx / 8] >> (7 - sx % 8)) & 1], 3);
    }
  }
}

void CopyBitmap24(GDIBITMAP* dst, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width,
                  LONG height) {
  if (!IsColourBitmap(dst) || !IsColourBitmap(src) || !CutTransfer(dst, x, y, src, srcX, srcY, width, height)) return;
  // Onto itself lower down, the rows go from the last to the first so that
  // none is overwritten before it is copied; memmove keeps each row whole.
  const bool upward = dst->bmBits == src->bmBits && y > srcY;
  for (LONG i = 0; i < height; ++i) {
    const LONG row = upward ? height - 1 - i : i;
    std::memmove(Pixel(dst, x, y + row), Pixel(src, srcX, srcY + row), 3 * size_t(width));
  }
}

INT BltMemoryBitmap(GDIBITMAP* dst, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width,
                    LONG height, DWORD rop, const RealizedBrush* brush, const DRAWMODE* drawMode) {
  if (!IsColourBitmap(dst)) return -1;
  // The high word alone selects the operation. The answer is 1 even when the rectangle is cut away
  // entirely, since nothing is then left for the engine to draw.
  switch (WORD(rop >> 16)) {
    case kRopIndexWhiteness: FillBitmapWhite(dst, x, y, width, height); return 1;
    case kRopIndexBlackness: FillBitmapBlack(dst, x, y, width, height); return 1;
    case kRopIndexPatCopy:
      if (!DrawsBrush(brush)) return -1;
      PatternFillBitmap(dst, x, y, width, height, brush, drawMode);
      return 1;
    case kRopIndexSrcCopy:
      if (src && src->bmBits && Depth(src) == 1) {
        ExpandMonoToBitmap(dst, x, y, src, srcX, srcY, width, height, drawMode);
        return 1;
      }
      if (IsColourBitmap(src)) {
        CopyBitmap24(dst, x, y, src, srcX, srcY, width, height);
        return 1;
      }
      return -1;
    default: return -1;
  }
}

DWORD PixelMemoryBitmap(GDIBITMAP* b, LONG x, LONG y, DWORD colour, const DRAWMODE* drawMode, bool* handled) {
  *handled = IsColourBitmap(b) && x >= 0 && y >= 0 && x < b->bmWidth && y < b->bmHeight &&
             (!drawMode || drawMode->Rop2 == R2_COPYPEN);
  // The 0 returned here is also the colour black, so callers must look at `handled` before using
  // the result.
  if (!*handled) return 0;
  BYTE* at = Pixel(b, x, y);
  // Reverses PutColour, so a pixel that was set reads back as the same 24-bit colour.
  if (!drawMode) return DWORD(at[2]) | DWORD(at[1]) << 8 | DWORD(at[0]) << 16;
  PutColour(at, colour);
  return 1;
}

}  // namespace imgdrv
