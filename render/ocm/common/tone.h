// Tone tables: the contrast and brightness curve, weighted for the gray
// value of a pixel (red 74, green 155, blue 27 of 256).
#pragma once

#include "win/types.h"

namespace ocm {

struct ToneSet {
  WORD red[256];
  WORD green[256];
  WORD blue[256];
};

// One set for contrast and brightness (each -50 to 50; outside values are
// taken as the nearest end, where the curve is defined).
void BuildToneSet(int contrast, int brightness, ToneSet& set);

// The two sets of a job: the first for (contrast, brightness), the second,
// darker, for (contrast, brightness - 25, but not below -50).
void BuildToneSets(int contrast, int brightness, ToneSet& first, ToneSet& second);

// The ink amount of a pixel: 255 for black, 0 for white.
inline BYTE GrayInk(const ToneSet& set, BYTE blue, BYTE green, BYTE red) {
  return static_cast<BYTE>(255 - ((set.red[red] + set.green[green] + set.blue[blue]) >> 8));
}

}  // namespace ocm
