// What the preview window draws besides the picture: the rulers around the
// area in inches or centimetres and the dashed selection frame.
#pragma once

#include "frame_geometry.h"
#include "win/gdi.h"

// Dash patterns of the frame, one byte per phase 0..7, bit 7 first: the
// still frame (four pixels black, four white) and the moving one (three
// black, one white).
extern const BYTE kLineProcPattern[8];
extern const BYTE kLineFuncPattern[8];

// The colour of the next dash pixel: black when the mask's bit is set in
// the phase's pattern; the mask then moves one bit right (1 becomes 128).
COLORREF NextDashColor(const BYTE pattern[8], int phase, BYTE& mask);

// The four sides of `frame` (coordinates of `dc`) dashed with `pattern`.
void DrawFrameSides(HDC dc, const RECT& frame, const BYTE pattern[8], int phase);

// White strips above and left of the area inside `frame701` (the ruler
// frame), then the rulers of `unit` (0 inch, 1 cm, 2 none). Coordinates of
// `dc` are the preview window's client coordinates.
void ClearRulerMargins(HDC dc, const RECT& frame701, const PreviewArea& area);
void DrawCmRulers(HDC dc, const PreviewArea& area);
void DrawInchRulers(HDC dc, const PreviewArea& area);
