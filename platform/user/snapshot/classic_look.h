// The drawing steps of the classic look that window and control painters
// share: colours, 3-D edges, text. Internal to the platform.
#pragma once

#include <string>

#include "win/gdi.h"
#include "win/user.h"

namespace mfp::user {

constexpr COLORREF kFace = RGB(192, 192, 192), kLight = RGB(255, 255, 255), kShadow = RGB(128, 128, 128),
                   kDark = RGB(0, 0, 0), kWindow = RGB(255, 255, 255), kCaption = RGB(0, 0, 128),
                   kSelection = RGB(0, 0, 128), kGrayText = RGB(128, 128, 128);

void Fill(HDC dc, const RECT& r, COLORREF colour);
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
// A raised (buttons, frames) or sunken (edits, lists) 2-pixel edge; the
// rectangle is shrunk to what lies inside.
void RaisedEdge(HDC dc, RECT& r);
void SunkenEdge(HDC dc, RECT& r);
// One line of text; `align` is 0 left, 1 centre, 2 right, vertically centred
// when `middle`.
void Text(HDC dc, const RECT& r, const std::string& text, COLORREF colour, int align, bool middle);
// The dialog font (8-point "MS Sans Serif", bold for captions).
HFONT DialogFont(bool bold);
// A text's height in the font selected into `dc`.
int TextHeight(HDC dc);
// A line's height in the dialog font, for controls that lay out what
// their pictures show (tabs, a combo box's field and dropped list).
int DialogLineHeight();
// A drop-down combo box's selection field: a line and its frame.
inline int ComboFieldHeight() { return DialogLineHeight() + 8; }

// Paints one control of a known class into `r` (its window rectangle in
// the picture); false for a class it does not know.
bool PaintControl(HDC dc, HWND control, const RECT& r);
// An owner-drawn control, drawn by its parent (owner_draw.cpp); false for
// any other control.
bool PaintOwnerDrawn(HDC dc, HWND control, const RECT& r);

}  // namespace mfp::user
