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
// keeping its proportions, to the largest size its cell holds (then by
// the page's zoom, or not at all when it keeps its size) and centred in it
// or put at its top left corner; what passes the cell is cut off. Pages
// fill the cells across then down (order 2: down then across; other
// orders as across). A side printed upside down is the reading frame's
// side turned half a turn.
#pragma once

#include <vector>

#include "raster.h"

namespace imgraster {

// How a page is sized in its cell and where it sits there.
struct PageFit {
  enum class Size {
    kFit,     // as large as the cell holds, in proportion
    kZoom,    // that, times `zoom` percent
    kActual,  // pixel for pixel
  } size = Size::kFit;
  int zoom = 100;
  bool centred = true;  // else at the cell's top left corner
};

struct SheetLayout {
  int sideWidth = 0, sideHeight = 0;  // pixels of the side
  int pageWidth = 0, pageHeight = 0;  // pixels of each page as drawn
  int cols = 1, rows = 1;             // the grid in the reading frame
  enum class Turn { kNone, kTopLeft, kTopRight } turn = Turn::kNone;
  bool upsideDown = false;  // the side turned half a turn after the turn above
  // Each page's place in the reading frame, in filling order (it may pass
  // the frame: a zoomed page, a poster's tile), and the part of it shown.
  std::vector<Rect> pages, shown;

  // Whether every page has a place of at least a pixel and shows only
  // what lies in the frame: a side too small for its grid holds none of
  // its pages. (A poster's tile may show nothing of its page.)
  bool fits() const {
    for (size_t k = 0; k < pages.size(); ++k) {
      const Rect& s = shown[k];
      if (pages[k].Empty() || (!s.Empty() && (s.left < 0 || s.top < 0 || s.right > readingWidth() ||
                                              s.bottom > readingHeight())))
        return false;
    }
    return true;
  }
  // Whether the layout is the side itself: one page of the side's size
  // drawn where it is.
  bool identity() const {
    return pages.size() == 1 && turn == Turn::kNone && !upsideDown && SameRect(pages[0], Rect{0, 0, sideWidth, sideHeight}) &&
           SameRect(shown[0], pages[0]) &&
           pageWidth == sideWidth && pageHeight == sideHeight;
  }
  int readingWidth() const { return turn == Turn::kNone ? sideWidth : sideHeight; }
  int readingHeight() const { return turn == Turn::kNone ? sideHeight : sideWidth; }
  static bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  // The side's pixel under a pixel of the reading frame.
  void ToSide(int u, int v, int* x, int* y) const;
};

// The layout of `count` pages (1 or more) of `pageWidth` x `pageHeight`
// on a side of `sideWidth` x `sideHeight`; the grid is the one giving the
// pages the largest scale (unturned and wider grids first when equal). A
// single page is never turned.
SheetLayout LayOutSheet(int count, int order, int sideWidth, int sideHeight, int pageWidth, int pageHeight,
                        const PageFit& fit = {});

// Tile `tile` (counted across, then down) of a poster `growth` sides
// across and `growth` down made of the one page of `layout`: the page's
// place enlarged `growth` times, the side showing its part of it.
SheetLayout PosterTile(SheetLayout layout, int growth, int tile);

}  // namespace imgraster
