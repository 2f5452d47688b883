// Rulers and the selection frame.
#include "preview_drawing.h"

#include <algorithm>
#include <string>

// Draws the rulers and the dashed frame straight into a device context and keeps no state between
// calls. A ruler call sets pen and text colours, builds a RulerMap from logical units to pixels
// and hands it to the tick and label helpers. The frame is set pixel by pixel while a mask walks
// through one pattern byte. ClearRulerMargins has to come before the rulers, as it fills the
// strips they are drawn on.
const BYTE kLineProcPattern[8] = {15, 135, 195, 225, 240, 120, 60, 30};
// Each byte is the one before rotated right by one bit; this cycle repeats after four phases.
const BYTE kLineFuncPattern[8] = {119, 187, 221, 238, 119, 187, 221, 238};

namespace {

// The rulers' mapping: logical (0, 0) one pixel up and left of the area,
// the window extent across the area's width and height less one.
struct RulerMap {
  POINT origin;
  int viewW, viewH, extW, extH;
  POINT At(int x, int y) const {
    // Multiplying before dividing keeps the precision: with viewW 430 and extW 86, x = 16 lies 80
    // pixels right of the origin.
    return POINT{origin.x + x * viewW / extW, origin.y + y * viewH / extH};
  }
};

RulerMap MapFor(const PreviewArea& area, int extW, int extH) {
  return RulerMap{POINT{area.rect.left - 1, area.rect.top - 1}, area.Width() - 1, area.Height() - 1, extW, extH};
}

void Tick(HDC dc, POINT from, POINT to) {
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

void Label(HDC dc, POINT at, int value) {
  const std::string text = std::to_string(value);
  TextOutA(dc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
}

// Top ruler: ticks at x = 0, 2, .. up to the extent, drawn upwards.
template <class Length>
void TopRuler(HDC dc, const RulerMap& m, int extent, Length length) {
  for (int x = 0; x <= extent; x += 2) {
    const int len = length(x);
    Tick(dc, m.At(x, 0), POINT{m.At(x, 0).x, m.At(x, 0).y - len * m.viewH / m.extH});
  }
}

// Left ruler: steps at y = 5 x step, drawn to the left.
template <class Length>
void LeftRuler(HDC dc, const RulerMap& m, int steps, Length length) {
  for (int step = 0; step <= steps; ++step) {
    const POINT p = m.At(0, 5 * step);
    Tick(dc, p, POINT{p.x - length(step) * m.viewW / m.extW, p.y});
  }
}

void Prepare(HDC dc) {
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
}

}  // namespace

COLORREF NextDashColor(const BYTE pattern[8], int phase, BYTE& mask) {
  const COLORREF c = (mask & pattern[phase & 7]) ? RGB(0, 0, 0) : RGB(255, 255, 255);
  mask = mask == 1 ? 128 : static_cast<BYTE>(mask >> 1);
  return c;
}

void DrawFrameSides(HDC dc, const RECT& frame, const BYTE pattern[8], int phase) {
  const LONG fl = frame.left, fr = frame.right, ft = frame.top, fb = frame.bottom;
  // During a resize left can lie beyond right and top beyond bottom, so the sides are sorted
  // first.
  const LONG l = std::min(fl, fr), r = std::max(fl, fr);
  const LONG t = std::min(ft, fb), b = std::max(ft, fb);
  // One mask runs along the top and on down the right side, then restarts for the left and bottom.
  // A step from phase 0 (15) to phase 1 (135) shifts the dashes one pixel right or down.
  BYTE mask = 128;
  for (LONG x = l; x < r - 1; ++x) SetPixel(dc, x, t, NextDashColor(pattern, phase, mask));  // top
  for (LONG y = t; y < b - 2; ++y) SetPixel(dc, r - 1, y, NextDashColor(pattern, phase, mask));  // right
  mask = 128;
  for (LONG y = t + 1; y < b - 1; ++y) SetPixel(dc, l, y, NextDashColor(pattern, phase, mask));  // left
  for (LONG x = l; x < r - 1; ++x) SetPixel(dc, x, b - 1, NextDashColor(pattern, phase, mask));  // bottom
}

void ClearRulerMargins(HDC dc, const RECT& frame701, const PreviewArea& area) {
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT above{frame701.left, frame701.top, frame701.right, area.rect.top - 1};
  RECT left{frame701.left, frame701.top, area.rect.left - 1, frame701.bottom};
  FillRect(dc, &above, white);
  FillRect(dc, &left, white);
}

void DrawCmRulers(HDC dc, const PreviewArea& area) {
  Prepare(dc);
  // Four units across are 1 cm, so 86 span 21.5 cm; a step down the side is half a centimetre.
  const RulerMap m = MapFor(area, 86, 356);
  TopRuler(dc, m, 86, [](int x) { return x % 16 == 0 ? 16 : x % 8 == 0 ? 9 : 5; });
  for (int x = 0; x <= 86; x += 16) Label(dc, m.At(x - 2, -34), x / 4);
  LeftRuler(dc, m, 71, [](int step) { return step % 8 == 0 ? 6 : step % 4 == 0 ? 4 : 2; });
  // From step 20 on the number has two digits and starts further left: step 24 prints 12.
  for (int step = 0; step <= 71; step += 8) Label(dc, m.At(step >= 20 ? -14 : -10, 5 * step - 8), step / 2);
}

void DrawInchRulers(HDC dc, const PreviewArea& area) {
  Prepare(dc);
  // Eight units across are an inch, so 68 span 8.5; four steps down are an inch, so 56 span 14.
  const RulerMap m = MapFor(area, 68, 280);
  TopRuler(dc, m, 68, [](int x) { return x % 8 == 0 ? 13 : 6; });
  for (int x = 0; x <= 68; x += 8) Label(dc, m.At(x - 1, -27), x / 8);
  LeftRuler(dc, m, 56, [](int step) { return step % 4 == 0 ? 4 : 2; });
  for (int step = 0; step <= 56; step += 4) Label(dc, m.At(step >= 40 ? -10 : -8, 5 * step - 8), step / 4);
}
