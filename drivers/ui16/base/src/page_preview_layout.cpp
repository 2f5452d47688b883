// The geometry of the layout preview (ui16/page_preview.h): grids, cell
// labels, the target's longest-side rule, the fit zoom and fitting a sheet
// into the preview's square. Both settings builds fit their sheets here.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ui16/page_preview.h"

namespace {

// Layouts drawn on a sheet whose long side runs across the pages' short one.
bool TurnedLayout(int pps) { return pps == 2 || pps == 6 || pps == 8 || pps == 12 || pps == PREVIEW_BOOKLET; }
bool StraightLayout(int pps) { return pps == 0 || pps == 1 || pps == 4 || pps == 9 || pps == 16 || pps == 25; }

}  // namespace

bool PreviewGrid(int pps, bool wide, int* columns, int* rows, int* gap) {
  struct Row {
    int pps, wideColumns, wideRows, gap;
  };
  static const Row kGrids[] = {{2, 2, 1, 3}, {PREVIEW_BOOKLET, 2, 1, 3}, {4, 2, 2, 3},  {6, 3, 2, 3}, {8, 4, 2, 2},
                               {9, 3, 3, 2}, {12, 4, 3, 2},             {16, 4, 4, 2}, {25, 5, 5, 2}};
  for (const Row& r : kGrids) {
    if (r.pps != pps) continue;
    // A tall sheet takes the grid turned.
    *columns = wide ? r.wideColumns : r.wideRows;
    *rows = wide ? r.wideRows : r.wideColumns;
    *gap = r.gap;
    return true;
  }
  return false;
}

void PreviewLabel(int pps, int order, bool wide, int cell, char label[4]) {
  int columns = 1, rows = 1, gap = 0;
  label[0] = 0;
  if (!PreviewGrid(pps, wide, &columns, &rows, &gap) || cell < 0 || cell >= columns * rows) return;
  int page = 0;  // counted from 0
  if (pps == 2 || pps == PREVIEW_BOOKLET) {
    // Two pages know only the reading order and its reverse.
    page = order == 1 ? 1 - cell : cell;
  } else {
    const int r = cell / columns, c = cell % columns;
    const int rr = rows - 1 - r, rc = columns - 1 - c;
    switch (order) {
      case 1: page = rr * columns + c; break;
      case 2: page = r * columns + rc; break;
      case 3: page = rr * columns + rc; break;
      case 16: page = c * rows + r; break;
      case 17: page = c * rows + rr; break;
      case 18: page = rc * rows + r; break;
      case 19: page = rc * rows + rr; break;
      default: page = r * columns + c; break;
    }
  }
  if (pps == PREVIEW_BOOKLET) {
    label[0] = char('A' + page);
    label[1] = 0;
  } else {
    std::snprintf(label, 4, "%d", page + 1);
  }
}

void PreviewClampTarget(LONG* width, LONG* length) {
  if (*width > PREVIEW_LONGEST) {
    *length = LONG(int64_t(*length) * PREVIEW_LONGEST / *width);
    *width = PREVIEW_LONGEST;
  }
  if (*length > PREVIEW_LONGEST) {
    *width = LONG(int64_t(*width) * PREVIEW_LONGEST / *length);
    *length = PREVIEW_LONGEST;
  }
}

int PreviewFitZoom(LONG width, LONG length, LONG targetWidth, LONG targetLength) {
  if (width <= 0 || length <= 0 || targetWidth <= 0 || targetLength <= 0) return 100;
  const int64_t w = int64_t(targetWidth) * 1000 / width, l = int64_t(targetLength) * 1000 / length;
  return int(std::max<int64_t>(1, std::min(w, l) * 100 / 1000));
}

SHORT FitSheetInSquare(RECT* r, LONG width, LONG length, SHORT orientation, int pps, BOOL centre,
                       LONG referenceWidth, LONG referenceLength) {
  // A sheet without a size has nothing to draw (and would divide by zero).
  if (width <= 0 || length <= 0) return 0;
  SHORT o = orientation;
  int64_t ratio = 0, half = 0, shrink = 1000;
  if (width <= length) {
    ratio = int64_t(length) * 1000 / width;
    half = int64_t(r->bottom - r->top) * 1000 / (2 * ratio);
    if (referenceLength > 0) shrink = int64_t(length) * 1000 / referenceLength;
  } else {
    ratio = int64_t(width) * 1000 / length;
    half = int64_t(r->right - r->left) * 1000 / (2 * ratio);
    if (referenceWidth > 0) shrink = int64_t(width) * 1000 / referenceWidth;
    o = o == 1 ? 2 : 1;
  }
  if ((o == 1 && StraightLayout(pps)) || (o == 2 && TurnedLayout(pps))) {
    const LONG middle = (r->left + r->right) / 2;
    r->left = LONG(middle - half);
    r->right = LONG(middle + half);
  } else if (centre) {
    const LONG middle = (r->top + r->bottom) / 2;
    r->top = LONG(middle - half);
    r->bottom = LONG(middle + half);
  } else {
    r->top = LONG(r->bottom - 2 * half);
  }
  // A paper smaller than the reference is drawn smaller (a larger one
  // grows past the square by the same rule).
  if (shrink != 1000) {
    const LONG d = LONG(int64_t(r->bottom - r->top) * (1000 - shrink) / 2000);
    if (centre) {
      r->top += d;
      r->bottom -= d;
    } else {
      r->top += 2 * d;
    }
    const LONG e = LONG(int64_t(r->right - r->left) * (1000 - shrink) / 2000);
    r->left += e;
    r->right -= e;
  }
  return o;
}
