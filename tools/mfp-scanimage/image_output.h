// The image as PNM or PNG, written row by row as the memory transfer
// delivers it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Rows as the data source gives them: red, green, blue; gray (0 black);
// or bits, most significant first, 1 white.
enum class PixelKind { kColor, kGray, kBlackWhite };

class ImageWriter {
 public:
  virtual ~ImageWriter() = default;
  // One row of `width` pixels; false when it could not be written.
  virtual bool Row(const uint8_t* row) = 0;
  virtual bool Finish() = 0;
};

// "pnm" (P6, P5 or P4, as the kind asks) or "png"; null for another format.
std::unique_ptr<ImageWriter> MakeImageWriter(const std::string& format, FILE* out, uint32_t width, uint32_t height,
                                             PixelKind kind, int dpi);
