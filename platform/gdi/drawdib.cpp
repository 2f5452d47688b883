// DrawDib over the GDI layer (win/vfw.h): a checked header, the source
// rectangle cut to the image and turned into StretchDIBits' terms.
#include <algorithm>
#include <cstdlib>

#include "win/dibengine.h"
#include "win/vfw.h"

// The state behind an HDRAWDIB. DrawDibOpen allocates it and DrawDibClose frees it, so a handle
// must not be used after closing.
struct mfp_drawdib {
  bool open = true;
};

namespace mfp {
namespace {

constexpr long kMostSide = 32767;

bool DepthKnown(WORD bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Accepts uncompressed and bit-field images; run-length ones are refused. Limiting the sides to
// 32767 keeps the largest image, 32 bits deep, just under 4 GB.
bool HeaderUsable(const BITMAPINFOHEADER* h) {
  return h && h->biSize >= sizeof(BITMAPINFOHEADER) && h->biSize <= 4096 && h->biPlanes == 1 &&
         DepthKnown(h->biBitCount) && (h->biCompression == BI_RGB || h->biCompression == BI_BITFIELDS) &&
         h->biWidth > 0 && h->biWidth <= kMostSide && h->biHeight != 0 && std::labs(h->biHeight) <= kMostSide;
}

// Bytes of colour table (and bit masks) behind the header.
size_t TableBytes(const BITMAPINFOHEADER* h) {
  // Three 4-byte masks follow a header of the basic size. A longer header adds nothing here.
  size_t masks = h->biCompression == BI_BITFIELDS && h->biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
  size_t colours = h->biClrUsed ? h->biClrUsed : (h->biBitCount <= 8 ? size_t(1) << h->biBitCount : 0);
  if (h->biBitCount > 8 && !h->biClrUsed) colours = 0;
  // The table is counted as at most 256 entries, whatever biClrUsed claims.
  return masks + std::min<size_t>(colours, 256) * sizeof(RGBQUAD);
}

}  // namespace

// Tells whether header, tables and pixels all lie within size bytes. The size is compared first,
// so the header is not read from a block too short to hold it.
bool PackedDibFits(const BITMAPINFOHEADER* dib, size_t size) {
  if (size < sizeof(BITMAPINFOHEADER) || !HeaderUsable(dib) || dib->biSize > size) return false;
  const size_t bits = gdi::DibRowBytes(int(dib->biWidth), dib->biBitCount) * size_t(std::labs(dib->biHeight));
  const size_t before = dib->biSize + TableBytes(dib);
  // Subtracting after the first test cannot wrap, whereas adding bits to before might.
  return before <= size && bits <= size - before;
}

}  // namespace mfp

extern "C" HDRAWDIB DrawDibOpen(void) { return new mfp_drawdib; }

extern "C" BOOL DrawDibClose(HDRAWDIB hdd) {
  if (!hdd) return FALSE;
  delete hdd;
  return TRUE;
}

extern "C" BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                            const BITMAPINFOHEADER* lpbi, LPCVOID lpBits, int xSrc, int ySrc, int dxSrc, int dySrc,
                            UINT wFlags) {
  if (!hdd || !hdd->open || !hdc || !lpBits || !mfp::HeaderUsable(lpbi)) return FALSE;
  // The arguments are still checked when nothing is to be drawn, so a bad header fails here too.
  if (wFlags & DDF_DONTDRAW) return TRUE;
  const long width = lpbi->biWidth, height = std::labs(lpbi->biHeight);
  // -1 stands for the full size. The source must be settled first, as the target takes its
  // defaults from it.
  if (dxSrc == -1) dxSrc = int(width);
  if (dySrc == -1) dySrc = int(height);
  if (dxDst == -1) dxDst = dxSrc;
  if (dyDst == -1) dyDst = dySrc;
  // The source rectangle cut to the image; the target shrinks with it.
  const long left = std::max<long>(xSrc, 0), top = std::max<long>(ySrc, 0);
  const long right = std::min<long>(long(xSrc) + dxSrc, width), bottom = std::min<long>(long(ySrc) + dySrc, height);
  if (dxSrc <= 0 || dySrc <= 0 || left >= right || top >= bottom) return FALSE;
  // The target is cut in proportion. With xSrc -10, dxSrc 100, dxDst 200 and an image 50 wide,
  // left is 0 and right 50, so the target starts 20 further right and is 100 wide.
  const int x = xDst + int((left - xSrc) * dxDst / dxSrc), y = yDst + int((top - ySrc) * dyDst / dySrc);
  const int cx = int((right - left) * dxDst / dxSrc), cy = int((bottom - top) * dyDst / dySrc);
  // StretchDIBits counts source rows from the bottom of a bottom-up image.
  const long srcY = lpbi->biHeight > 0 ? height - bottom : top;
  const int mode = SetStretchBltMode(hdc, (wFlags & DDF_HALFTONE) ? HALFTONE : COLORONCOLOR);
  // Rows 10 to 30 of a bottom-up image 100 high are asked for as srcY 70, while a top-down image
  // uses top unchanged.
  const int rows = StretchDIBits(hdc, x, y, cx, cy, int(left), int(srcY), int(right - left), int(bottom - top), lpBits,
                                 reinterpret_cast<const BITMAPINFO*>(lpbi), DIB_RGB_COLORS, SRCCOPY);
  // The stretch mode belongs to the caller's DC, so the earlier one is put back whether or not the
  // drawing worked.
  SetStretchBltMode(hdc, mode);
  return rows > 0;
}
