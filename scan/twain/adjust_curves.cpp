// The curves stage: five handles per slot in the graph rectangle become a
// 256-entry curve (straight segments, or a cubic with Akima tangents), the
// composite curve is composed with the channel curves, and the input tables
// are mapped through the result.
#include <cmath>
#include <cstring>

#include "adjust_lut.h"

namespace {

BYTE g_display[4][256];

}  // namespace

void CurveSlopes(const int xs[5], const int ys[5], float slope[8]) {
  float* m = slope + 2;  // m[-2] .. m[5]
  for (int k = 0; k < 4; ++k) {
    const int dx = xs[k + 1] - xs[k];
    m[k] = dx != 0 ? static_cast<float>(static_cast<double>(ys[k + 1] - ys[k]) / dx) : 0.0f;
  }
  m[-1] = 2 * m[0] - m[1];
  m[-2] = 2 * m[-1] - m[0];
  m[4] = 2 * m[3] - m[2];
  m[5] = 2 * m[4] - m[3];
}

bool StraightSegment(const float slope[8], int k, bool straight) {
  const float* m = slope + 2;
  return straight || m[k] == m[k + 1];
}

double CurveSegmentValue(const int xs[5], const int ys[5], const float slope[8], int k, int i, bool straight) {
  const float* m = slope + 2;
  if (StraightSegment(slope, k, straight)) {
    const double intercept = ys[k] - static_cast<double>(xs[k]) * m[k];
    return i * static_cast<double>(m[k]) + intercept;
  }
  auto tangent = [&](int j) {
    const double w1 = std::fabs(m[j + 1] - m[j]), w2 = std::fabs(m[j - 1] - m[j - 2]);
    if (w1 + w2 == 0) return (static_cast<double>(m[j - 1]) + m[j]) / 2;
    return (w1 * m[j - 1] + w2 * m[j]) / (w1 + w2);
  };
  const double t0 = tangent(k), t1 = tangent(k + 1);
  const double d = xs[k + 1] - xs[k];
  const double c2 = (3 * m[k] - 2 * t0 - t1) / d;
  const double c3 = (t0 + t1 - 2 * m[k]) / (d * d);
  const double u = i - xs[k];
  return static_cast<float>(((c3 * u + c2) * u + t0) * u + ys[k]);
}

// Kind 3: the handles of each slot placed on the gamma curve of its percent.
void PlaceGammaHandles(AdjustSettings& a) {
  const CurveRect& g = a.graphRect;
  const int w = g.right - g.left, h = g.bottom - g.top;
  if (w <= 0 || h <= 0) return;
  const int d1 = static_cast<int>(std::trunc(w * static_cast<double>(0.25f) - 2));
  const int d2 = static_cast<int>(std::trunc((w / 4) * static_cast<double>(0.3f) + w * static_cast<double>(0.25f) - 2));
  const int d[5] = {0, d1, d2, d1, 0};
  for (int slot = 0; slot < 4; ++slot) {
    const int p = a.livePercent[slot];
    const double gamma = p > 0 ? 1 - static_cast<double>(0.009f) * p : 1 / (1 + static_cast<double>(0.009f) * p);
    CurveHandles& handles = a.live[slot];
    for (int k = 0; k < 5; ++k) {
      const int x = g.left + k * (w - 1) / 4 - p * d[k] / 100;
      int y;
      if (k == 0)
        y = g.bottom;
      else if (k == 4)
        y = g.bottom - (h - 1);
      else
        y = g.bottom - static_cast<int>(std::trunc(std::pow(static_cast<float>(x - g.left) / w, gamma) * h + 0.5));
      handles.x[2 + k] = x;
      handles.y[2 + k] = y;
    }
  }
}

namespace {

BYTE ClampCurve(double v) {
  if (v < 0) return 0;
  if (v > 255) return 255;
  return static_cast<BYTE>(v);
}

// The curve of one slot's handles, normalised to 0..256 on both axes.
void BuildCurve(const CurveHandles& handles, const CurveRect& g, bool straight, BYTE curve[256]) {
  const int w = g.right - g.left, h = g.bottom - g.top;
  int xs[5], ys[5];
  for (int k = 0; k < 5; ++k) {
    xs[k] = w > 1 ? (handles.x[2 + k] - g.left) * 256 / (w - 1) : 0;
    ys[k] = h > 1 ? (g.bottom - handles.y[2 + k]) * 256 / (h - 1) : 0;
  }
  float slope[8];
  CurveSlopes(xs, ys, slope);
  std::memset(curve, 0, 256);
  for (int i = 0; i < 256 && i < xs[0]; ++i) curve[i] = ClampCurve(ys[0]);
  for (int k = 0; k < 4; ++k) {
    const int from = xs[k] < 0 ? 0 : xs[k], to = xs[k + 1] > 256 ? 256 : xs[k + 1];
    for (int i = from; i < to; ++i) curve[i] = ClampCurve(std::trunc(CurveSegmentValue(xs, ys, slope, k, i, straight)));
  }
  for (int i = xs[4] < 0 ? 0 : xs[4]; i < 256; ++i) curve[i] = ys[4] >= 255 ? 255 : 0;
}

}  // namespace

const BYTE (&CurveDisplayTables())[4][256] { return g_display; }

void ApplyCurves(AdjustSettings& a, int imageClass, const BYTE* source, BYTE* destination) {
  if (a.curveKind == 3) PlaceGammaHandles(a);
  const bool straight = a.curveKind == 1;
  const bool color = imageClass == kClassColor;
  BuildCurve(a.live[0], a.graphRect, straight, g_display[0]);
  if (color)
    for (int slot = 1; slot <= 3; ++slot) BuildCurve(a.live[slot], a.graphRect, straight, g_display[slot]);
  const BYTE* composite = g_display[0];
  for (int t = 0; t < 3; ++t) {
    BYTE table[256];
    for (int i = 0; i < 256; ++i) table[i] = color ? g_display[1 + t][composite[i]] : composite[i];
    for (int i = 0; i < 256; ++i) destination[256 * t + i] = table[source[256 * t + i]];
  }
}
