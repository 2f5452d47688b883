// Row readers: the rows of a rectangle of a DIB or of a memory bitmap,
// always top row first, and the per-row conversions the bitmap writer
// chains (to 24-bit colour, to one bit, to 8-bit gray; the chains
// themselves, with the tests for black-and-white and single-colour sources,
// are row_filters.h).
//
// Everything is bounded by the source it comes from: a DIB header is
// checked before its rows are touched (planes, depth, sizes that fit),
// palette counts are clamped to the depth, run-length data must end inside
// its stated size, and rectangles are intersected with the image.
#pragma once

#include <cstddef>
#include <vector>

#include "pdevice.h"
#include "win/ddi.h"
#include "win/gdi.h"

namespace imgdrv {

// A checked view of a DIB.
struct DibSource {
  BITMAPINFOHEADER header{};
  const BYTE* palette = nullptr;  // paletteCount entries of blue, green, red, 0 (bit fields: the 3 masks)
  DWORD paletteCount = 0;
  const BYTE* bits = nullptr;
  size_t stride = 0;              // bytes of a row in memory
  LONG width = 0, height = 0;     // height: rows, positive
  bool bottomUp = true;
  int bpp = 0;
  size_t dataSize = 0;            // run-length data: the bytes up to and with its end code
  bool runLength() const { return header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4; }
  // Row y counted from the image's top.
  const BYTE* TopRow(LONG y) const { return bits + stride * size_t(bottomUp ? height - 1 - y : y); }
};

// False for a header the writer cannot read safely: not 1 plane, a depth
// other than 1, 4, 8, 16, 24, 32, an empty or oversized image, an unknown
// compression, run-length data of the wrong depth or without its end code
// inside biSizeImage.
bool OpenDib(const BITMAPINFO* info, const void* bits, DibSource* out);

// The bytes of a run-length image up to and with its end-of-bitmap code,
// or 0 when the codes run past `size` (or the image never ends).
size_t RunLengthSize(const BYTE* data, size_t size, bool fourBit);

// A rectangle of rows, top row first: left, top (from the image's top),
// width, height.
struct RowRect {
  LONG left = 0, top = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};
// A rectangle given in the source's own rows (a bottom-up DIB counts them
// from its bottom) as rows from the top, intersected with the image.
RowRect DibRowRect(const DibSource& dib, const RECT& memoryRect);
// And back: the rectangle in the source's own rows.
RECT MemoryRect(const DibSource& dib, const RowRect& r);

// A source of rows: a DIB or a memory bitmap (1 bit, or 24-bit BGR).
struct RowSource {
  const BYTE* (*row)(const void* self, LONG y) = nullptr;  // row y from the top
  const void* self = nullptr;
  int bpp = 0;
};
RowSource DibRows(const DibSource& dib);
RowSource BitmapRows(const GDIBITMAP& bitmap);

// Bytes of a padded row.
inline size_t PaddedRow(LONG width, int bpp) { return (size_t(width) * size_t(bpp) + 31) / 32 * 4; }

// Pixels [left, left + width) of a row of `bpp` bits, to the start of `out`
// (whole bytes; the rest of `out` is left as it is).
void CopyPixels(const BYTE* row, int bpp, LONG left, LONG width, BYTE* out);

// Conversions of `width` pixels. Gray is (74 R + 155 G + 27 B) >> 8.
BYTE GrayOf(BYTE blue, BYTE green, BYTE red);
void Rgb24ToMono(const BYTE* in, LONG width, BYTE* out);   // white 1, black 0
void Rgb24ToGray(const BYTE* in, LONG width, BYTE* out);
void Rgb32ToRgb24(const BYTE* in, LONG width, BYTE* out);
void Rgb32ToGray(const BYTE* in, LONG width, BYTE* out);
void Index8Lookup(const BYTE* in, LONG width, const BYTE (&table)[256], BYTE* out);  // gray
void Index8ToMono(const BYTE* in, LONG width, const BYTE (&table)[256], BYTE* out);  // table: 1 white

}  // namespace imgdrv
