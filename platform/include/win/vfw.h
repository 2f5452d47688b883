// DrawDib: drawing packed DIBs (information header, colour table, bits)
// into a device context, over the GDI layer's StretchDIBits.
//
// A DrawDib handle keeps nothing but that it is open; DrawDibDraw draws
// the source rectangle (from the image's top left) of the DIB stretched to
// the target (a target width or height of -1 takes the source's, a source
// one of -1 the whole image's), with halftone stretching for DDF_HALFTONE.
// The header is checked (its size, one plane, 1, 4, 8, 16, 24 or 32 bits,
// uncompressed or bit fields, sides within 32767) and the source rectangle
// cut to the image, so a malformed header draws nothing. The bits are read
// as far as the header says (as on Windows): a caller holding a DIB of
// untrusted origin checks it against its block with mfp::PackedDibFits.
// Answers TRUE when something was drawn.
#pragma once

#include "win/gdi.h"

typedef struct mfp_drawdib* HDRAWDIB;

#define DDF_UPDATE 0x0002
#define DDF_SAME_HDC 0x0004
#define DDF_SAME_DRAW 0x0008
#define DDF_DONTDRAW 0x0010
#define DDF_BACKGROUNDPAL 0x0200
#define DDF_HALFTONE 0x1000

namespace mfp {

// Whether a packed DIB of `size` bytes (information header, colour table,
// bits) holds everything its header describes.
bool PackedDibFits(const BITMAPINFOHEADER* dib, size_t size);

}  // namespace mfp

extern "C" {

HDRAWDIB DrawDibOpen(void);
BOOL DrawDibClose(HDRAWDIB hdd);
BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst, const BITMAPINFOHEADER* lpbi,
                 LPCVOID lpBits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT wFlags);

}  // extern "C"
