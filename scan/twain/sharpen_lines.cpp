// The sharpness filter over blocks of lines.
#include "sharpen_lines.h"

#include <algorithm>
#include <cstring>

#include "pixel_lines.h"

namespace {

using GrayFilter = void (*)(BYTE*, const BYTE*, WORD, WORD);
using ChannelFilter = void (*)(BYTE*, const BYTE*, WORD, WORD, WORD);

// The gray filter and the one over all channels of colour pixels.
struct FilterPair {
  int sharp;
  GrayFilter gray;
  ChannelFilter pixels;
};

const FilterPair kFilters[] = {
    {1, SharpenLowGray, SharpenLowPixels},   {2, SharpenMidGray, SharpenMidPixels},
    {3, SharpenHighGray, SharpenHighPixels}, {-1, SmoothLowGray, SmoothLowPixels},
    {-2, SmoothHighGray, SmoothHighPixels},
};

const FilterPair* FindFilter(int sharp) {
  for (const FilterPair& f : kFilters)
    if (f.sharp == sharp) return &f;
  return nullptr;
}

// Lines filtered per pass: the chunk and its two neighbours fit 64 KB.
constexpr size_t kChunkBytes = 65535;

}  // namespace

bool SharpFilterExists(int sharp) { return FindFilter(sharp) != nullptr; }

LineSharpener::LineSharpener(int sharp, unsigned pixels, bool color, size_t lineBytes)
    : sharp_(sharp), pixels_(pixels), color_(color), lineBytes_(lineBytes) {
  const size_t used = color ? 3 * static_cast<size_t>(pixels) : pixels;
  if (!FindFilter(sharp) || pixels < 3 || lineBytes < used || lineBytes > 0xFFFF) return;
  chunkLines_ = static_cast<unsigned>(std::max<size_t>(1, kChunkBytes / lineBytes));
  scratch_.resize((chunkLines_ + 2) * lineBytes);
  above_.resize(lineBytes);
  active_ = true;
}

void LineSharpener::Run(BYTE* destination, const BYTE* source, unsigned rows) const {
  const FilterPair* f = FindFilter(sharp_);
  const WORD lines = static_cast<WORD>(rows + 2);
  if (!color_) {
    // The gray routine takes the row stride as its sample count.
    f->gray(destination, source, lines, static_cast<WORD>(lineBytes_));
    return;
  }
  f->pixels(destination, source, lines, static_cast<WORD>(pixels_), static_cast<WORD>(lineBytes_));
}

void LineSharpener::Filter(BYTE* lines, unsigned count, const BYTE* below) {
  if (!active_ || count == 0) return;
  const size_t n = lineBytes_;
  for (unsigned start = 0; start < count; start += chunkLines_) {
    const unsigned rows = std::min(chunkLines_, count - start);
    BYTE* chunk = lines + start * n;
    BYTE* s = scratch_.data();
    std::memcpy(s, first_ ? chunk : above_.data(), n);
    std::memcpy(s + n, chunk, rows * n);
    const BYTE* next = start + rows < count ? chunk + rows * n : below ? below : chunk + (rows - 1) * n;
    std::memcpy(s + (rows + 1) * n, next, n);
    std::memcpy(above_.data(), s + rows * n, n);  // the chunk's last line, unfiltered
    first_ = false;
    Run(chunk, s, rows);
  }
}

void SharpenImage(BYTE* pixels, unsigned width, unsigned height, size_t rowBytes, bool color, int sharp) {
  LineSharpener sharpener(sharp, width, color, rowBytes);
  sharpener.Filter(pixels, height, nullptr);
}
