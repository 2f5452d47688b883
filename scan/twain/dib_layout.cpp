// The bitmap header and palette of the image.
#include "dib_layout.h"

#include <cstring>

#include "win/files.h"

// Turns the scan geometry into row size, image size and one byte block holding the bitmap header
// with its palette directly behind. The row size comes first since the image size builds on it,
// and the palette count sizes the zeroed block before the header and entries are written in.
DibLayout MakeDibLayout(const ScanGeometry& g) {
  DibLayout d;
  d.rowBytes = (g.bytesPerLine + 3) / 4 * 4;
  d.imageBytes = d.rowBytes * g.lines;
  d.paletteEntries = g.kind == kKindBlackWhite ? 2 : g.kind == kKindGray ? 256 : 0;
  d.header.assign(sizeof(BITMAPINFOHEADER) + d.paletteEntries * sizeof(RGBQUAD), 0);
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = static_cast<LONG>(g.width);
  h.biHeight = static_cast<LONG>(g.lines);  // bottom-up
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(g.bits);
  h.biCompression = 0;
  h.biSizeImage = d.imageBytes;
  // An inch is 254/10000 metre, so 300 dots per inch become 3000000 / 254 = 11811 per metre,
  // fraction dropped.
  h.biXPelsPerMeter = static_cast<LONG>(g.xResolution * 10000 / 254);
  h.biYPelsPerMeter = static_cast<LONG>(g.yResolution * 10000 / 254);
  h.biClrUsed = d.paletteEntries;
  std::memcpy(d.header.data(), &h, sizeof h);
  auto* palette = reinterpret_cast<RGBQUAD*>(d.header.data() + sizeof h);
  for (DWORD i = 0; i < d.paletteEntries; ++i) {
    const BYTE v = d.paletteEntries == 2 ? static_cast<BYTE>(i ? 255 : 0) : static_cast<BYTE>(i);
    palette[i] = {v, v, v, 0};
  }
  return d;
}
