// The selection frame on the preview area and what it means in the
// settings: conversions both ways between frame pixels and hundredths of
// an inch of the 850 x 1400 bed, the frames of the original sizes, the
// rules a dragged frame is put in order by, and the texts the dialogs show
// for it.
#pragma once

#include <string>

#include "scan_settings.h"
#include "win/types.h"

// The preview area (control 702) in preview-window client pixels.
struct PreviewArea {
  RECT rect{0, 0, 0, 0};
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
};

// The frame of the stored settings, two pixels smaller than the area.
RECT FrameFromSettings(const PreviewArea& area, const ScanSettings& s);

// Top, Bottom, Left, Right, Width and Length from the frame (either order
// of its edges), kept within the bed.
void FrameToSettings(const PreviewArea& area, const RECT& frame, ScanSettings& s);

// The frame of original size `size` (0 A4 .. 7 16K) at the area's
// top-left corner; false for Custom, which keeps the frame it has.
bool PaperFrame(const PreviewArea& area, int size, RECT& frame);

// Button up after a resize or a new frame: edges in order, each side at
// least 2 pixels around its centre and inside the area, then the minimum
// size of the bed's rule.
void FinishFrame(const PreviewArea& area, RECT& frame);

// The whole frame moved to `topLeft` with its size, every edge that would
// reach or pass the area's border put one pixel inside it (the frame
// shrinks against the border).
RECT MovedFrame(const PreviewArea& area, const RECT& frame, POINT topLeft);

// A point kept at least one pixel inside the area.
POINT InsideArea(const PreviewArea& area, POINT p);

// What the mouse is over, as the drag states count it.
enum FrameSpot : int {
  kSpotInside = 0,
  kSpotLeftRight = 1,  // a vertical edge
  kSpotTopBottom = 2,  // a horizontal edge
  kSpotNwSe = 3,       // the top-left or bottom-right corner
  kSpotNeSw = 4,       // the top-right or bottom-left corner
  kSpotArea = 5,       // the area outside the grab zone
  kSpotOutside = 6,    // outside the area
};
// The spot of `p`; `grabZone` is the frame widened by 6 pixels.
FrameSpot SpotOf(const PreviewArea& area, const RECT& frame, POINT p);

// Image pixels of the frame at the settings' resolution, and its bytes in
// the scan type ("%ld MB", "%ld KB" or "%ld B"); `kilobytes` gets the
// space a scan needs, rounded up.
std::string ImageSizeText(const ScanSettings& s, double* kilobytes);

// The width and height texts in the unit (inch, cm with the locale's
// separator, or image pixels).
std::string FrameLengthText(const ScanSettings& s, bool height);
