// The pixel line routines.
#include "pixel_lines.h"

#include <cstdint>
#include <cstring>

void SwapRedBlue(BYTE* pixels, WORD count) {
  for (unsigned i = 0; i < count; ++i, pixels += 3) {
    BYTE red = pixels[0];
    pixels[0] = pixels[2];
    pixels[2] = red;
  }
}

void ApplyLut(BYTE* first, const BYTE* table, WORD count, WORD stride) {
  unsigned n = count;
  BYTE* p = first;
  // Four independent lookups per step keep the loads in flight.
  const size_t s = stride;
  for (; n >= 4; n -= 4, p += 4 * s) {
    const BYTE a = table[p[0]], b = table[p[s]], c = table[p[2 * s]], d = table[p[3 * s]];
    p[0] = a;
    p[s] = b;
    p[2 * s] = c;
    p[3 * s] = d;
  }
  for (; n > 0; --n, p += s) *p = table[*p];
}

void ApplyPixelLuts(BYTE* pixels, const BYTE* tables, WORD count) {
  const BYTE *red = tables, *green = tables + 256, *blue = tables + 512;
  BYTE* p = pixels;
  for (unsigned n = count; n > 0; --n, p += 3) {
    const BYTE r = red[p[0]], g = green[p[1]], b = blue[p[2]];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
}

void CountHistogram(const BYTE* first, DWORD* histogram, WORD count, WORD stride) {
  const BYTE* p = first;
  for (unsigned n = count; n > 0; --n, p += stride) histogram[*p] += 1;
}

namespace {

// One pixel of the hue/saturation/lightness adjustment, channels as read.
void AdjustPixel(int& r, int& g, int& b, int hueShift, int saturation, int lightness) {
  int maxv, minv, midv, base, x;
  if (r >= g) {
    if (g >= b) {
      maxv = r, minv = b, midv = g, base = 0, x = g - b;  // sector A
    } else if (r >= b) {
      maxv = r, minv = g, midv = b, base = 299, x = r - b;  // sector F
    } else {
      maxv = b, minv = g, midv = r, base = 239, x = r - g;  // sector E
    }
  } else {
    if (g < b) {
      maxv = b, minv = r, midv = g, base = 179, x = b - g;  // sector D
    } else if (r < b) {
      maxv = g, minv = r, midv = b, base = 119, x = b - r;  // sector C
    } else {
      maxv = g, minv = b, midv = r, base = 59, x = g - r;  // sector B
    }
  }
  if (maxv != minv) {
    int hue = base + 60 * x / (maxv - minv) + hueShift;
    if (hue >= 360) hue -= 360;

    int newMax, newMin;
    if (saturation >= 100) {
      int t = saturation - 100;
      int headroom = 255 - maxv < minv ? 255 - maxv : minv;
      int d = (maxv - minv) * t / 150;
      if (d > headroom) d = headroom;
      newMax = maxv + d;
      newMin = minv - d;
    } else {
      int t = 100 - saturation;
      int average = (maxv + midv + minv) / 3;
      newMax = maxv - (maxv - average) * t / 100;
      newMin = minv + (average - minv) * t / 100;
    }

    // Sector k covers (60k, 60(k + 1)], with 0 in the first sector.
    int k = hue == 0 ? 0 : (hue - 1) / 60;
    int v = (newMax - newMin) * (hue - 60 * k) / 60;
    switch (k) {
      case 0: r = newMax, g = newMin + v, b = newMin; break;
      case 1: r = newMax - v, g = newMax, b = newMin; break;
      case 2: r = newMin, g = newMax, b = newMin + v; break;
      case 3: r = newMin, g = newMax - v, b = newMax; break;
      case 4: r = newMin + v, g = newMin, b = newMax; break;
      default: r = newMax, g = newMin, b = newMax - v; break;
    }
  }
  if (lightness < 100) {
    int t = 100 - lightness;
    r -= r * t / 100;
    g -= g * t / 100;
    b -= b * t / 100;
  } else if (lightness > 100) {
    int t = lightness - 100;
    r += (255 - r) * t / 100;
    g += (255 - g) * t / 100;
    b += (255 - b) * t / 100;
  }
}

}  // namespace

void AdjustHueSatLight(BYTE* pixels, WORD bytesPerLine, WORD lines, WORD hueShift, BYTE saturation,
                       BYTE lightness, WORD order) {
  const unsigned perLine = bytesPerLine / 3u;
  const int first = order == 0 ? 0 : 2;  // byte of red
  const int last = 2 - first;            // byte of blue
  for (unsigned line = 0; line < lines; ++line) {
    BYTE* p = pixels + static_cast<size_t>(line) * perLine * 3;
    for (unsigned i = 0; i < perLine; ++i, p += 3) {
      int r = p[first], g = p[1], b = p[last];
      AdjustPixel(r, g, b, hueShift, saturation, lightness);
      p[first] = static_cast<BYTE>(r);
      p[1] = static_cast<BYTE>(g);
      p[last] = static_cast<BYTE>(b);
    }
  }
}

void PadRows(BYTE* buffer, WORD rowBytes, WORD padBytes, WORD rows) {
  const size_t padded = static_cast<size_t>(rowBytes) + padBytes;
  for (size_t row = rows; row-- > 0;) {
    BYTE* to = buffer + row * padded;
    std::memmove(to, buffer + row * rowBytes, rowBytes);
    std::memset(to + rowBytes, 0, padBytes);
  }
}

void SpreadPlane(BYTE* destination, const BYTE* source, WORD count) {
  for (unsigned i = 0; i < count; ++i) destination[3 * static_cast<size_t>(i)] = source[i];
}

namespace {

// The five filter steps. Each answers the new sample from the centre C, the
// four-neighbour sum S4 and the 3x3 sum S9 (all of them non-negative, so
// the divisions are shifts).
// Every step's result lies in -382..637, so 16 bits hold it and the
// vectorized loops take eight samples per 128 bits.
using Sample = uint16_t;
using Result = int16_t;
struct SharpenLow {
  static constexpr bool kNeedsS9 = false;
  static Result Apply(Sample c, Sample s4, Sample) {
    return static_cast<Result>(static_cast<Sample>(c + c / 2) - static_cast<Sample>(s4 / 8));
  }
};
struct SharpenMid {
  static constexpr bool kNeedsS9 = false;
  static Result Apply(Sample c, Sample s4, Sample) {
    return static_cast<Result>(static_cast<Sample>(2 * c) - static_cast<Sample>(s4 / 4));
  }
};
struct SharpenHigh {
  static constexpr bool kNeedsS9 = false;
  static Result Apply(Sample c, Sample s4, Sample) {
    return static_cast<Result>(static_cast<Sample>(2 * c + c / 2) - static_cast<Sample>(3 * s4 / 8));
  }
};
struct SmoothLow {
  static constexpr bool kNeedsS9 = false;
  static Result Apply(Sample c, Sample s4, Sample) { return static_cast<Result>((c + s4 / 4) / 2); }
};
struct SmoothHigh {
  static constexpr bool kNeedsS9 = true;
  static Result Apply(Sample, Sample, Sample s9) { return static_cast<Result>(s9 / 9); }
};

// Runs one filter over the window: kStep bytes between neighbouring
// pixels, `stride` bytes between rows, every kAdvance-th byte of a row from
// the second pixel to the last but one filtered (kAdvance 1 with kStep 3 is
// every channel of 3-byte pixels in one pass). Out-of-range results are not
// written (only the sharpening steps can produce them); with kApart, the
// destination need not hold the lines: they take the centre sample.
template <class Filter, size_t kStep, size_t kAdvance = kStep, bool kApart = false>
void RunFilter(BYTE* destination, const BYTE* source, unsigned lines, unsigned width, size_t stride) {
  if (lines < 3 || width < 3) return;
  for (unsigned row = 0; row + 2 < lines; ++row) {
    const BYTE* __restrict up = source + row * stride;
    const BYTE* __restrict mid = up + stride;
    const BYTE* __restrict down = mid + stride;
    BYTE* __restrict out = destination + row * stride;
    for (size_t at = kStep, end = (width - 1) * kStep; at < end; at += kAdvance) {
      const Sample c = mid[at];
      const Sample s4 = static_cast<Sample>(up[at] + down[at] + mid[at - kStep] + mid[at + kStep]);
      Sample s9 = 0;
      if constexpr (Filter::kNeedsS9) {
        s9 = static_cast<Sample>(s4 + c + up[at - kStep] + up[at + kStep] + down[at - kStep] + down[at + kStep]);
      }
      // Without a branch: on a busy image the range test is unpredictable.
      const Sample value = static_cast<Sample>(Filter::Apply(c, s4, s9));
      const BYTE kept = kApart ? static_cast<BYTE>(c) : out[at];
      out[at] = value <= 255 ? static_cast<BYTE>(value) : kept;
    }
  }
}

}  // namespace

void SharpenLowGray(BYTE* d, const BYTE* s, WORD lines, WORD width) { RunFilter<SharpenLow, 1>(d, s, lines, width, width); }
void SharpenMidGray(BYTE* d, const BYTE* s, WORD lines, WORD width) { RunFilter<SharpenMid, 1>(d, s, lines, width, width); }
void SharpenHighGray(BYTE* d, const BYTE* s, WORD lines, WORD width) { RunFilter<SharpenHigh, 1>(d, s, lines, width, width); }
void SmoothLowGray(BYTE* d, const BYTE* s, WORD lines, WORD width) { RunFilter<SmoothLow, 1>(d, s, lines, width, width); }
void SmoothHighGray(BYTE* d, const BYTE* s, WORD lines, WORD width) { RunFilter<SmoothHigh, 1>(d, s, lines, width, width); }

void SharpenLowRgb(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SharpenLow, 3>(d, s, lines, width, stride); }
void SharpenMidRgb(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SharpenMid, 3>(d, s, lines, width, stride); }
void SharpenHighRgb(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SharpenHigh, 3>(d, s, lines, width, stride); }
void SmoothLowRgb(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SmoothLow, 3>(d, s, lines, width, stride); }
void SmoothHighRgb(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SmoothHigh, 3>(d, s, lines, width, stride); }

void SharpenLowPixels(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SharpenLow, 3, 1>(d, s, lines, width, stride); }
void SharpenMidPixels(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SharpenMid, 3, 1>(d, s, lines, width, stride); }
void SharpenHighPixels(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SharpenHigh, 3, 1>(d, s, lines, width, stride); }
void SmoothLowPixels(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SmoothLow, 3, 1>(d, s, lines, width, stride); }
void SmoothHighPixels(BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) { RunFilter<SmoothHigh, 3, 1>(d, s, lines, width, stride); }

void FilterApart(int sharp, bool pixels, BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) {
  auto run = [&](auto filter) {
    using Filter = decltype(filter);
    if (pixels)
      RunFilter<Filter, 3, 1, true>(d, s, lines, width, stride);
    else
      RunFilter<Filter, 1, 1, true>(d, s, lines, width, width);
  };
  switch (sharp) {
    case 1: return run(SharpenLow());
    case 2: return run(SharpenMid());
    case 3: return run(SharpenHigh());
    case -1: return run(SmoothLow());
    case -2: return run(SmoothHigh());
    default: return;
  }
}
