// The Cover Sheet page's preview: a small picture of the fax page in the
// preview area (control 3001), drawn off-screen at every change: the paper,
// and with a style chosen the cover sheet over it with its dog-ear, the
// template's title and rules (one template unit = one pixel), the marks of
// the subject, date, sender and destinations, and the image. The page and
// image rectangles it draws go into the working cover record, where the
// page's image dragging takes them from.
#pragma once

#include <string>

#include "faxrec/records.h"
#include "win/gdi.h"
#include "win/vfw.h"

namespace rcpt {

struct RECEIVERSHEETINFO;

// The paper inside a square: its long side spans the square's side (upright
// for orientation 1, across for 2), shrunk so that a 355.6 mm sheet would
// fill it, less a tenth of its width and height on each side. A zero or
// negative dimension stands for Letter.
struct PaperFit {
  RECT page;
  bool portrait;
};
PaperFit FitPaperRect(const RECT& square, int width, int length, int orientation);

// Where the image goes in the frame (X, Y and zoom of the record), cut at
// the frame's right and bottom edges; the source part that shows is
// srcWidth x srcHeight pixels from the image's top left.
struct ImagePlace {
  RECT rect;
  int srcWidth, srcHeight;
};
ImagePlace PlaceCoverImage(const RECT& frame, const FAXCOVERPAGEINFO& cover, int imageWidth, int imageHeight);

// The drawing objects of one sheet run. The template rendering is kept for
// one style at one frame size, so another orientation or paper renders it
// again.
struct CoverPreview {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  SIZE size{};
  HDC templateDc = nullptr;
  HBITMAP templateBitmap = nullptr;
  HGDIOBJ oldTemplateBitmap = nullptr;
  int renderedStyle = -1;
  SIZE renderedFrame{};
  POINT anchor{};        // below the title, or the last rule's start (frame pixels)
  bool centred = false;  // the style's title is centred
  HBITMAP paper[2] = {};  // 3901 portrait, 3902 landscape
  LPVOID image = nullptr;  // the image as a packed bitmap, loaded on first use
  DWORD colorTableSize = 0;
  bool imageTried = false;
  HDRAWDIB drawDib = nullptr;
};

void FreeCoverImage(CoverPreview* preview);
void FreeCoverPreview(CoverPreview* preview);

// Draws the preview of the page's state into its off-screen bitmap (and so
// updates the stored rectangles); PaintCoverPreview copies it onto a paint
// DC at `area`.
void DrawCoverPreview(RECEIVERSHEETINFO* state, HWND page);
void PaintCoverPreview(const RECEIVERSHEETINFO* state, HDC dc, const RECT& area);
// Every change on the page: the preview drawn again and its control
// repainted.
void InvalidatePreview(RECEIVERSHEETINFO* state, HWND page, int controlId);

}  // namespace rcpt
