// The Levels dialog's numbers: where the gamma marker sits between the
// black and white markers, the gamma a dragged marker stands for, and the
// histogram of the prescan with its bar tops.
#pragma once

#include "win/types.h"

// The mid marker's distance from the black marker for gamma percent `g`
// when the white marker lies `span` pixels from the black one (100: the
// middle, 10: 63/64 of the way, 1000: 1/64).
float MidOffsetFromGamma(int g, int span);
// The gamma percent of a mid marker `offset` pixels from the black marker;
// only for spans above 12 pixels (0 otherwise).
int GammaFromOffset(float offset, int span);
// The mid marker's left: black left + the offset, kept 4 pixels from both
// other markers.
int MidMarkerLeft(int blackLeft, int whiteLeft, float offset);

// The histograms of the prescan file seen through the block (counted into
// composite, red, green, blue): colour class, the three channels through
// tables 0 to 2 and their mean as the composite; gray class, the green
// byte through table 0; nothing for black and white. Every pixel counts
// three times, once per byte the file holds for it. `limit` is the clip
// level, 0 (an empty histogram) for a file of fewer than 3 lines or none.
struct LevelHistograms {
  DWORD counts[4][256] = {};
  DWORD limit = 0;
};
void CountPrescanHistograms(const BYTE block[1024], int imageClass, LevelHistograms& out);

// The y of each bar's top in a histogram of `top`..`bottom`: the count
// clipped to `limit` and scaled to the height; every top the bottom when
// `limit` is 0.
void BarTops(const DWORD counts[256], DWORD limit, int top, int bottom, int tops[256]);
