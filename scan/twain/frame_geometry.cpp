// Frame pixels and bed hundredths.
#include "frame_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "number_fields.h"
#include "win/user.h"

namespace {

// Adds 0.5 and truncates, as the settings are rounded.
int Round(double v) { return static_cast<int>(v + 0.5); }

// Width and length of the original sizes in hundredths of an inch (A4,
// B5, A5, FLS, Legal, Letter, Half Letter, 16K).
constexpr int kPaper[8][2] = {{827, 1170}, {717, 1012}, {587, 827}, {827, 1300},
                              {850, 1400}, {850, 1100}, {550, 850}, {776, 1075}};

}  // namespace

// The full bed on an area 425 pixels wide starting at 0 gives left 1 and right 1 + 423 = 424, so
// the frame lies one pixel inside the border on both sides.
RECT FrameFromSettings(const PreviewArea& area, const ScanSettings& s) {
  const double W = area.Width(), H = area.Height();
  RECT f;
  f.top = static_cast<LONG>(H * s.top / kBedHeight + area.rect.top + 1.5);
  f.left = static_cast<LONG>(W * s.left / kBedWidth + area.rect.left + 1.5);
  f.right = f.left + static_cast<LONG>(W * (s.right - s.left) / kBedWidth - 1.5);
  f.bottom = f.top + static_cast<LONG>(H * (s.bottom - s.top) / kBedHeight - 1.5);
  return f;
}

void FrameToSettings(const PreviewArea& area, const RECT& frame, ScanSettings& s) {
  // At least 1, so an area without size causes no division by zero.
  const double W = std::max(1, area.Width()), H = std::max(1, area.Height());
  // The platform's rectangles are packed: their fields are read by value.
  const LONG ft = frame.top, fb = frame.bottom, fl = frame.left, fr = frame.right;
  const LONG lo = std::min(ft, fb), hi = std::max(ft, fb);
  const LONG l = std::min(fl, fr), r = std::max(fl, fr);
  // The one-pixel inset is taken back on both edges: with 425 pixels, frame 1 to 424 reads as 0 to
  // 425 and gives 0 to 850 again.
  s.top = std::clamp(Round(kBedHeight * (lo - area.rect.top - 1) / H), 0, kBedHeight);
  // The lower bound is the top just stored, so top must be set first; left and right depend on
  // each other the same way.
  s.bottom = std::clamp(Round(kBedHeight * (hi - area.rect.top + 1) / H), s.top, kBedHeight);
  s.left = std::clamp(Round(kBedWidth * (l - area.rect.left - 1) / W), 0, kBedWidth);
  s.right = std::clamp(Round(kBedWidth * (r - area.rect.left + 1) / W), s.left, kBedWidth);
  // Computed from the frame's own extent rather than from right minus left, then limited to the
  // bed that remains beyond the stored left edge.
  s.width = std::min(Round(kBedWidth * (r - l + 2) / W), kBedWidth - s.left);
  s.length = std::min(Round(kBedHeight * (hi - lo + 2) / H), kBedHeight - s.top);
}

bool PaperFrame(const PreviewArea& area, int size, RECT& frame) {
  if (size < 0 || size >= 8) return false;
  const int W = area.Width(), H = area.Height();
  frame.left = area.rect.left + 1;
  frame.top = area.rect.top + 1;
  // Scales within the area less its one-pixel inset: A4 at 425 pixels gives 423 * 827 / 850 = 411.
  // The division comes last to keep the precision.
  frame.right = frame.left + (W - 2) * kPaper[size][0] / kBedWidth;
  frame.bottom = std::min<LONG>(frame.top + (H - 2) * kPaper[size][1] / kBedHeight, area.rect.bottom - 1);
  return true;
}

void FinishFrame(const PreviewArea& area, RECT& frame) {
  const RECT a = area.rect;
  // A copy in plain fields, because the swaps and the lambda below take references, which cannot
  // bind to packed fields.
  struct {
    LONG left, top, right, bottom;
  } f = {frame.left, frame.top, frame.right, frame.bottom};
  if (f.left > f.right) std::swap(f.left, f.right);
  if (f.top > f.bottom) std::swap(f.top, f.bottom);
  // A side shorter than 2 pixels becomes 2 around its centre, inside.
  auto atLeastTwo = [](LONG& lo, LONG& hi, LONG min, LONG max) {
    // Edges 40 and 41 have centre 40 and become 39 and 41.
    if (hi - lo < 2) {
      const LONG c = (lo + hi) / 2;
      lo = c - 1;
      hi = c + 1;
    }
    // Shifts the side as a whole to keep its length; only one longer than the area is cut, by the
    // last line.
    if (lo < min) hi += min - lo, lo = min;
    if (hi > max) lo -= hi - max, hi = max;
    lo = std::max(lo, min);
  };
  atLeastTwo(f.left, f.right, a.left + 1, a.right - 1);
  atLeastTwo(f.top, f.bottom, a.top + 1, a.bottom - 1);
  const int W = std::max(1, area.Width()), H = std::max(1, area.Height());
  // The minimum size, integer divisions exactly so.
  if (static_cast<long>(f.bottom - f.top) * H * 100 / kBedHeight < 100) f.bottom = f.top + kBedHeight / H;
  if (static_cast<long>(f.right - f.left) * W * 100 / kBedWidth < 100) f.right = f.left + kBedWidth / W;
  frame = RECT{f.left, f.top, f.right, f.bottom};
}

POINT InsideArea(const PreviewArea& area, POINT p) {
  const LONG left = area.rect.left + 1, top = area.rect.top + 1;
  // Keeps the upper bound from falling below the lower one on a tiny area, which std::clamp
  // requires.
  const LONG right = std::max(left, area.rect.right - 1), bottom = std::max(top, area.rect.bottom - 1);
  const LONG x = p.x, y = p.y;
  return POINT{std::clamp(x, left, right), std::clamp(y, top, bottom)};
}

RECT MovedFrame(const PreviewArea& area, const RECT& frame, POINT topLeft) {
  const RECT& a = area.rect;
  RECT f{topLeft.x, topLeft.y, topLeft.x + (frame.right - frame.left), topLeft.y + (frame.bottom - frame.top)};
  // Each edge is corrected alone, so the size is not kept: a 50-pixel-wide frame dropped at -10 on
  // an area starting at 0 goes from 1 to 40.
  if (f.left <= a.left) f.left = a.left + 1;
  if (f.top <= a.top) f.top = a.top + 1;
  if (f.right >= a.right) f.right = a.right - 1;
  if (f.bottom >= a.bottom) f.bottom = a.bottom - 1;
  return f;
}

FrameSpot SpotOf(const PreviewArea& area, const RECT& frame, POINT p) {
  const LONG fl = frame.left, fr = frame.right, ft = frame.top, fb = frame.bottom;
  const LONG l = std::min(fl, fr), r = std::max(fl, fr);
  const LONG t = std::min(ft, fb), b = std::max(ft, fb);
  RECT inside{l, t, r, b};
  // Tested first, so the grab zone is only the band around the frame, and the edge tests below
  // need not ask which side of the edge the point is on. PtInRect leaves out the right and bottom
  // edges, which therefore count as band.
  if (PtInRect(&inside, p)) return kSpotInside;
  RECT zone{l - 6, t - 6, r + 6, b + 6};
  if (!PtInRect(&area.rect, p)) return kSpotOutside;
  if (!PtInRect(&zone, p)) return kSpotArea;
  const LONG cx = (l + r) / 2, cy = (t + b) / 2;
  if (t + 6 < p.y && p.y < b - 6) return kSpotLeftRight;
  if (l + 6 < p.x && p.x < r - 6) return kSpotTopBottom;
  // The centre comparisons decide when the frame is under 12 pixels and the corner bands overlap:
  // with top 0 and bottom 8, rows 2 to 6 lie in both, and row 4 is the last to count as top.
  if ((p.y <= t + 6 && p.x <= l + 6 && p.y <= cy && p.x <= cx) || (p.y >= b - 6 && p.x >= r - 6 && p.y > cy && p.x > cx))
    return kSpotNwSe;
  if ((p.y <= t + 6 && p.x >= r - 6 && p.y <= cy && p.x > cx) || (p.y >= b - 6 && p.x <= l + 6 && p.y > cy && p.x <= cx))
    return kSpotNeSw;
  return kSpotArea;
}

std::string ImageSizeText(const ScanSettings& s, double* kilobytes) {
  // Rounds up to whole pixels: 150 dpi over 33 hundredths is 49.5, giving 50.
  const long long across = (static_cast<long long>(s.xResolution) * s.width + 99) / 100;
  const long long down = (static_cast<long long>(s.yResolution) * s.length + 99) / 100;
  const long long pixels = across > 0 && down > 0 ? across * down : 0;
  double bytes = static_cast<double>(pixels);
  if (s.mode == 0) bytes = static_cast<double>(pixels) * 3;
  if (s.mode == 2 || s.mode == 5) bytes = static_cast<double>(pixels) / 8;
  // Rounded up, while the text below rounds down: 1051875 bytes give 1028 here but "1027 KB"
  // there.
  if (kilobytes) *kilobytes = static_cast<double>(static_cast<long long>((bytes + 1023) / 1024));
  const long long b = static_cast<long long>(bytes);
  // A unit starts only above 100 of itself, so 102400 bytes still show as bytes.
  if (bytes > 104857600) return std::to_string(b / 1048576) + " MB";
  if (bytes > 102400) return std::to_string(b / 1024) + " KB";
  return std::to_string(b) + " B";
}

std::string FrameLengthText(const ScanSettings& s, bool height) {
  const int value = height ? s.length : s.width;
  switch (s.unit) {
    case 0:
      return FormatDecimal(value);
    case 1:
      // Hundredths of an inch to hundredths of a centimetre, rounded down: 850 becomes 2159.
      return FormatDecimal(value * 254 / 100);
    default: {
      const long long dpi = height ? s.yResolution : s.xResolution;
      return std::to_string((dpi * value + 99) / 100);
    }
  }
}
