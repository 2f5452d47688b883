// The table stages of the adjustment pipeline other than the curves, and
// the build that runs them in order.
//
// Products and quotients are evaluated in double precision with the
// single-precision constants the stages name; trunc is conversion toward
// zero and clamp limits to 0..255.
#include "adjust_lut.h"

#include <cmath>
#include <cstring>

#include "scan_settings.h"

namespace {

// Folds brightness, contrast, levels and colour balance into byte tables, so that an image can
// later be adjusted by lookup. BuildAdjustLut starts from identity tables and hands each stage the
// result of the one before; levels and balance both map their entries through MapLevel.
// BuildCurrentAdjustLut does this for the process-wide settings and writes the shared tables of
// the current image class, so a changed setting reaches those tables only with another build.
BYTE Clamp(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<BYTE>(v);
}

bool NeutralLevels(const LevelsValues& l) {
  return l.inBlack == 0 && l.inWhite == 255 && l.outBlack == 0 && l.outWhite == 255 && l.gammaPercent == 100;
}

bool NeutralBalance(const BalanceLevels& b) {
  return b.inWhite == 255 && b.outWhite == 255 && b.inBlack == 0 && b.outBlack == 0 && b.gamma == 1.0f;
}

// One levels slot over one table; the exponent is 100 / gamma percent.
void MapTable(const BYTE* source, BYTE* destination, const LevelsValues& l) {
  // A percent of 0 or less counts as neutral, which also keeps the division below from dividing by
  // zero. 200 percent gives exponent 0.5, which lightens the midtones.
  const bool neutral = l.gammaPercent == 100 || l.gammaPercent <= 0;
  const float exponent = neutral ? 1.0f : 100.0f / static_cast<float>(l.gammaPercent);
  for (int i = 0; i < 256; ++i)
    destination[i] = MapLevel(source[i], l.inBlack, l.inWhite, l.outBlack, l.outWhite, exponent, neutral);
}

int Limit(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

}  // namespace

int& ExcludedStage() {
  static int stage = kStageNone;
  return stage;
}

int CurrentImageClass() { return Settings().mode % 3; }

BYTE MapLevel(int x, int inBlack, int inWhite, int outBlack, int outWhite, double exponent, bool neutralGamma) {
  const float range = static_cast<float>(outWhite - outBlack);
  double h;
  if (inWhite <= inBlack) {
    h = x < inWhite ? 0 : 255;  // no input range: a step at its place
  } else {
    const float scale = static_cast<float>(static_cast<double>(range) / (inWhite - inBlack));
    const float offset = static_cast<float>(static_cast<double>(inBlack) * scale - outBlack);
    h = std::trunc(static_cast<double>(x) * scale - offset);
  }
  if (h <= 0) return 0;
  if (h >= 255) return 255;
  // The range test keeps the quotient and the power defined when both output ends coincide. With
  // range 255 and exponent 0.5, 64 becomes 255 * sqrt(64 / 255) + 0.5, about 128.25, stored as
  // 128.
  if (!neutralGamma && range > 0) h = std::trunc(range * std::pow(h / range, exponent) + 0.5);
  if (h < outBlack) h = outBlack;
  if (h > outWhite) h = outWhite;
  return Clamp(h);
}

void ApplyBrightContrast(const AdjustSettings& a, int imageClass, const BYTE* source, BYTE* destination) {
  if (a.brightness == 0 && a.contrast == 0) {
    std::memcpy(destination, source, 1024);
    return;
  }
  const double c = a.contrast;
  // The slope turns about 128, from 0.25 at contrast -100 to just under 4 at 100. The float
  // constants lie slightly below their decimal values, so truncation can land one lower: contrast
  // 100 alone sends entry 148 to 207.
  const double k = c >= 0 ? (3 * c + 100) * static_cast<double>(0.01f) : 100.0 / (100 - 3 * c);
  const double b = a.brightness * static_cast<double>(imageClass == kClassBlackWhite ? 0.48f : 1.92f);
  for (int i = 0; i < 1024; ++i) destination[i] = Clamp(std::trunc((source[i] - 128) * k + b + 128));
}

void ApplyLevels(AdjustSettings& a, int imageClass, const BYTE* source, BYTE* destination) {
  // Slot 0 is overwritten on each run, so a master edit has to reach masterColor or masterGray to
  // last; black and white shares the gray set.
  a.levels[0] = imageClass == kClassColor ? a.masterColor : a.masterGray;
  if (NeutralLevels(a.levels[0])) {
    std::memcpy(destination, source, 1024);
  } else {
    // Table 0 mapped feeds all three; the fourth table is not written.
    BYTE mapped[256];
    // Table 0 alone is enough because brightness and contrast treat the channels alike; a
    // per-channel stage put ahead of this one would lose its green and blue results here.
    MapTable(source, mapped, a.levels[0]);
    for (int t = 0; t < 3; ++t) std::memcpy(destination + 256 * t, mapped, 256);
  }
  // The channel slots apply whether or not the master is neutral.
  if (imageClass != kClassColor) return;
  for (int slot = 1; slot <= 3; ++slot) {
    if (NeutralLevels(a.levels[slot])) continue;
    BYTE* table = destination + 256 * (slot - 1);
    BYTE mapped[256];
    MapTable(table, mapped, a.levels[slot]);
    std::memcpy(table, mapped, 256);
  }
}

void SetBalanceLevels(AdjustSettings& a, const int values[3], int channel) {
  BalanceLevels& l = a.balance[channel];
  const int v = values[a.balanceTone];
  switch (a.balanceTone) {
    case 0: {
      // One end moves per sign: -40 raises inBlack to 102, 40 raises outBlack to 102. The checks
      // keep each black below its white, since MapLevel turns an empty input range into a hard
      // step.
      l.inBlack = Limit(-255 * v / 100, 0, 254);
      if (l.inBlack >= l.inWhite) l.inBlack = l.inWhite - 1;
      l.outBlack = Limit(255 * v / 100, 0, 254);
      if (l.outBlack >= l.outWhite) l.outBlack = l.outWhite - 1;
      break;
    }
    case 1:
      // The result serves directly as the exponent: 50 gives 0.55 and lightens, -50 gives about
      // 1.82 and darkens. At -100 the divisor is still 0.1.
      l.gamma = v < 0 ? 1.0f / (1.0f + 0.009f * static_cast<float>(v)) : 1.0f - 0.009f * static_cast<float>(v);
      break;
    default: {
      const int shift = 255 * v / 100;
      l.inWhite = Limit(255 - shift, 1, 255);
      if (l.inBlack >= l.inWhite) l.inWhite = l.inBlack + 1;
      l.outWhite = Limit(255 + shift, 1, 255);
      if (l.outBlack >= l.outWhite) l.outWhite = l.outBlack + 1;
      break;
    }
  }
}

void ApplyColorBalance(const AdjustSettings& a, const BYTE* source, BYTE* destination) {
  for (int c = 0; c < 3; ++c) {
    const BalanceLevels& l = a.balance[c];
    const BYTE* in = source + 256 * c;
    BYTE* out = destination + 256 * c;
    if (NeutralBalance(l)) {
      std::memcpy(out, in, 256);
      continue;
    }
    for (int i = 0; i < 256; ++i)
      out[i] = MapLevel(in[i], l.inBlack, l.inWhite, l.outBlack, l.outWhite, l.gamma, l.gamma == 1.0f);
  }
}

void BuildAdjustLut(AdjustSettings& a, int imageClass, int excluded, BYTE work[1024], BYTE destination[1024]) {
  for (int i = 0; i < 1024; ++i) work[i] = static_cast<BYTE>(i);
  auto stage = [&](auto&& run) {
    run();
    // Without this copy the next stage would read the older tables and drop what this one did.
    std::memcpy(work, destination, 1024);
  };
  if (excluded != kStageBrightContrast) stage([&] { ApplyBrightContrast(a, imageClass, work, destination); });
  if (excluded != kStageLevels) stage([&] { ApplyLevels(a, imageClass, work, destination); });
  if (excluded != kStageCurves) stage([&] { ApplyCurves(a, imageClass, work, destination); });
  if (imageClass == kClassColor && excluded != kStageBalance) {
    // SetBalanceLevels picks its slider by balanceTone, so the loop steps through all three ranges
    // and the one the dialog shows is put back afterwards.
    const int shown = a.balanceTone;
    for (int tone = 0; tone < 3; ++tone) {
      a.balanceTone = tone;
      SetBalanceLevels(a, a.balanceCyanRed, 0);
      SetBalanceLevels(a, a.balanceMagentaGreen, 1);
      SetBalanceLevels(a, a.balanceYellowBlue, 2);
    }
    a.balanceTone = shown;
    stage([&] { ApplyColorBalance(a, work, destination); });
  }
}

void BuildCurrentAdjustLut() {
  static BYTE work[1024];
  const int imageClass = CurrentImageClass();
  BuildAdjustLut(Adjustments(), imageClass, ExcludedStage(), work, AdjustmentTables().lut[imageClass]);
}
