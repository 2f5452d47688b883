// The layout preview of the printer pages: a sample sheet with the pages
// laid out on it (pages per sheet and their order, booklet, poster tiles,
// borders, scaling onto a target paper or by a zoom, a watermark in each
// cell or on the first only, 180-degree rotation), drawn through the GDI
// layer into a control's rectangle. It reads no settings record: the pages
// gather what it shows into a PAGEPREVIEW and a watermark view.
//
// Lengths are hundredths of a millimetre unless said otherwise. The
// drawing objects are made on first use and kept in PREVIEW_OBJECTS until
// FreePreviewDrawing.
#pragma once

#include "win/gdi.h"
#include "win/types.h"

// The longest side the preview draws (14 inches); longer targets shrink.
#define PREVIEW_LONGEST 35560
#define PREVIEW_BOOKLET 99

// A watermark as the preview draws it. A text watermark names its face,
// point size and colour; a picture watermark names the rendered picture
// file (a bitmap file, Windows path) and where it sits on the page.
struct PREVIEW_WATERMARK {
  int kind = 0;                  // 1 text, 2 picture, 0 none
  char text[66] = {};
  char face[32] = {};
  BYTE charSet = 0;
  BOOL bold = FALSE, italic = FALSE, outline = FALSE, rtl = FALSE;
  SHORT pointSize = 0;
  SHORT angle = 0;               // tenths of a degree, counter-clockwise
  COLORREF colour = 0;
  POINT position{};              // offset from the page's centre, hundredths of a millimetre
  char picture[260] = {};        // picture file (a bitmap file) of a picture watermark
  LONG width = 0, height = 0;    // size of the picture on the page, hundredths of a millimetre
                                 // (0: a third of the page's width, in the picture's proportions)
};

// What the preview shows (the pages fill it from the working settings).
struct PAGEPREVIEW {
  LONG lWidth = 0, lLength = 0;       // the document's paper
  SHORT sOrientation = 1;             // 1 portrait, 2 landscape
  SHORT bRotate = 0;                  // the whole picture turned by 180 degrees
  SHORT sResolution = 0;              // dots per inch
  SHORT sPagesPerSheet = 1;           // 1, 2, 4, 6, 8, 9, 12, 16, 25 or PREVIEW_BOOKLET
  SHORT sPageOrder = 0;               // 0..3 rows, 16..19 columns
  SHORT sPoster = 0;                  // above 1: tiles per side
  SHORT bBorders = 0;
  const PREVIEW_WATERMARK* lpWatermark = nullptr;
  SHORT bFirstPageOnly = 0;
  SHORT sControl = 0;                 // the picture control
  SHORT bCentreVertically = 0;        // a tall area is centred; else the square sits at its bottom
  SHORT bFitToDevice = 0;             // papers drawn in proportion to the device's largest
  SHORT bEnvelope = 0;
  SHORT bColour = 0;
  SHORT sZoom = 100;                  // percent; 0 counts as 100
  LONG lTargetWidth = 0, lTargetLength = 0;  // 0: the paper's
  SHORT bNotCentred = 0;              // the page area sits in the sheet's top-left corner
  SHORT bFitToTarget = 0;             // the zoom is made so the paper fits the target
};

// What the preview takes from the model.
struct PREVIEW_MODEL {
  const char* sample = nullptr;       // sample string; a one-character one is the letter (null: "M")
  LONG lMaxWidth = 0, lMaxLength = 0; // the device's largest paper, tenths of a millimetre (fit to device)
};

// Drawing objects of the preview, made on first use.
struct PREVIEW_OBJECTS {
  HDC hdcPreview = nullptr;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOldBitmap = nullptr;
  int bitmapWidth = 0, bitmapHeight = 0;
  HPEN hPen3DFACE = nullptr, hPenBlack = nullptr, hPenGrey = nullptr, hPenDot = nullptr;
  HBRUSH hBrush3DFACE = nullptr;
  HFONT hFontLetter = nullptr, hFontLabel = nullptr, hFontWatermark = nullptr;
  int letterHeight = 0, labelHeight = 0;
  PREVIEW_WATERMARK fontWatermark{};  // what hFontWatermark was made for
  int watermarkHeight = 0;
};
void FreePreviewDrawing(PREVIEW_OBJECTS* objects);

// The grid of a layout: columns and rows on a wide or tall sheet, and the
// gap between bordered cells in pixels. False for a single page (1 and any
// value the table does not know).
bool PreviewGrid(int pagesPerSheet, bool wide, int* columns, int* rows, int* gap);
// The label of cell `cell` (row by row from the top left) of a grid: the
// page number, or "A"/"B" for booklet. Unknown orders count as 0.
void PreviewLabel(int pagesPerSheet, int order, bool wide, int cell, char label[4]);

// The target after the longest-side rule: a side above PREVIEW_LONGEST is
// cut to it and the other reduced in proportion.
void PreviewClampTarget(LONG* width, LONG* length);
// The zoom that fits the paper onto the target (the smaller ratio).
int PreviewFitZoom(LONG width, LONG length, LONG targetWidth, LONG targetLength);

// Fits a sheet of `width` x `length` into `rect` (a square): 1 when it is
// drawn tall, 2 when wide (the orientation turned for a paper wider than
// long). The rectangle narrows across the sheet's short side; a tall
// rectangle's square keeps its bottom unless `centre`. `referenceLength`
// and `referenceWidth` (same unit as the paper, 0: none) shrink the sheet
// in proportion to a reference paper. False-like 0 for a sheet without a
// size (rect unchanged).
SHORT FitSheetInSquare(RECT* rect, LONG width, LONG length, SHORT orientation, int pagesPerSheet, BOOL centre,
                       LONG referenceWidth, LONG referenceLength);

// Clips `destination` to `clip`; each edge that moves moves the matching
// edge of `source` by the same fraction. False when nothing is left.
bool ClipStretchRect(RECT* source, RECT* destination, const RECT& clip);

// Draws the preview into `area` of `dc` (the control's rectangle in dc's
// coordinates).
void DrawPreviewInto(HDC dc, const RECT& area, const PAGEPREVIEW* preview, const PREVIEW_MODEL* model,
                     PREVIEW_OBJECTS* objects);
// Draws the preview into control `preview->sControl` of a page.
void DrawPagePreview(HWND page, HDC dc, const PAGEPREVIEW* preview, const PREVIEW_MODEL* model,
                     PREVIEW_OBJECTS* objects);
