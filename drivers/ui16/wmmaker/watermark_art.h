// What the watermark maker draws: a picture of the watermark at the
// printer's resolution, as rows of palette indexes or colours, made from a
// text (through the platform's GDI and its font engine) or from a BMP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wmmaker {

struct Art {
  int width = 0, height = 0;      // pixels of the picture
  int bitsPerPixel = 1;           // 1 (palette of 2), 8 (grey ramp) or 24
  std::vector<uint8_t> palette;   // RGBQUADs of a 1-bit picture
  std::vector<uint8_t> rows;      // top row first, each padded to 4 bytes
  int drawWidth = 0, drawHeight = 0;  // size on the page (a picture is scaled)
};

// The largest picture the maker makes (sides and pixels): a request for a
// larger one is answered with kResultTooLarge.
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = 64ll << 20;

struct TextRequest {
  std::string text, face;
  int charSet = 0, pointSize = 72, angleTenths = 0, resolution = 600;
  bool bold = false, italic = false, outline = false;
  bool rightToLeft = false;  // a text read from right to left
  uint32_t colour = 0;       // 0x00BBGGRR: the ink
};

// The text (8-bit codes of its character set, drawn in the order
// VisualOrder gives for the character set the font engine realised) at its
// angle, centred in the smallest upright box holding
// it; ink is palette entry 0 (the colour), paper entry 1 (white). An
// outline keeps only the ink's edge, about a twentieth of the size thick.
// `faceChanged` is set when the font engine drew another face. False when
// the picture would be too large or no drawing surface could be had.
bool DrawText(const TextRequest& request, Art* art, bool* faceChanged, std::string* why);

// A BMP file (uncompressed, 1, 4, 8, 24 or 32 bits) read with every size
// checked, as 24-bit colour or, with `grey`, 8-bit grey rows; its size on
// the page is its pixels at its own resolution (96 dots per inch when it
// names none) scaled by the percentages, at the printer's resolution.
bool ReadPicture(const std::string& linuxPath, bool grey, int scaleX, int scaleY, int resolution, Art* art,
                 std::string* why);

}  // namespace wmmaker
