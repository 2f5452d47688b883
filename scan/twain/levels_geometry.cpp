// The Levels dialog's marker arithmetic and histogram.
#include "levels_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "adjust_settings.h"
#include "prescan_file.h"

namespace {

// Turns the positions of the three level markers into gamma percentages and back, and counts the
// prescan into histograms whose bar tops can be drawn. Distances run from the black marker, and
// both gamma functions treat the halves either side of the middle separately. BarTops expects the
// `limit` that CountPrescanHistograms left.
constexpr float kStep = 0.0053819446f;
constexpr size_t kReadBuffer = 65535;

}  // namespace

float MidOffsetFromGamma(int g, int span) {
  const double c = kStep;
  if (g <= 100) return static_cast<float>((0.5 + (100 - g) * c) * span);
  // Above 100 the reciprocal percentage is used, so 200 mirrors 50: q = 50 puts the marker at
  // about 0.231 of the span.
  const int q = g != 0 ? 10000 / g : 0;
  return static_cast<float>((0.5 - (100 - q) * c) * span);
}

int GammaFromOffset(float offset, int span) {
  // Returning here also keeps the divisor `span - 8` at 5 or more.
  if (span <= 12) return 0;
  const double r = offset / static_cast<double>(span);
  if (offset < span / 2.0) {
    // The scale makes the closest allowed positions the ends of the range: with span 16, offset 4
    // gives d = 10 and gamma 1000, and offset 12 gives 10.
    const int d = static_cast<int>(std::trunc(100 - (0.5 - r) * span * 180 / (span - 8)));
    return d > 0 ? 10000 / d : 10000;
  }
  return static_cast<int>(std::trunc(100 - (r - 0.5) * span * 180 / (span - 8)));
}

int MidMarkerLeft(int blackLeft, int whiteLeft, float offset) {
  int x = blackLeft + static_cast<int>(std::trunc(offset));
  if (x > whiteLeft - 4) x = whiteLeft - 4;
  // Applied last, so the black marker's gap wins when both cannot be kept.
  if (x < blackLeft + 4) x = blackLeft + 4;
  return x;
}

void CountPrescanHistograms(const BYTE block[1024], int imageClass, LevelHistograms& out) {
  out = LevelHistograms{};
  if (imageClass == kClassBlackWhite) return;
  PrescanReader reader;
  if (reader.Open() != PrescanError::kNone) return;
  const PrescanHeader& h = reader.Header();
  const size_t lines = h.lines / 3 * 3;
  const size_t lineBytes = PrescanLineBytes(h);
  // The clip level from the bytes counted; 0 (no bars) below 3 lines.
  out.limit = static_cast<DWORD>(lines * lineBytes / 128);
  // A non-zero limit also proves `lineBytes` non-zero for the division below.
  if (out.limit == 0) return;
  const size_t chunk = std::max<size_t>(1, kReadBuffer / lineBytes / 3 * 3);
  std::vector<BYTE> buffer(chunk * lineBytes);
  size_t left = lines;
  const bool color = imageClass == kClassColor;
  while (left > 0) {
    const size_t got = reader.ReadLines(buffer.data(), buffer.size(), std::min(chunk, left));
    if (got == 0) break;
    left -= got;
    const size_t pixels = got * h.pixels;
    for (size_t i = 0; i < pixels; ++i) {
      const BYTE* p = &buffer[3 * i];
      if (color) {
        out.counts[1][block[p[0]]] += 3;
        out.counts[2][block[256 + p[1]]] += 3;
        out.counts[3][block[512 + p[2]]] += 3;
      } else {
        out.counts[0][block[p[1]]] += 3;
      }
    }
  }
  if (color)
    for (int i = 0; i < 256; ++i) out.counts[0][i] = (out.counts[1][i] + out.counts[2][i] + out.counts[3][i]) / 3;
}

void BarTops(const DWORD counts[256], DWORD limit, int top, int bottom, int tops[256]) {
  // With rows 0 to 99 and limit 200, a count of 50 makes 25 rows and a top of 74.
  const long double scale = limit ? static_cast<long double>(bottom - top + 1) / limit : 0;
  for (int i = 0; i < 256; ++i) {
    const DWORD count = std::min(counts[i], limit);
    tops[i] = limit ? bottom - static_cast<short>(std::trunc(count * scale + 0.5L)) : bottom;
  }
}
