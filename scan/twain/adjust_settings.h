// The image adjustment values and the lookup-table sets they are folded
// into. The values are edited by the adjustment dialogs and stored in the
// state file; the tables are applied to prescans and final images.
#pragma once

#include "win/types.h"

// Image classes: the scan mode modulo 3.
constexpr int kClassColor = 0;
constexpr int kClassGray = 1;
constexpr int kClassBlackWhite = 2;

constexpr int kHueRecordCount = 7;

#pragma pack(push, 1)
// Per class four 256-byte tables (red or gray, green, blue, a fourth), then
// seven stored (hue, saturation, lightness) records of little-endian words,
// a negative value v stored as v + 16384. Persisted whole.
struct AdjustTables {
  BYTE lut[3][1024];
  BYTE hueRecords[kHueRecordCount * 6];
};
#pragma pack(pop)
static_assert(sizeof(AdjustTables) == 3114 && offsetof(AdjustTables, hueRecords) == 3072);

// One levels slot.
struct LevelsValues {
  int inBlack = 0, inWhite = 255, gammaPercent = 100, outBlack = 0, outWhite = 255;
};

// The levels a colour-balance channel derives from its sliders.
struct BalanceLevels {
  int inWhite = 255, inBlack = 0, outWhite = 255, outBlack = 0;
  float gamma = 1.0f;
};

// A curve rectangle in dialog pixels.
struct CurveRect {
  int left = 21, right = 279, top = 184, bottom = 462;
};

// Eight curve positions; positions 2 to 6 hold the five handles.
struct CurveHandles {
  int x[8] = {}, y[8] = {};
};

struct AdjustSettings {
  int brightness = 0;  // -100..100
  int contrast = 0;    // -100..100
  int balanceTone = 0;  // tone range shown: 0 shadows, 1 midtones, 2 highlights
  int balanceCyanRed[3] = {}, balanceMagentaGreen[3] = {}, balanceYellowBlue[3] = {};
  BalanceLevels balance[3];  // red, green, blue
  LevelsValues levels[4];    // 0 master, 1 red, 2 green, 3 blue
  int levelsMarker[4] = {128, 128, 128, 128};  // the Levels dialog's mid-marker offsets
  LevelsValues masterColor, masterGray;        // stored master slot by class
  WORD levelsChannel = 0;                      // the slot the Levels dialog shows (not stored)

  CurveRect graphRect;  // the rectangle the live handles are expressed in
  CurveRect savedColorRect, savedGrayRect;
  CurveHandles live[4];  // 0 composite, 1 red, 2 green, 3 blue
  CurveHandles savedColor[4];
  CurveHandles savedGray;
  int livePercent[4] = {}, savedColorPercent[4] = {}, savedGrayPercent = 0;
  int curveKind = 0;  // 0 smooth, 1 straight, 3 gamma
  int savedColorKind = 0, savedGrayKind = 0;
  WORD curveChannel = 0;

  // Live hue (-180..180), saturation and lightness (-100..100); index 0
  // is the master and the only one applied.
  int hue[kHueRecordCount] = {}, saturation[kHueRecordCount] = {}, lightness[kHueRecordCount] = {};
};

// The adjustment state of the process.
AdjustSettings& Adjustments();
AdjustTables& AdjustmentTables();

// Makes every table of the three sets the identity (byte i := i mod 256).
void IdentityTables(AdjustTables& tables);

// Zeroes the seven stored hue records.
void ClearHueRecords(AdjustTables& tables);

// The neutral image adjustments of a scan without the dialogs: identity
// tables, zero hue records and live hue, saturation and lightness 0.
void NeutralAdjustments(AdjustSettings& a, AdjustTables& t);

// The stored-word form of a hue, saturation or lightness value.
WORD EncodeHueWord(int value);
// The value of a stored word; `limit` is 180 for hues, 100 otherwise.
int DecodeHueWord(WORD word, int limit);

// Default values of everything the state file keeps except the curve
// handles, then the handles of both saved sets and of the live slots back
// on the diagonal of the graph rectangle (percents, kinds and shown slot 0).
void ResetAdjustments(AdjustSettings& a);

// Puts handles 0..4 (positions 2 to 6) of `h` on the diagonal of `g`.
void DiagonalHandles(const CurveRect& g, CurveHandles& h);
