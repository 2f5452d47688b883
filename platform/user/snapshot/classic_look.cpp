// The classic look's shared drawing steps.
#include "classic_look.h"

namespace mfp::user {

// Wraps GDI into the small steps the painters share, each leaving the device context's selected
// objects as it found them. Line draws one-pixel strokes, Ring joins four of them into a bevel,
// and the two edge functions nest two rings. Text draws with whatever font the caller has
// selected, while DialogLineHeight measures the dialog font on a context of its own.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

namespace {

// One ring of an edge: top and left in `topLeft`, bottom and right in
// `bottomRight`.
void Ring(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // LineTo leaves out its end point, so each stroke stops one pixel short and the next colours the
  // corner. The last one runs to `r.right` and takes both bottom corners.
  Line(dc, r.left, r.bottom - 1, r.left, r.top, topLeft);
  Line(dc, r.left, r.top, r.right - 1, r.top, topLeft);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, bottomRight);
  Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, bottomRight);
  InflateRect(&r, -1, -1);
}

}  // namespace

void RaisedEdge(HDC dc, RECT& r) {
  Ring(dc, r, kLight, kDark);
  Ring(dc, r, kFace, kShadow);
}

void SunkenEdge(HDC dc, RECT& r) {
  Ring(dc, r, kShadow, kLight);
  Ring(dc, r, kDark, kFace);
}

HFONT DialogFont(bool bold) {
  // Made once, on the first call, and shared from then on, so callers must deselect it but not
  // delete it.
  static HFONT normal = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  static HFONT heavy = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  return bold ? heavy : normal;
}

int TextHeight(HDC dc) {
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, "Xg", 2, &s);
  return s.cy > 0 ? s.cy : 13;
}

int DialogLineHeight() {
  static const int height = [] {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont(false));
    int h = TextHeight(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return h;
  }();
  return height;
}

void Text(HDC dc, const RECT& r, const std::string& text, COLORREF colour, int align, bool middle) {
  std::string shown;
  for (char c : text)
    if (c != '&') shown += c;  // the mnemonic marks are not drawn
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &s);
  // Text wider than the rectangle gets a start left of `r.left` when centred or right-aligned;
  // ETO_CLIPPED then cuts it.
  int x = align == 1 ? (r.left + r.right - s.cx) / 2 : align == 2 ? r.right - s.cx : r.left;
  int y = middle ? (r.top + r.bottom - s.cy) / 2 : r.top;
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutA(dc, x, y, ETO_CLIPPED, &r, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
}

}  // namespace mfp::user
