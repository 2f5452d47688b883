// Laying out the pages of a sheet side.
#include "sheet_layout.h"

#include <algorithm>

namespace imgraster {

namespace {

// Picks the grid and turn that give the pages the largest scale on a side, then places each page
// in the reading frame. Scales are compared as exact fractions, so equal grids tie exactly and the
// order of trial decides. ToSide alone maps reading-frame pixels to the side's own. PosterTile
// works afterwards, on a finished layout of one page.
constexpr int kOrderDown = 2;

// The page's scale in a cell, as a fraction compared exactly: the smaller
// of cellWidth / pageWidth and cellHeight / pageHeight.
struct Scale {
  long long num = 0, den = 1;
  bool operator>(const Scale& o) const { return num * o.den > o.num * den; }
};
// Cross-multiplying avoids rounding. A 200 x 300 page in a 300 x 400 cell compares 300 * 300 =
// 90000 with 400 * 200 = 80000, so the height binds and the scale is 400/300.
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
  // The half turn uses the side's own width and height, so it must follow the quarter turn.
  if (upsideDown) *x = sideWidth - 1 - *x, *y = sideHeight - 1 - *y;
}

SheetLayout LayOutSheet(int count, int order, int sideWidth, int sideHeight, int pageWidth, int pageHeight,
                        const PageFit& fit) {
  SheetLayout best;
  best.sideWidth = sideWidth, best.sideHeight = sideHeight;
  best.pageWidth = pageWidth, best.pageHeight = pageHeight;
  count = std::max(count, 1);
  const SheetLayout::Turn turned =
      sideWidth <= sideHeight ? SheetLayout::Turn::kTopLeft : SheetLayout::Turn::kTopRight;
  best.cols = count, best.rows = 1;  // what a side too small for any grid is given
  // Below any real scale, even zero, so the first grid tried is always taken.
  Scale bestScale{-1, 1};
  for (const SheetLayout::Turn turn : {SheetLayout::Turn::kNone, turned}) {
    if (turn != SheetLayout::Turn::kNone && count == 1) break;  // one page keeps the side's orientation
    const bool across = turn == SheetLayout::Turn::kNone;
    const int rw = across ? sideWidth : sideHeight, rh = across ? sideHeight : sideWidth;
    for (int cols = count; cols >= 1; --cols) {
      // Rounded up: three pages in two columns need two rows and leave one cell empty.
      const int rows = (count + cols - 1) / cols;
      if (cols * rows != count && count > 3) continue;  // full grids only, beyond three pages
      const Scale s = ScaleIn(rw / cols, rh / rows, pageWidth, pageHeight);
      if (s > bestScale) bestScale = s, best.cols = cols, best.rows = rows, best.turn = turn;
    }
  }
  // At least one pixel, so places are never empty; when the cells then pass the frame, fits()
  // reports it.
  const int cellWidth = std::max(1, best.readingWidth() / best.cols);
  const int cellHeight = std::max(1, best.readingHeight() / best.rows);
  int w = pageWidth, h = pageHeight;
  if (fit.size != PageFit::Size::kActual) {
    const Scale s = ScaleIn(cellWidth, cellHeight, pageWidth, pageHeight);
    // The binding edge fills its cell and the other is rounded down: the 200 x 300 page above
    // becomes 266 x 400.
    w = std::clamp(static_cast<int>(static_cast<long long>(pageWidth) * s.num / s.den), 1, cellWidth);
    h = std::clamp(static_cast<int>(static_cast<long long>(pageHeight) * s.num / s.den), 1, cellHeight);
  }
  if (fit.size == PageFit::Size::kZoom) {
    w = std::max(1, static_cast<int>(static_cast<long long>(w) * fit.zoom / 100));
    h = std::max(1, static_cast<int>(static_cast<long long>(h) * fit.zoom / 100));
  }
  for (int k = 0; k < count; ++k) {
    // With three rows, page 4 going down lands in column 1, row 1.
    const int col = order == kOrderDown ? k / best.rows : k % best.cols;
    const int row = order == kOrderDown ? k % best.rows : k / best.cols;
    const Rect cell{col * cellWidth, row * cellHeight, (col + 1) * cellWidth, (row + 1) * cellHeight};
    // A page larger than its cell gets a negative offset here and overhangs both edges evenly.
    const int left = cell.left + (fit.centred ? (cellWidth - w) / 2 : 0);
    const int top = cell.top + (fit.centred ? (cellHeight - h) / 2 : 0);
    const Rect place{left, top, left + w, top + h};
    best.pages.push_back(place);
    best.shown.push_back(Rect{std::max(place.left, cell.left), std::max(place.top, cell.top),
                              std::min(place.right, cell.right), std::min(place.bottom, cell.bottom)});
  }
  return best;
}

SheetLayout PosterTile(SheetLayout layout, int growth, int tile) {
  if (growth < 2 || layout.pages.size() != 1) return layout;
  const int rw = layout.readingWidth(), rh = layout.readingHeight();
  // For growth 2, tile 3 is the lower right one, shifted by a whole frame both ways.
  const int dx = (tile % growth) * rw, dy = (tile / growth) * rh;
  const Rect p = layout.pages[0];
  const Rect big{p.left * growth - dx, p.top * growth - dy, p.right * growth - dx, p.bottom * growth - dy};
  layout.pages[0] = big;
  // A tile the page does not reach gets an empty rectangle, its edges crossed.
  layout.shown[0] = Rect{std::max(big.left, 0), std::max(big.top, 0), std::min(big.right, rw), std::min(big.bottom, rh)};
  return layout;
}

}  // namespace imgraster
