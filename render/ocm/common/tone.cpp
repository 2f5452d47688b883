/*
 * Computes the tables that GrayInk adds up, from a gamma curve for brightness followed by an
 * S-shaped curve for contrast.
 */
#include "tone.h"

#include <algorithm>
#include <cmath>

namespace ocm {

void BuildToneSet(int contrast, int brightness, ToneSet& set) {
  const double b = std::clamp(brightness, -50, 50), c = std::clamp(contrast, -50, 50);
  const double x = 2 * (b + 50) * 0.01 - 1;
  // The 1.001 keeps the divisor above zero at the ends: brightness 50 gives x = 1, a = 1000 and
  // gamma 1/1001.
  const double a = x / (1.001 - std::fabs(x));
  const double gamma = a < 0 ? 1 - a : 1 / (1 + a);
  const double y = 2 * (c + 50) * 0.01 - 1;
  const double s = y / (1.001 - std::fabs(y));
  set.red[0] = set.green[0] = set.blue[0] = 0;
  for (int i = 1; i < 255; ++i) {
    const double u = 2 * std::pow(i / 255.0, gamma) - 1;
    const double v = s > 0 ? (s + 1) * u / (s * std::fabs(u) + 1) : u / (1 + std::fabs(s) * (1 - std::fabs(u)));
    // With contrast and brightness 0, gamma is 1 and s is 0, so w equals i.
    const int w = static_cast<int>((v + 1) * 127.5 + 0.5);
    set.red[i] = static_cast<WORD>(74 * w);
    set.green[i] = static_cast<WORD>(155 * w);
    set.blue[i] = static_cast<WORD>(27 * w);
  }
  // The weights add up to 256, so white sums to 65280, which shifted by 8 is 255 and gives ink 0.
  set.red[255] = 74 * 255;
  set.green[255] = 155 * 255;
  set.blue[255] = 27 * 255;
}

void BuildToneSets(int contrast, int brightness, ToneSet& first, ToneSet& second) {
  BuildToneSet(contrast, brightness, first);
  BuildToneSet(contrast, std::max(brightness - 25, -50), second);
}

}  // namespace ocm
