// Bitmap files made by the tests: a 24-bit picture, stored bottom-up, from
// a function of its pixels (x, y from the top left).
#pragma once

#include <cstring>
#include <vector>

#include "win/gdi.h"

namespace ui16test {

inline std::vector<BYTE> BitmapFileBytes(int width, int height, COLORREF (*pixel)(int x, int y)) {
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t{3};
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = DWORD(file.bfOffBits + stride * height);
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::vector<BYTE> bytes(file.bfSize);
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixel(x, height - 1 - y);
      BYTE* q = bytes.data() + file.bfOffBits + size_t(y) * stride + size_t(x) * 3;
      q[0] = GetBValue(c);
      q[1] = GetGValue(c);
      q[2] = GetRValue(c);
    }
  return bytes;
}

}  // namespace ui16test
