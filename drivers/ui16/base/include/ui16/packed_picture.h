// Packed pictures: a bitmap file image (file header, information header,
// colour table, bits) held in memory, as model files and picture files
// hand them over.
#pragma once

#include <cstddef>

// Whether a packed picture of `size` bytes holds all its headers describe
// (uncompressed, 1 to 32 bits per pixel, sides up to 32767).
bool PackedPictureFits(const void* picture, size_t size);

#include "win/gdi.h"

// A device bitmap of a packed picture that fits (checked by the caller),
// its bits copied one scan line at a time; null when none can be made.
HBITMAP PackedPictureBitmap(HDC hdc, const void* picture);
