// Text ink for the watermark face tests: a picture's ink cut to its
// bounding box and compared, the ink of codes drawn as they stand by the
// platform's GDI, and the ink of the stand-in maker's recording.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace inktest {

// Hebrew in Windows-1255: shin lamed vav final-mem ("shalom"), and the
// same codes in the order a reader sees them from left to right.
inline const std::string kShalom = "\xF9\xEC\xE5\xED", kShalomAsSeen = "\xED\xE5\xEC\xF9";

// Ink (1) and paper (0) of a picture, cut to the ink's bounding box.
struct Ink {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;
  static Ink Cut(const std::vector<uint8_t>& all, int w, int h) {
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (all[size_t(y) * w + x]) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                                    bottom = std::max(bottom, y);
    Ink ink;
    if (right < 0) return ink;
    ink.width = right - left + 1, ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) ink.dots.push_back(all[size_t(y) * w + x]);
    return ink;
  }
  // The share of dots that differ (1 when the sizes differ by more than a dot).
  double Differs(const Ink& o) const {
    if (std::abs(width - o.width) > 1 || std::abs(height - o.height) > 1 || dots.empty()) return 1;
    const int w = std::min(width, o.width), h = std::min(height, o.height);
    long differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) differ += dots[size_t(y) * width + x] != o.dots[size_t(y) * o.width + x];
    return double(differ) / (double(w) * h);
  }
};

// `codes` drawn from left to right as they stand, by the platform's GDI,
// in `face` of `charSet` at `points` on a page of `dpi` dots per inch.
inline Ink Drawn(const std::string& codes, const char* face, int charSet, int points, int dpi = 600) {
  LOGFONT lf{};
  lf.lfHeight = -(points * dpi / 72);
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = BYTE(charSet);
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, codes.c_str(), int(codes.size()), &extent);
  const int w = extent.cx + 8, h = extent.cy + 8;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, w, h, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 4, 4, codes.c_str(), int(codes.size()));
  std::vector<uint8_t> all(size_t(w) * h);
  const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(bits) + size_t(y) * stride + size_t(x) * 3;
      all[size_t(y) * w + x] = p[0] + p[1] + p[2] < 3 * 128;
    }
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
  return Ink::Cut(all, w, h);
}

// The ink of the maker's recording: its page size record, then its 1-bit
// bitmap (a set bit is paper).
inline Ink RecordingInk(const std::string& bytes) {
  const size_t at = 28;
  auto u32 = [&](size_t i) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + i, 4);
    return v;
  };
  if (bytes.size() < at + 24 || (u32(at) & 0xFFFF) != 35) return {};
  const int w = int(u32(at + 12)), h = -int(int32_t(u32(at + 16)));
  const size_t palette = u32(at + 20) & 0xFFFF, stride = (size_t(w) + 31) / 32 * 4;
  const size_t rows = at + 24 + 4 * palette;
  if (w <= 0 || h <= 0 || bytes.size() < rows + stride * size_t(h)) return {};
  std::vector<uint8_t> all(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      all[size_t(y) * w + x] = !(uint8_t(bytes[rows + size_t(y) * stride + size_t(x) / 8]) & (0x80 >> (x % 8)));
  return Ink::Cut(all, w, h);
}

}  // namespace inktest
