// The fixed 256-colour palette of 8 red, 8 green and 4 blue levels (the
// 3-3-2 palette) and the 8x8 ordered dither that maps 24-bit pixels onto it.
#pragma once

#include "win/types.h"

// Palette entry index = red level * 32 + green level * 4 + blue level.
extern const BYTE kLevels332RedGreen[8];  // 0, 36, 73, 109, 146, 182, 219, 255
extern const BYTE kLevels332Blue[4];      // 0, 85, 170, 255

// The threshold (0..63) of the 8x8 Bayer matrix at a pixel position.
BYTE BayerThreshold(unsigned row, unsigned col);

// Red, green and blue of palette entry `index`.
void Palette332Entry(int index, BYTE& red, BYTE& green, BYTE& blue);

// The 3-3-2 index of one pixel at image row `row` and column `col`.
BYTE Dither332(BYTE red, BYTE green, BYTE blue, unsigned row, unsigned col);

// Dithers `width` 3-byte pixels of one row into `out`; order 0 reads blue,
// green, red (bitmap order), any other value red, green, blue.
void DitherRow332(const BYTE* pixels, BYTE* out, unsigned width, unsigned row, int order);
