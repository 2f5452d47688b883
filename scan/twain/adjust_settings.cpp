// The adjustment state and its neutral and default values.
#include "adjust_settings.h"

#include <cstring>

// Holds the one set of adjustment values and lookup tables the process shares, and brings them
// back to a start state. Both accessors return references to function statics, so a change is seen
// by every later caller. NeutralAdjustments touches only the tables and the hue, saturation and
// lightness values, so a later table build still folds in the other settings.
AdjustSettings& Adjustments() {
  static AdjustSettings settings;
  return settings;
}

AdjustTables& AdjustmentTables() {
  static AdjustTables tables = [] {
    AdjustTables t;
    IdentityTables(t);
    ClearHueRecords(t);
    return t;
  }();
  return tables;
}

void IdentityTables(AdjustTables& tables) {
  for (auto& set : tables.lut)
    for (int i = 0; i < 1024; ++i) set[i] = static_cast<BYTE>(i % 256);
}

void ClearHueRecords(AdjustTables& tables) { std::memset(tables.hueRecords, 0, sizeof tables.hueRecords); }

void NeutralAdjustments(AdjustSettings& a, AdjustTables& t) {
  IdentityTables(t);
  ClearHueRecords(t);
  for (int i = 0; i < kHueRecordCount; ++i) a.hue[i] = a.saturation[i] = a.lightness[i] = 0;
}

// -30 becomes 16354, and DecodeHueWord, finding that above its limit, gives -30 back.
WORD EncodeHueWord(int value) { return static_cast<WORD>(value < 0 ? value + 16384 : value); }

int DecodeHueWord(WORD word, int limit) { return word > limit ? word - 16384 : word; }

void DiagonalHandles(const CurveRect& g, CurveHandles& h) {
  const int w = g.right - g.left, ht = g.bottom - g.top;
  for (int k = 0; k < 5; ++k) {
    // Multiplying before dividing puts the last handle exactly one pixel inside the right edge:
    // for the default rectangle x runs 21, 85, 149, 213, 278.
    h.x[2 + k] = g.left + k * (w - 1) / 4;
    h.y[2 + k] = g.bottom - k * (ht - 1) / 4;
  }
}

void ResetAdjustments(AdjustSettings& a) {
  a.brightness = a.contrast = a.balanceTone = 0;
  for (int r = 0; r < 3; ++r) {
    a.balanceCyanRed[r] = a.balanceMagentaGreen[r] = a.balanceYellowBlue[r] = 0;
    a.balance[r] = BalanceLevels();
  }
  for (int c = 0; c < 4; ++c) {
    a.levels[c] = LevelsValues();
    a.levelsMarker[c] = 128;
  }
  a.masterColor = a.masterGray = LevelsValues();
  // The rectangles come first because the handles below are computed from them.
  a.graphRect = CurveRect();
  a.savedColorRect = a.savedGrayRect = a.graphRect;

  // The curve reset of both saved sets.
  for (int k = 0; k < 4; ++k) {
    DiagonalHandles(a.graphRect, a.live[k]);
    DiagonalHandles(a.savedColorRect, a.savedColor[k]);
    a.livePercent[k] = a.savedColorPercent[k] = 0;
  }
  DiagonalHandles(a.savedGrayRect, a.savedGray);
  a.savedGrayPercent = 0;
  a.curveKind = a.savedColorKind = a.savedGrayKind = 0;
  a.curveChannel = 0;
}
