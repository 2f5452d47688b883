// The preview image: the last prescan scaled to the preview area, passed
// through the adjustments the scan will get, and drawn; and the automatic
// mode's lookup table from the prescan's histograms.
#pragma once

#include <vector>

#include "win/gdi.h"

// A packed bitmap: the information header, 256 colour-table entries for
// 8-bit images, then bottom-up rows padded to 4 bytes (blue, green, red
// pixels in colour).
struct PreviewImage {
  std::vector<BYTE> block;
  int width = 0, height = 0;
  bool color = false;

  BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(block.data()); }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(block.data()); }
  size_t BitsOffset() const { return sizeof(BITMAPINFOHEADER) + (color ? 0 : 1024); }
  BYTE* Bits() { return block.data() + BitsOffset(); }
  const BYTE* Bits() const { return block.data() + BitsOffset(); }
  size_t RowBytes() const { return (static_cast<size_t>(color ? 3 : 1) * width + 3) / 4 * 4; }
};

// Which of `n` sources a nearest-neighbour scale onto `m` targets drops
// (0), keeps once (1) or twice (2).
std::vector<BYTE> KeepTable(int n, int m);

// The prescan file scaled into a picture control of `width` x `height`
// pixels for scan type `mode`: (width - 4) x (height x covered length /
// 1400 - 4) pixels. False when there is no usable prescan or no room.
bool LoadPrescanImage(int width, int height, int mode, PreviewImage& out);

// The adjustments of the current class on the image: sharpness, the
// tables, the master hue (each unless it is the excluded stage).
void MakePreviewImage(PreviewImage& image, const BYTE block[1024]);

// How DrawPreview draws: 1 through the image's own palette, 2 as it is, 3
// dithered to the 3-3-2 palette (True Color on a screen of 8 bits or fewer).
int PreviewDrawPath(int screenBits, bool eightBitImage, int mode);

// Draws the image at (2, 2) of `dc` (the picture control's).
void DrawPreview(HDC dc, const PreviewImage& image, int screenBits, int mode);

// White with a black border from (1, 1) to (width - 1, height - 1).
void ClearPreviewArea(HDC dc, int width, int height);

// The automatic mode's table of the current class from the prescan
// (white 240, black 8 without one), and the raised saturation of the
// automatic mode in the hue records.
void AutoExposureLut();
// The white and black points of histograms (one for gray, three for
// colour, levels 0..255); defaults when no level qualifies.
void ExposurePoints(const DWORD (*histograms)[256], int count, int& white, int& black);
// The table from the points: gamma 0.85 over the stretched range
// (identity with `plain`).
void ExposureTable(int white, int black, bool plain, BYTE table[256]);
