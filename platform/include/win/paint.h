// Painting a window's own content, headless.
//
// - BeginPaint/EndPaint: while a picture of the window is being drawn
//   (win/snapshot.h) the paint cycle's device context is the picture's,
//   with its origin at the window's client area and clipped to it, so what
//   a dialog draws in WM_PAINT appears in pictures and on a display. At
//   any other time it is a scratch memory context of the client area's
//   size whose drawing goes nowhere.
// - GetDC/ReleaseDC: such a scratch context.
// - InvalidateRect marks the whole window for painting (no update region
//   is kept: every picture paints the whole window afresh, and a display
//   backend repaints whenever a window procedure ran); UpdateWindow sends a
//   marked window WM_PAINT at once. Nothing else generates WM_PAINT.
// - GetSysColor and GetSysColorBrush: the classic colours the pictures use
//   (3-D face, shadow, highlight, window, text ...); the brushes are stock
//   objects and are never deleted.
#pragma once

#include "win/gdi.h"
#include "win/user.h"

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22

extern "C" {
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL UpdateWindow(HWND hWnd);
DWORD GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);
}

namespace mfp {

// Used by the picture painter: sends `window` WM_PAINT with its paint
// cycle drawing into `dc`, whose point (x, y) is the window's client
// origin.
void PaintWindowInto(HWND window, HDC dc, int x, int y);

}  // namespace mfp
