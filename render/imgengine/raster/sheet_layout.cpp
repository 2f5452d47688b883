// Laying out the pages of a sheet side.
#include "sheet_layout.h"

#include <algorithm>

namespace imgraster {

namespace {

constexpr int kOrderDown = 2;

// The page's scale in a cell, as a fraction compared exactly: the smaller
// of cellWidth / pageWidth and cellHeight / pageHeight.
struct Scale {
  long long num = 0, den = 1;
  bool operator>(const Scale& o) const { return num * o.den > o.num * den; }
};
Scale ScaleIn(long long cellWidth, long long cellHeight, long long pageWidth, long long pageHeight) {
  // cw / pw against ch / ph.
  if (cellWidth * pageHeight <= cellHeight * pageWidth) return Scale{cellWidth, pageWidth};
  return Scale{cellHeight, pageHeight};
}

}  // namespace

void SheetLayout::ToSide(int u, int v, int* x, int* y) const {
  switch (turn) {
    case Turn::kNone: *x = u, *y = v; break;
    case Turn::kTopLeft: *x = v, *y = sideHeight - 1 - u; break;   // the side turned a quarter to the right to read
    case Turn::kTopRight: *x = sideWidth - 1 - v, *y = u; break;   // turned a quarter to the left
  }
}

SheetLayout LayOutSheet(int count, int order, int sideWidth, int sideHeight, int pageWidth, int pageHeight) {
  SheetLayout best;
  best.sideWidth = sideWidth, best.sideHeight = sideHeight;
  best.pageWidth = pageWidth, best.pageHeight = pageHeight;
  count = std::max(count, 1);
  const SheetLayout::Turn turned =
      sideWidth <= sideHeight ? SheetLayout::Turn::kTopLeft : SheetLayout::Turn::kTopRight;
  best.cols = count, best.rows = 1;  // what a side too small for any grid is given
  Scale bestScale{-1, 1};
  for (const SheetLayout::Turn turn : {SheetLayout::Turn::kNone, turned}) {
    if (turn != SheetLayout::Turn::kNone && count == 1) break;  // one page keeps the side's orientation
    const bool across = turn == SheetLayout::Turn::kNone;
    const int rw = across ? sideWidth : sideHeight, rh = across ? sideHeight : sideWidth;
    for (int cols = count; cols >= 1; --cols) {
      const int rows = (count + cols - 1) / cols;
      if (cols * rows != count && count > 3) continue;  // full grids only, beyond three pages
      const Scale s = ScaleIn(rw / cols, rh / rows, pageWidth, pageHeight);
      if (s > bestScale) bestScale = s, best.cols = cols, best.rows = rows, best.turn = turn;
    }
  }
  const int cellWidth = std::max(1, best.readingWidth() / best.cols);
  const int cellHeight = std::max(1, best.readingHeight() / best.rows);
  const Scale s = ScaleIn(cellWidth, cellHeight, pageWidth, pageHeight);
  const int w = std::clamp(static_cast<int>(static_cast<long long>(pageWidth) * s.num / s.den), 1, cellWidth);
  const int h = std::clamp(static_cast<int>(static_cast<long long>(pageHeight) * s.num / s.den), 1, cellHeight);
  for (int k = 0; k < count; ++k) {
    const int col = order == kOrderDown ? k / best.rows : k % best.cols;
    const int row = order == kOrderDown ? k % best.rows : k / best.cols;
    const int left = col * cellWidth + (cellWidth - w) / 2, top = row * cellHeight + (cellHeight - h) / 2;
    best.pages.push_back(Rect{left, top, left + w, top + h});
  }
  return best;
}

}  // namespace imgraster
