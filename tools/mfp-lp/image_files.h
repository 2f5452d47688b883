// Image files mfp-lp prints: PNG (libpng), BMP, PBM/PGM/PPM and TIFF
// (libtiff), read into one form. Every size is checked before anything is
// allocated, and a file that ends early or holds what its header does not
// promise is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mfplp {

// A picture in colour, or in black and white kept at one bit a pixel (a
// page of 600 dpi is 4 MB so, 100 MB in colour).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;   // 3 bytes a pixel, rows top-down
  std::vector<uint8_t> bits;  // or: a bit a pixel, 1 black, the first the top bit;
                              // rows top-down of rowBytes(), the bits past the width 0
  bool bilevel() const { return !bits.empty(); }
  size_t rowBytes() const { return (static_cast<size_t>(width) + 7) / 8; }
};

// The largest image taken: a side of 20000 pixels (a 600 dpi page is
// about 5000 x 7000) and 100 million pixels.
constexpr int kMaxImageSide = 20000;
constexpr long long kMaxImagePixels = 100000000;

enum class ImageKind { kNone, kPng, kBmp, kPnm, kTiff };

// The kind of image `bytes` begins with; kNone for anything else.
ImageKind ImageKindOf(const std::string& bytes);

// Reads the image file's bytes (a PBM, a 1-bit gray PNG and a 1-bit
// TIFF in strips into `bits`, the others into `rgb`); false with `error`
// (one line).
bool ReadImage(const std::string& bytes, ImageKind kind, Image* image, std::string* error);

}  // namespace mfplp
