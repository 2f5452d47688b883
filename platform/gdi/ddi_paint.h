// What the printer drawing calls hand to the driver, and GDI's own way of
// drawing what the driver declines: the pixels of a shape found with the
// DIB engine and sent as scanlines.
#pragma once

#include "ddi_host.h"

namespace mfp::gdi::host {

// The draw mode and realised objects of one drawing call, taken when the
// call is made (a banded page plays it later).
struct Paint {
  DRAWMODE dm{};
  std::shared_ptr<Realized> pen, brush;
  Pen enginePen;
  bool penDraws = false, brushFills = false;
  int fillMode = ALTERNATE;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0;
  POINT brushOrg{};
};
Paint PreparePaint(PrinterDevice& dev, DcObj& dc, bool usePen, bool useBrush);
inline void* Raw(const std::shared_ptr<Realized>& r) { return r ? r->get() : nullptr; }

std::vector<POINTS> ShortPoints(const std::vector<POINT>& points);

// Whether a pen's width and style are within the device's capability bits.
bool PenWithin(WORD caps, const Paint& p, WORD wide, WORD styled, WORD wideStyled);

// Pixels a drawing covers, by what covers them.
struct Run {
  int y, x0, x1;
};
struct PixelClasses {
  std::vector<Run> pen, brush, gap;  // outline, fill, the gaps of a styled pen on an opaque background
};
using ClassDraw = std::function<void(Surface& s, int dx, int dy, const Pen* pen, const Brush* brush,
                                     const DrawState& state, const Clip* clip)>;
PixelClasses Classify(const RECT& box, const Region& clip, const Paint& p, const ClassDraw& draw);

// The runs as OS_SCANLINES calls between OS_BEGINNSCAN and OS_ENDNSCAN.
bool SendScanlines(PrinterDevice& dev, const std::vector<Run>& runs, void* pen, void* brush, DRAWMODE dm,
                   const ClipArg& clip);
// The fill, then the gaps and the outline, of classified pixels.
bool SendFill(PrinterDevice& dev, const PixelClasses& c, const Paint& p, const ClipArg& clip);
bool SendOutline(PrinterDevice& dev, const PixelClasses& c, const Paint& p, const ClipArg& clip);

// The box of points grown by a margin.
RECT BoundsOf(const std::vector<POINT>& points, int margin);

}  // namespace mfp::gdi::host
