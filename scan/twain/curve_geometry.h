// The Curves dialog's handles in dialog pixels: mapping the saved sets
// into the graph, the handles' squares and guards, hitting and dragging
// them, and the polyline drawn for a curve.
#pragma once

#include <vector>

#include "adjust_settings.h"
#include "win/types.h"

// The squares of one slot: positions 2 to 6 the handles', 1 and 7 the
// guards 6 pixels outside the end squares.
struct CurveSquares {
  RECT r[8] = {};
};

// The square of handle `position` (2 first .. 6 last) at (x, y): the end
// squares lie inside the graph's corner, the middle ones around the point.
RECT HandleSquare(int position, int x, int y);
// Every square of `h` and the guards.
void BuildSquares(const CurveHandles& h, CurveSquares& s);

// The live handles of every slot from the saved set of the class mapped
// from `source` into `graph` (the gray set fills all four slots), the live
// percents from the set, and the squares.
void MapCurveHandles(AdjustSettings& a, int imageClass, const CurveRect& graph, const CurveRect& source,
                     CurveSquares squares[4]);
// Handles back on the diagonal of `graph`. With `all` false the saved set
// of the class and its live slots (gray: slot 0; colour: all four), their
// percents 0; with `all` true both saved sets, percents and kinds. Kind 0,
// slot 0, squares rebuilt.
void UpdateCurve(AdjustSettings& a, int imageClass, bool all, const CurveRect& graph, CurveSquares squares[4]);

// The handle (2..6) whose square holds `p`, else 0.
int HandleAt(const CurveSquares& s, POINT p);
// A press in the graph off every square: the middle handle that jumps to
// it (the first gap of more than 9 pixels between neighbouring squares'
// lefts that holds the point: 3 for the first gap, 5 for the last, else
// the nearer of the two, ties to the right one), else 0.
int HandleForGap(const CurveSquares& s, const CurveHandles& h, POINT p);
// Handle `handle` jumps to `p`: x limited to [left + 6, right - 11], y the
// point's (the top when within 5 pixels of it), its square with it.
void JumpHandle(int handle, POINT p, const CurveRect& g, CurveHandles& h, CurveSquares& s);
// Handle `handle` dragged by (dx, dy): the end handles keep to their
// edges (at the left corners along the larger motion), every square
// stays 6 pixels from its neighbours' (or guards') lefts and within the
// graph's top and bottom; the motion is cut to what the rules allow.
void DragHandle(int handle, int dx, int dy, const CurveRect& g, CurveHandles& h, CurveSquares& s);

// The points of the curve of one slot as the graph shows it (every 5
// pixels, joined at the handles; kind 3 the gamma curve of `percent`).
std::vector<POINT> CurvePolyline(const CurveHandles& h, const CurveRect& g, int kind, int percent);

// The read-outs of a point in the graph: input 0..255 across, and the
// output the point stands for while a handle is dragged.
int CurveInputAt(const CurveRect& g, int x);
int CurveOutputAt(const CurveRect& g, int y);
