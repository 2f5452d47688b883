// The halftone file format of the engines (also the form of the built-in
// "Halftones" resources). Little-endian:
//   0  4  "tHlQ"
//   4  2  version, 1
//   6  2  number of screens (1 to 16)
//   8     the screens, one after the other:
//         id (2: 0 gray, 1 cyan, 2 magenta, 3 yellow, 4 black), width (2),
//         height (2), 0 (2), then width * height threshold bytes row by row
// A pixel gets ink when its ink amount (0-255) is above its threshold.
#pragma once

#include <vector>

#include "engine_objects.h"

namespace eng {

constexpr WORD kMaxScreenSide = 256;

// Reads a halftone file; false (and nothing kept) when any part is wrong.
bool ParseHalftones(const BYTE* data, size_t size, std::vector<Screen>& screens);

// Writes screens in that form.
std::vector<BYTE> SerializeHalftones(const std::vector<Screen>& screens);

// Screens the engines carry. Thresholds rank the cells of the tile so that
// every ink amount sets about amount/255 of them.
Screen BayerScreen(WORD id, int order);  // dispersed dots, 2^order square
Screen DotScreen(WORD id, int size, bool rotated, int shiftX, int shiftY);  // clustered dots, 0 or 45 degrees

}  // namespace eng
