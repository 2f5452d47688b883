#include "halftone_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace eng {

namespace {

constexpr char kMagic[4] = {'t', 'H', 'l', 'Q'};
constexpr WORD kMaxScreens = 16;

WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

void PutWord(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>(value >> 8));
}

// Turns a ranking of the cells (0 = first to get ink) into thresholds at
// the middle of each cell's share of the ink range.
Screen FromRanks(WORD id, int width, int height, const std::vector<int>& order) {
  Screen screen;
  screen.id = id;
  screen.width = static_cast<WORD>(width);
  screen.height = static_cast<WORD>(height);
  const size_t cells = order.size();
  screen.thresholds.assign(cells, 0);
  for (size_t rank = 0; rank < cells; ++rank)
    screen.thresholds[order[rank]] = static_cast<BYTE>((2 * rank + 1) * 255 / (2 * cells));
  return screen;
}

}  // namespace

bool ParseHalftones(const BYTE* data, size_t size, std::vector<Screen>& screens) {
  screens.clear();
  if (!data || size < 8 || std::memcmp(data, kMagic, 4) != 0 || ReadWord(data + 4) != 1) return false;
  const WORD count = ReadWord(data + 6);
  if (count == 0 || count > kMaxScreens) return false;
  size_t at = 8;
  std::vector<Screen> read;
  for (WORD i = 0; i < count; ++i) {
    if (size - at < 8) return false;
    Screen screen;
    screen.id = ReadWord(data + at);
    screen.width = ReadWord(data + at + 2);
    screen.height = ReadWord(data + at + 4);
    at += 8;
    if (screen.id > 4 || screen.width == 0 || screen.height == 0 || screen.width > kMaxScreenSide ||
        screen.height > kMaxScreenSide)
      return false;
    const size_t cells = size_t{screen.width} * screen.height;
    if (size - at < cells) return false;
    screen.thresholds.assign(data + at, data + at + cells);
    at += cells;
    read.push_back(std::move(screen));
  }
  screens = std::move(read);
  return true;
}

std::vector<BYTE> SerializeHalftones(const std::vector<Screen>& screens) {
  std::vector<BYTE> out(kMagic, kMagic + 4);
  PutWord(out, 1);
  PutWord(out, static_cast<WORD>(screens.size()));
  for (const Screen& screen : screens) {
    PutWord(out, screen.id);
    PutWord(out, screen.width);
    PutWord(out, screen.height);
    PutWord(out, 0);
    out.insert(out.end(), screen.thresholds.begin(), screen.thresholds.end());
  }
  return out;
}

Screen BayerScreen(WORD id, int order) {
  const int side = 1 << order;
  std::vector<int> rankOf(side * side, 0);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Interleave the bits of x ^ y and y; the lowest coordinate bits rank
      // highest, which spreads consecutive ranks across the tile.
      int value = 0;
      for (int bit = 0; bit < order; ++bit) {
        value = (value << 2) | ((((x ^ y) >> bit) & 1) << 1) | ((y >> bit) & 1);
      }
      rankOf[y * side + x] = value;
    }
  }
  std::vector<int> order_(side * side);
  for (int cell = 0; cell < side * side; ++cell) order_[rankOf[cell]] = cell;
  return FromRanks(id, side, side, order_);
}

Screen DotScreen(WORD id, int size, bool rotated, int shiftX, int shiftY) {
  // Spot function: cells nearest a dot centre get ink first. The 45-degree
  // form measures along the diagonals, so its dots sit on a rotated grid.
  std::vector<double> spot(size * size);
  const double k = 2.0 * M_PI / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double u = x + shiftX + 0.5, v = y + shiftY + 0.5;
      if (rotated) {
        const double su = u + v, sv = u - v;
        u = su;
        v = sv;
      }
      spot[y * size + x] = std::cos(k * u) + std::cos(k * v);
    }
  }
  std::vector<int> order(size * size);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return spot[a] > spot[b]; });
  return FromRanks(id, size, size, order);
}

}  // namespace eng
