// Where the pages of one sheet side go when several share it (pages per
// sheet) or one page is fitted to other paper.
//
// The pages are laid out in the reading frame: the side as the reader
// holds it with the pages upright. When the pages sit better turned a
// quarter (two, six, eight or twelve portrait pages on a portrait side),
// the reading frame is the side turned: on a portrait side the pages' tops
// face the side's left edge, on a landscape side its right edge (so that a
// landscape side, printed turned onto the paper, shows them upright).
// The reading frame holds a grid of equal cells; each page is scaled,
// keeping its proportions, to the largest size its cell holds and centred
// in it. Pages fill the cells across then down (order 2: down then
// across; other orders as across).
#pragma once

#include <vector>

#include "raster.h"

namespace imgraster {

struct SheetLayout {
  int sideWidth = 0, sideHeight = 0;  // pixels of the side
  int pageWidth = 0, pageHeight = 0;  // pixels of each page as drawn
  int cols = 1, rows = 1;             // the grid in the reading frame
  enum class Turn { kNone, kTopLeft, kTopRight } turn = Turn::kNone;
  std::vector<Rect> pages;  // each page's place in the reading frame, in filling order

  // Whether every cell is at least a pixel: a side too small for its
  // grid holds none of its pages.
  bool fits() const {
    for (const Rect& r : pages)
      if (r.Empty() || r.left < 0 || r.top < 0 || r.right > readingWidth() || r.bottom > readingHeight()) return false;
    return true;
  }
  int readingWidth() const { return turn == Turn::kNone ? sideWidth : sideHeight; }
  int readingHeight() const { return turn == Turn::kNone ? sideHeight : sideWidth; }
  // The side's pixel under a pixel of the reading frame.
  void ToSide(int u, int v, int* x, int* y) const;
};

// The layout of `count` pages (1 or more) of `pageWidth` x `pageHeight`
// on a side of `sideWidth` x `sideHeight`; the grid is the one giving the
// pages the largest scale (unturned and wider grids first when equal). A
// single page is never turned.
SheetLayout LayOutSheet(int count, int order, int sideWidth, int sideHeight, int pageWidth, int pageHeight);

}  // namespace imgraster
