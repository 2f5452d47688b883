// Ordered dither onto the 3-3-2 palette.
#include "dither332.h"

#include <array>

// Maps pixels to one-byte palette indexes by splitting each channel value into a lower level and a
// fraction, then going one level up where the fraction exceeds the matrix threshold at that
// position. The matrix is built at compile time, the split tables at the first pixel. The row
// function runs the pixel function across a row, so both share the same tables and matrix.
const BYTE kLevels332RedGreen[8] = {0, 36, 73, 109, 146, 182, 219, 255};
const BYTE kLevels332Blue[4] = {0, 85, 170, 255};

namespace {

// M(2n) = 4 M(n) + D with D = [[0, 2], [3, 1]], starting from M(1) = [0].
constexpr std::array<std::array<BYTE, 8>, 8> BuildBayer() {
  std::array<std::array<BYTE, 8>, 8> m{};
  const BYTE d[2][2] = {{0, 2}, {3, 1}};
  // Doubles the size per pass, 1 to 2 to 4 to 8; the top row starts 0, 2, then 0, 8, 2, 10, then
  // 0, 32.
  for (unsigned n = 1; n < 8; n *= 2) {
    std::array<std::array<BYTE, 8>, 8> next{};
    for (unsigned i = 0; i < 2 * n; ++i)
      for (unsigned j = 0; j < 2 * n; ++j)
        next[i][j] = static_cast<BYTE>(4 * m[i % n][j % n] + d[i / n][j / n]);
    m = next;
  }
  return m;
}

struct DitherTables {
  BYTE level3[256], fraction3[256], level2[256], fraction2[256];
  DitherTables() {
    // 3-bit levels start at these values; levels 0, 2, 4 and 6 hold 37
    // values, levels 1, 3 and 5 hold 36.
    static const int starts[7] = {0, 37, 73, 110, 146, 183, 219};
    for (int v = 0; v < 256; ++v) {
      // Stops at 6 so that the step up in the dither reaches 7 at most.
      int level = 0;
      while (level < 6 && v >= starts[level + 1]) ++level;
      const int k = v - starts[level];
      level3[v] = static_cast<BYTE>(level);
      fraction3[v] = static_cast<BYTE>(level % 2 == 0 ? 7 * k / 4 : (14 * k + 7) / 8);
      // Level 3 occurs only at 255, where the fraction is 0 and beats no threshold, so blue stays
      // within its two bits.
      level2[v] = static_cast<BYTE>(3 * v / 255);
      fraction2[v] = static_cast<BYTE>((3 * v) % 255 * 64 / 255);
    }
  }
};

const DitherTables& Tables() {
  static const DitherTables tables;
  return tables;
}

constexpr auto kBayer = BuildBayer();

}  // namespace

BYTE BayerThreshold(unsigned row, unsigned col) { return kBayer[row % 8][col % 8]; }

void Palette332Entry(int index, BYTE& red, BYTE& green, BYTE& blue) {
  red = kLevels332RedGreen[(index >> 5) & 7];
  green = kLevels332RedGreen[(index >> 2) & 7];
  blue = kLevels332Blue[index & 3];
}

// Gray 100 at row 0, column 1 (threshold 32): red and green have level 2, fraction 47 and go to 3;
// blue has level 1, fraction 11 and stays; the index is 96 + 12 + 1 = 109.
BYTE Dither332(BYTE red, BYTE green, BYTE blue, unsigned row, unsigned col) {
  const DitherTables& t = Tables();
  const int threshold = kBayer[row % 8][col % 8];
  const int r = t.level3[red] + (t.fraction3[red] > threshold);
  const int g = t.level3[green] + (t.fraction3[green] > threshold);
  const int b = t.level2[blue] + (t.fraction2[blue] > threshold);
  return static_cast<BYTE>(r * 32 + g * 4 + b);
}

void DitherRow332(const BYTE* pixels, BYTE* out, unsigned width, unsigned row, int order) {
  const int redAt = order == 0 ? 2 : 0;
  for (unsigned col = 0; col < width; ++col, pixels += 3)
    out[col] = Dither332(pixels[redAt], pixels[1], pixels[2 - redAt], row, col);
}
