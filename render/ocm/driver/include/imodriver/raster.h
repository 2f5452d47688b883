// One-bit page rasters for driving the output modules and reading their
// output back: rows of whole bytes, the first pixel in the top bit, 1 = ink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imo {

struct Raster {
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
  std::vector<uint8_t> bits;

  Raster() = default;
  Raster(int w, int h, int rowAlign = 4);

  bool Get(int x, int y) const { return (bits[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1; }
  void Set(int x, int y, bool ink = true);
  const uint8_t* Row(int y) const { return &bits[static_cast<size_t>(y) * stride]; }
  uint8_t* Row(int y) { return &bits[static_cast<size_t>(y) * stride]; }
  size_t InkBytes() const;
  bool HasInk() const;

  // The same pixels within `width` x `height` (rows may be laid out apart).
  bool SamePixels(const Raster& other) const;
  // The part from (x, y) of the given size.
  Raster Crop(int x, int y, int w, int h) const;
};

// Test pages.
Raster TextLikePage(int width, int height, unsigned seed = 1);  // lines of word-like runs of glyph blocks
Raster BlankPage(int width, int height);

// An 8-bit gray ramp from white (left) to black (right): one ink byte per
// pixel, as GRAY8 rows.
std::vector<uint8_t> GrayRamp(int width, int height);

// PBM (P4) files; PGM/PPM (P5/P6) read as 8-bit samples.
std::string ToPbm(const Raster& raster);
bool ReadPbm(const std::string& data, Raster& raster);
bool ReadPnm(const std::string& data, int& width, int& height, int& channels, std::vector<uint8_t>& samples);

}  // namespace imo
