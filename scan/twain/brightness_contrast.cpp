// Brightness and contrast as capabilities.
#include "brightness_contrast.h"

#include <cmath>

#include "capability_request.h"
#include "capability_state.h"
#include "scan_settings.h"

namespace {

// Turns a brightness or contrast between -1000 and 1000 into a 256-entry curve and fills the
// shared adjustment tables with it. A SET stores its value and rebuilds the tables from that
// capability alone, and tablesFrom records which one it was. NeutralAdjustmentsForScan relies on
// that record to bring the curve back after it has cleared the adjustments.
constexpr int kLimit = 1000;

BYTE Clamp(float v) {
  // The limits are tested before the cast, since converting an out-of-range float to BYTE is
  // undefined.
  v = std::trunc(v);
  return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<BYTE>(v);
}

// The formulas in single precision, as their factors are: brightness moves
// by exactly 192 at its ends, contrast 1000 stretches by exactly 4 about 96.
float Map(TW_UINT16 cap, int value, int x) {
  const float v = static_cast<float>(value), fx = static_cast<float>(x);
  if (cap == ICAP_BRIGHTNESS) return fx + v * 0.192f;
  // At contrast 1000, 96 becomes 0, 128 stays 128, and 160 becomes 256, which Clamp cuts to 255.
  if (value >= 0) return (fx - 0.096f * v) * ((3.0f * v + 1000.0f) * 0.001f);
  return fx * (1000.0f / (1000.0f - 3.0f * v)) - 0.096f * v;
}

void Apply(TW_UINT16 cap, int value) {
  MakeCapabilityTables(cap, value, AdjustmentTables());
  Capabilities().tablesFrom = cap;
}

}  // namespace

void MakeCapabilityTables(TW_UINT16 cap, int value, AdjustTables& t) {
  BYTE table[256];
  for (int x = 0; x < 256; ++x) table[x] = Clamp(Map(cap, value, x));
  // The curve repeats four times in the 1024 entries of a set.
  for (auto& set : t.lut)
    for (int i = 0; i < 1024; ++i) set[i] = table[i % 256];
}

void NeutralAdjustmentsForScan() {
  NeutralAdjustments(Adjustments(), AdjustmentTables());
  const CapabilityState& c = Capabilities();
  if (c.tablesFrom == ICAP_BRIGHTNESS) MakeCapabilityTables(ICAP_BRIGHTNESS, c.brightness, AdjustmentTables());
  if (c.tablesFrom == ICAP_CONTRAST) MakeCapabilityTables(ICAP_CONTRAST, c.contrast, AdjustmentTables());
}

TW_UINT16 OnBrightnessContrast(CapabilityRequest& r) {
  const TW_UINT16 cap = r.Capability().Cap;
  CapabilityState& c = Capabilities();
  SHORT& value = cap == ICAP_BRIGHTNESS ? c.brightness : c.contrast;
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!r.ReadOne(v, refusal)) return refusal;
    if (v < -kLimit || v > kLimit) return r.BadValue();
    value = v;
    // A value other than 0 asks for the manual settings at the next
    // enabling with the dialogs.
    if (v != 0) Settings().manual = 1;
    Apply(cap, v);
    return TWRC_SUCCESS;
  }
  // RESET does not return here: it falls through and is answered like a query, with the value now
  // 0.
  if (r.IsReset()) {
    value = 0;
    IdentityTables(AdjustmentTables());
    ClearHueRecords(AdjustmentTables());
    c.tablesFrom = 0;
  }
  if (r.IsCurrent()) return r.One(TWTY_FIX32, Fix32Item(value));
  if (r.IsDefault()) return r.One(TWTY_FIX32, Fix32Item(0));
  return r.Range(TWTY_FIX32, Fix32Item(-kLimit), Fix32Item(kLimit), Fix32Item(1), Fix32Item(0), Fix32Item(value));
}
