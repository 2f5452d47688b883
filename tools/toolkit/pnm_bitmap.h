// Pictures of the project's scripts are plain-text netpbm files (P1 bitmap,
// P2 grey map, P3 pixel map), which stay readable in the source tree. They
// become Windows bitmap file images: 1 bit per pixel for P1 (black and
// white), 8 bits with a grey palette for P2, 24 bits for P3; rows bottom-up,
// each padded to 4 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mfptool {

struct Picture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;               // 1, 8 or 24
  std::vector<uint32_t> pixels;       // 0x00RRGGBB, row 0 at the top
};

// Parses a plain netpbm text. False with `error` on a malformed file.
bool ParsePlainPnm(const std::string& text, Picture* picture, std::string* error);

// The whole bitmap file image (file header, information header, palette,
// bits).
std::vector<uint8_t> BitmapFileImage(const Picture& picture);

}  // namespace mfptool
