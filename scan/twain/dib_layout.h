// The bitmap the image leaves as: the BITMAPINFOHEADER and palette of the
// native transfer and of the BMP file, rows bottom-up and padded to 4
// bytes, colour in blue, green, red.
#pragma once

#include <vector>

#include "scan_session.h"
#include "win/gdi.h"

struct DibLayout {
  DWORD rowBytes = 0;    // (bytes per line + 3) / 4 x 4
  DWORD imageBytes = 0;  // rowBytes x lines
  DWORD paletteEntries = 0;
  // The header followed by the palette: black then white for B/W, a gray
  // ramp for gray, none for colour.
  std::vector<BYTE> header;
};

DibLayout MakeDibLayout(const ScanGeometry& g);

