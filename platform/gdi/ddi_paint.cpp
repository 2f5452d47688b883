// The pieces every printer drawing call shares: the draw mode and objects
// it hands over, and the scanlines GDI sends for what the driver declines.
#include "ddi_paint.h"

#include <algorithm>

#include "raster.h"

namespace mfp::gdi::host {
namespace {

// Colours of the classifying strips: nothing, outline, fill, pen gaps.
const RGBQUAD kClassPalette[4] = {{255, 255, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
// These match palette entries 1, 2 and 3 above, whose bytes run blue, green, red. Classify relies
// on the match to turn pixel values back into classes, so both must change together.
constexpr COLORREF kOutline = RGB(255, 0, 0), kFill = RGB(0, 255, 0), kGap = RGB(0, 0, 255);
// A row's pair count travels in a SHORT, which this limit keeps well within range.
constexpr size_t kMaxPairsPerCall = 8000;

}  // namespace

// Takes from the device context what a drawing needs, so that it can run later. Pen and brush are
// realised only when they will draw; a null pen or hollow brush clears its flag instead.
Paint PreparePaint(PrinterDevice& dev, DcObj& dc, bool usePen, bool useBrush) {
  Paint p;
  const DcState& s = dc.state;
  p.dm = dev.DrawMode(dc);
  p.enginePen = EnginePen(s);
  p.penDraws = usePen && s.pen && p.enginePen.style != PS_NULL;
  p.brushFills = useBrush && s.brush && s.brush->style != BS_HOLLOW;
  if (p.penDraws) p.pen = dev.PenOf(dc);
  if (p.brushFills) p.brush = dev.BrushOf(dc);
  p.fillMode = s.polyFillMode;
  p.bkMode = s.bkMode;
  p.bkColor = s.bkColor;
  p.brushOrg = s.brushOrg;
  return p;
}

std::vector<POINTS> ShortPoints(const std::vector<POINT>& points) {
  std::vector<POINTS> out(points.size());
  // Clamped because a plain cast would wrap: 40000 becomes 32767 rather than -25536.
  for (size_t i = 0; i < points.size(); ++i)
    out[i] = POINTS{SHORT(std::clamp<LONG>(points[i].x, -32768, 32767)), SHORT(std::clamp<LONG>(points[i].y, -32768, 32767))};
  return out;
}

// A wide dashed pen needs the combined bit; having the wide and styled bits separately is not
// enough. With no pen to draw, the capabilities do not matter.
bool PenWithin(WORD caps, const Paint& p, WORD wide, WORD styled, WORD wideStyled) {
  if (!p.penDraws) return true;
  bool isWide = p.enginePen.width > 1;
  bool isStyled = p.enginePen.style >= PS_DASH && p.enginePen.style <= PS_DASHDOTDOT;
  if (isWide && isStyled) return caps & wideStyled;
  if (isWide) return caps & wide;
  if (isStyled) return caps & styled;
  return true;
}

RECT BoundsOf(const std::vector<POINT>& points, int margin) {
  if (points.empty()) return RECT{0, 0, 0, 0};
  RECT b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& q : points) {
    b.left = std::min(b.left, q.x);
    b.top = std::min(b.top, q.y);
    b.right = std::max(b.right, q.x);
    b.bottom = std::max(b.bottom, q.y);
  }
  // Right and bottom are exclusive, hence the extra 1: points (10, 10) and (20, 30) with margin 3
  // give 7, 7, 24, 34.
  return RECT{b.left - margin, b.top - margin, b.right + margin + 1, b.bottom + margin + 1};
}

// Rasterises the shape in marker colours and sorts the resulting runs into outline, fill and pen
// gaps. An area wholly outside the clip gives empty lists.
PixelClasses Classify(const RECT& box, const Region& clip, const Paint& p, const ClassDraw& draw) {
  PixelClasses out;
  RECT area = IntersectRect(box, clip.Bounds());
  if (RectEmpty(area)) return out;
  DrawState state;
  // Plain copying keeps the marker colours intact; the caller's draw mode is applied when the runs
  // are sent to the driver.
  state.rop2 = R2_COPYPEN;
  state.bkMode = p.bkMode;
  state.bkColor = kGap;
  state.polyFillMode = p.fillMode;
  Pen pen{p.enginePen.style, p.enginePen.width, kOutline};
  Brush brush = Brush::Solid(kFill);
  RasterRuns(
      area, kClassPalette, 4,
      [&](Surface& s, int dx, int dy) {
        Clip c = clip.Offset(dx, dy).ToClip();
        draw(s, dx, dy, p.penDraws ? &pen : nullptr, p.brushFills ? &brush : nullptr, state, &c);
      },
      [&](uint32_t value, int y, int x0, int x1) {
        std::vector<Run>* list = value == 1 ? &out.pen : value == 2 ? &out.brush : value == 3 ? &out.gap : nullptr;
        if (list) list->push_back(Run{y, x0, x1});
      });
  return out;
}

// Brackets the rows with begin and end calls, or makes no call when there are no runs. Runs of one
// row must be adjacent to share a call.
bool SendScanlines(PrinterDevice& dev, const std::vector<Run>& runs, void* pen, void* brush, DRAWMODE dm,
                   const ClipArg& clip) {
  if (runs.empty()) return true;
  const DdiEntries& f = dev.fn();
  f.output(dev.pdev(), OS_BEGINNSCAN, 0, nullptr, pen, brush, &dm, clip.get());
  bool ok = true;
  std::vector<POINTS> row;
  for (size_t i = 0; i < runs.size() && ok;) {
    // One call per row (or per part of a very long row): the row in the
    // first point, then the x pairs.
    row.assign(1, POINTS{0, SHORT(runs[i].y)});
    size_t j = i;
    // A row of 20000 runs goes out as three calls, of 8000, 8000 and 4000 pairs.
    while (j < runs.size() && runs[j].y == runs[i].y && j - i < kMaxPairsPerCall) {
      row.push_back(POINTS{SHORT(runs[j].x0), SHORT(runs[j].x1)});
      ++j;
    }
    // The first point holds the number of pairs beside the row: three runs make four points and a
    // count of 3.
    row[0].x = SHORT(row.size() - 1);
    // A failed row stops the loop, but the end call below still closes the sequence.
    ok = f.output(dev.pdev(), OS_SCANLINES, int(row.size()), row.data(), pen, brush, &dm, clip.get()) > 0;
    i = j;
  }
  // The end writes what the driver batched: its failure is the drawing's
  // (-1 is a driver that keeps no batch).
  const int end = f.output(dev.pdev(), OS_ENDNSCAN, 0, nullptr, pen, brush, &dm, clip.get());
  return ok && end != 0;
}

bool SendFill(PrinterDevice& dev, const PixelClasses& c, const Paint& p, const ClipArg& clip) {
  return SendScanlines(dev, c.brush, nullptr, Raw(p.brush), p.dm, clip);
}

bool SendOutline(PrinterDevice& dev, const PixelClasses& c, const Paint& p, const ClipArg& clip) {
  bool ok = true;
  if (!c.gap.empty()) {
    BrushObj solid;
    solid.color = p.bkColor;
    // Pen gaps are painted with a solid brush in the background colour, ahead of the pen's own
    // runs.
    auto background = dev.RealizeBrush(solid, p.brushOrg, p.bkColor);
    ok = SendScanlines(dev, c.gap, nullptr, Raw(background), p.dm, clip);
  }
  return SendScanlines(dev, c.pen, Raw(p.pen), nullptr, p.dm, clip) && ok;
}

}  // namespace mfp::gdi::host
