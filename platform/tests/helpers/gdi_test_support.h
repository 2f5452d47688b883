// Helpers for the DIB engine tests: bitmaps, pictures of pixels as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "win/dibengine.h"

namespace mfp::test {

// A 24-bit bitmap filled with one colour.
inline std::shared_ptr<gdi::Bitmap> Canvas24(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
  auto b = gdi::Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gdi::WritePixel(b->surface(), x, y, gdi::ColorToPixel(b->surface(), fill));
  return b;
}

// A monochrome bitmap, all white (1) or all black (0).
inline std::shared_ptr<gdi::Bitmap> Mono(int w, int h, int fill = 1) {
  auto b = gdi::Bitmap::Create(w, h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gdi::WritePixel(b->surface(), x, y, uint32_t(fill));
  return b;
}

// The surface as rows of characters: 'X' where the pixel is `ink`, '.'
// elsewhere; rows joined by '/'.
inline std::string Picture(const gdi::Surface& s, uint32_t ink) {
  std::string out;
  for (int y = 0; y < s.height; ++y) {
    if (y) out += '/';
    for (int x = 0; x < s.width; ++x) out += gdi::ReadPixel(s, x, y) == ink ? 'X' : '.';
  }
  return out;
}

inline int Count(const gdi::Surface& s, uint32_t value) {
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) n += gdi::ReadPixel(s, x, y) == value;
  return n;
}

constexpr uint32_t kBlack24 = 0x000000, kWhite24 = 0xFFFFFF;

}  // namespace mfp::test
