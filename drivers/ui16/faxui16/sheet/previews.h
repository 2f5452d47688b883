// The pictures of the pages: the layout picture of the paper page (a sheet
// drawn to scale with a sample document on it, and a mark for papers sent
// scaled to A4), the model's packed pictures (logo, device), a colour
// swatch and a watermark preview, and the repaint helpers. The drawing
// objects are made on first use and kept in the sheet state until the sheet
// ends (FreePreviewObjects).
#pragma once

#include "sheet_state.h"
#include "ui16/packed_picture.h"
#include "ui16/sheet_controls.h"
#include "ui16/watermark.h"

// What the layout picture shows (filled by UpdateSummary). Lengths are
// hundredths of a millimetre.
struct LAYOUT {
  LONG lWidth = 0, lLength = 0;
  SHORT sOrientation = 1;  // 1 portrait, 2 landscape
  SHORT sPPS = 1;          // pages per sheet
  SHORT sOrder = 1;
  SHORT sPoster = 0;
  BOOL bBoxes = FALSE;
  const WATERMARK* lpWatermark = nullptr;
  BOOL bWatermarkFirst = FALSE;
  SHORT sICLayout = 0;  // the picture's control
  BOOL bCenter = FALSE, bProportional = FALSE, bEnvelope = FALSE, bColor = FALSE;
  SHORT sZoom = 100;
  LONG lTargetWidth = 0, lTargetLength = 0;
  BOOL bUpperLeft = FALSE, bScale = FALSE;
};

// Length of reference for proportional drawing (14 inches).
#define LAYOUT_REFERENCE_LENGTH 35560

// Draws the layout picture into control `sICLayout` of the dialog.
void DisplayLayout(HWND hDlg, HDC hdc, PROMPT* prompt, const LAYOUT* layout);
// Fits a sheet of `width` x `length` into the square `rect`; answers the
// orientation to draw (1 or 2), or 0 (rect unchanged) for a sheet without
// a size.
SHORT AdjustRect(const QLDEVMODE* record, RECT* rect, LONG width, LONG length, const LAYOUT* layout);
// The sample document in the sheet (left, top)-(right, bottom) of a memory
// context and, for a paper sent scaled to A4, the scaled mark.
void DrawSampleDOC(HDC hdcMem, POINT topLeft, POINT bottomRight, SHORT orientation, PROMPT* prompt);
// A packed picture (a bitmap file image in a global block) centred in a
// control. A picture whose headers do not fit its block draws nothing.
void DisplayDIB(HWND hDlg, HDC hdc, int id, PROMPT* prompt, const void* picture);
// A swatch of `colour` with the black pen.
void DisplayColor(HWND hDlg, HDC hdc, PROMPT* prompt, const RECT* rect, COLORREF colour);
// The watermark's text drawn as it will print, clipped to `rect`.
void DisplayWatermark(HWND hDlg, HDC hdc, PROMPT* prompt, const WATERMARK* watermark, const RECT* rect);
// Rotates a vector by an angle in tenths of a degree.
void xform(const POINT* in, POINT* out, SHORT angle);
// Deletes every drawing object the pictures made.
void FreePreviewObjects(PROMPT* prompt);
