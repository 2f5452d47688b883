// The sharpness filter of the sharp setting (1, 2, 3 sharpen, -1, -2
// smooth) over the lines of an image that arrive in blocks: every line is
// filtered with its true neighbours, the first line of the image with
// itself above it and the last with itself below it. The edge columns stay.
#pragma once

#include <cstddef>
#include <vector>

#include "win/types.h"

// Whether `sharp` selects a filter (0 and values outside -2..3 do not).
bool SharpFilterExists(int sharp);

class LineSharpener {
 public:
  // Lines of `pixels` pixels (3-byte in colour), `lineBytes` apart.
  LineSharpener(int sharp, unsigned pixels, bool color, size_t lineBytes);

  bool Active() const { return active_; }

  // Filters `count` lines at `lines` in place. `below` is the unfiltered
  // line that follows them, or null at the end of the image.
  void Filter(BYTE* lines, unsigned count, const BYTE* below);

 private:
  void Run(BYTE* destination, const BYTE* source, unsigned rows) const;

  bool active_ = false;
  int sharp_;
  unsigned pixels_;
  bool color_;
  size_t lineBytes_;
  unsigned chunkLines_;
  bool first_ = true;
  std::vector<BYTE> scratch_;  // the line above, a chunk of lines, the line below
  std::vector<BYTE> above_;
};

// A whole image of `height` rows of `rowBytes` bytes at once.
void SharpenImage(BYTE* pixels, unsigned width, unsigned height, size_t rowBytes, bool color, int sharp);
