// Encoding and checking of the state file's two blocks.
#include "state_file_format.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Offsets inside block B.
constexpr size_t kBalanceAt = 12;       // + 32 r
constexpr size_t kLevelsAt = 108;       // + 24 c
constexpr size_t kMasterAt = 204;
constexpr size_t kColorRectAt = 244;
constexpr size_t kGrayRectAt = 260;
constexpr size_t kGrayPercentAt = 276;
constexpr size_t kKindAt = 280;
constexpr size_t kGrayKindAt = 284;
constexpr size_t kColorKindAt = 288;
constexpr size_t kSlotsAt = 292;        // + 136 k
constexpr size_t kGrayHandlesAt = 836;  // + 8 j
constexpr size_t kChannelAt = 900;

int Get(const BYTE* b, size_t at) {
  return static_cast<int>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24);
}
void Put(BYTE* b, size_t at, int v) {
  const DWORD u = static_cast<DWORD>(v);
  b[at] = static_cast<BYTE>(u);
  b[at + 1] = static_cast<BYTE>(u >> 8);
  b[at + 2] = static_cast<BYTE>(u >> 16);
  b[at + 3] = static_cast<BYTE>(u >> 24);
}

// Every plain 32-bit value of block B at its offset: the one description of
// the block, walked by the decoder (reading into the settings) and by the
// encoder (writing from them). `Settings` is AdjustSettings or its const
// form. The balance gammas (a float stored as hundredths) and the curve
// channel (16 bits of a 32-bit slot) are coded apart.
template <class Settings, class Visit>
void ForEachValue(Settings& a, Visit&& at) {
  at(0, a.brightness);
  at(4, a.contrast);
  at(8, a.balanceTone);
  for (int r = 0; r < 3; ++r) {
    const size_t base = kBalanceAt + 32 * r;
    at(base, a.balanceCyanRed[r]);
    at(base + 4, a.balanceMagentaGreen[r]);
    at(base + 8, a.balanceYellowBlue[r]);
    at(base + 12, a.balance[r].inWhite);
    at(base + 16, a.balance[r].inBlack);
    at(base + 20, a.balance[r].outWhite);
    at(base + 24, a.balance[r].outBlack);
  }
  for (int c = 0; c < 4; ++c) {
    const size_t base = kLevelsAt + 24 * c;
    at(base, a.levels[c].inBlack);
    at(base + 4, a.levels[c].inWhite);
    at(base + 8, a.levels[c].outBlack);
    at(base + 12, a.levels[c].outWhite);
    at(base + 16, a.levels[c].gammaPercent);
    at(base + 20, a.levelsMarker[c]);
  }
  at(kMasterAt, a.masterGray.inBlack);
  at(kMasterAt + 4, a.masterGray.gammaPercent);
  at(kMasterAt + 8, a.masterGray.inWhite);
  at(kMasterAt + 12, a.masterColor.inBlack);
  at(kMasterAt + 16, a.masterColor.gammaPercent);
  at(kMasterAt + 20, a.masterColor.inWhite);
  at(kMasterAt + 24, a.masterGray.outBlack);
  at(kMasterAt + 28, a.masterGray.outWhite);
  at(kMasterAt + 32, a.masterColor.outBlack);
  at(kMasterAt + 36, a.masterColor.outWhite);
  // Curve rectangles are stored left, right, top, bottom.
  for (auto [base, rect] : {std::pair{kColorRectAt, &a.savedColorRect}, std::pair{kGrayRectAt, &a.savedGrayRect}}) {
    at(base, rect->left);
    at(base + 4, rect->right);
    at(base + 8, rect->top);
    at(base + 12, rect->bottom);
  }
  at(kGrayPercentAt, a.savedGrayPercent);
  at(kKindAt, a.curveKind);
  at(kGrayKindAt, a.savedGrayKind);
  at(kColorKindAt, a.savedColorKind);
  for (int k = 0; k < 4; ++k) {
    const size_t base = kSlotsAt + 136 * k;
    for (int j = 0; j < 8; ++j) {
      at(base + 16 * j, a.live[k].x[j]);
      at(base + 16 * j + 4, a.live[k].y[j]);
      at(base + 16 * j + 8, a.savedColor[k].x[j]);
      at(base + 16 * j + 12, a.savedColor[k].y[j]);
    }
    at(base + 128, a.livePercent[k]);
    at(base + 132, a.savedColorPercent[k]);
  }
  for (int j = 0; j < 8; ++j) {
    at(kGrayHandlesAt + 8 * j, a.savedGray.x[j]);
    at(kGrayHandlesAt + 8 * j + 4, a.savedGray.y[j]);
  }
}

// The offset of balance channel r's gamma.
size_t GammaAt(int r) { return kBalanceAt + 32 * size_t(r) + 28; }

bool In(int v, int low, int high) { return v >= low && v <= high; }

// Balance gamma: the real x 100, cut to 16 bits and sign-extended. A gamma
// read from the file (n / 100) is stored as n again: only real fractions of
// a hundredth are cut, never the float's rounding below a whole number.
int EncodeGamma(float gamma) {
  const double scaled = static_cast<double>(gamma) * 100.0;
  const double nearest = std::nearbyint(scaled);
  const int hundredths = std::fabs(scaled - nearest) < 1e-3 ? static_cast<int>(nearest) : static_cast<int>(scaled);
  return static_cast<SHORT>(hundredths);
}
float DecodeGamma(int stored) { return static_cast<float>(stored) * 0.01f; }

bool ValidLevels(const LevelsValues& l) {
  return In(l.inBlack, 0, 247) && In(l.inWhite, l.inBlack + 8, 255) && In(l.gammaPercent, 10, 999) &&
         In(l.outBlack, 0, 247) && In(l.outWhite, l.outBlack + 8, 255);
}

bool ValidBalance(const BalanceLevels& b, int stored) {
  return In(b.inBlack, 0, 254) && In(b.inWhite, b.inBlack + 1, 255) && In(b.outBlack, 0, 254) &&
         In(b.outWhite, b.outBlack + 1, 255) && In(stored, 1, 1000);
}

bool ValidRect(const CurveRect& r) {
  return In(r.left, 0, 32765) && In(r.right, r.left + 2, 32767) && In(r.top, 0, 32765) &&
         In(r.bottom, r.top + 2, 32767);
}

bool ValidKind(int kind) { return kind == 0 || kind == 1 || kind == 3; }

// The five handles must run left to right; saved ones stay in their rectangle.
bool ValidHandles(const CurveHandles& h, const CurveRect* within) {
  for (int j = 2; j <= 6; ++j) {
    if (!In(h.x[j], 0, 32767) || !In(h.y[j], 0, 32767)) return false;
    if (j > 2 && h.x[j] <= h.x[j - 1]) return false;
    if (within && (!In(h.x[j], within->left, within->right) || !In(h.y[j], within->top, within->bottom)))
      return false;
  }
  return true;
}

}  // namespace

bool DecodeTablesBlock(const BYTE* data, size_t size, AdjustTables& out) {
  if (!data || size < kTablesBlockSize) return false;
  AdjustTables t;
  std::memcpy(&t, data, kTablesBlockSize);
  for (int r = 0; r < kHueRecordCount; ++r) {
    const BYTE* rec = t.hueRecords + 6 * r;
    const int limits[3] = {180, 100, 100};
    for (int f = 0; f < 3; ++f) {
      const WORD word = static_cast<WORD>(rec[2 * f] | rec[2 * f + 1] << 8);
      if (!In(DecodeHueWord(word, limits[f]), -limits[f], limits[f])) return false;
    }
  }
  out = t;
  return true;
}

void EncodeTablesBlock(const AdjustTables& tables, BYTE* out) { std::memcpy(out, &tables, kTablesBlockSize); }

bool DecodeValuesBlock(const BYTE* b, size_t size, AdjustSettings& out) {
  if (!b || size < kValuesBlockSize) return false;
  AdjustSettings a = out;
  ForEachValue(a, [b](size_t at, int& value) { value = Get(b, at); });
  int gammaStored[3];
  for (int r = 0; r < 3; ++r) {
    gammaStored[r] = static_cast<SHORT>(Get(b, GammaAt(r)));
    a.balance[r].gamma = DecodeGamma(gammaStored[r]);
  }
  const int channel = Get(b, kChannelAt) & 0xFFFF;

  bool ok = In(a.brightness, -100, 100) && In(a.contrast, -100, 100) && In(a.balanceTone, 0, 2) &&
            In(channel, 0, 3) && ValidRect(a.savedColorRect) && ValidRect(a.savedGrayRect) &&
            ValidKind(a.curveKind) && ValidKind(a.savedGrayKind) && ValidKind(a.savedColorKind) &&
            In(a.savedGrayPercent, -100, 100) && ValidLevels(a.masterColor) && ValidLevels(a.masterGray) &&
            ValidHandles(a.savedGray, &a.savedGrayRect);
  for (int r = 0; ok && r < 3; ++r)
    ok = In(a.balanceCyanRed[r], -100, 100) && In(a.balanceMagentaGreen[r], -100, 100) &&
         In(a.balanceYellowBlue[r], -100, 100) && ValidBalance(a.balance[r], gammaStored[r]);
  for (int c = 0; ok && c < 4; ++c) ok = ValidLevels(a.levels[c]) && In(a.levelsMarker[c], 0, 255);
  for (int k = 0; ok && k < 4; ++k)
    ok = ValidHandles(a.live[k], nullptr) && ValidHandles(a.savedColor[k], &a.savedColorRect) &&
         In(a.livePercent[k], -100, 100) && In(a.savedColorPercent[k], -100, 100);
  if (!ok) return false;
  a.curveChannel = static_cast<WORD>(channel);
  out = a;
  return true;
}

void EncodeValuesBlock(const AdjustSettings& a, BYTE* b) {
  std::memset(b, 0, kValuesBlockSize);
  ForEachValue(a, [b](size_t at, int value) { Put(b, at, value); });
  for (int r = 0; r < 3; ++r) Put(b, GammaAt(r), EncodeGamma(a.balance[r].gamma));
  Put(b, kChannelAt, a.curveChannel);
}
