// Lengths in dots rescaled to another resolution (ui16/rescale.h).
#include "ui16/rescale.h"

#include <cstdint>
#include <limits>

#include "ui16/build_hooks.h"

// Converts dot lengths between resolutions: RescaleDotLengths overwrites the record's fields in
// place through ScaledLength, so a second call with the same pair scales them again.
template <class T>
T ScaledLength(T value, LONG newResolution, LONG oldResolution) {
  // Multiplying first, in 64 bits, delays the rounding: 7 dots from 600 to 300 give 2100 / 600 =
  // 3, cut toward zero.
  const int64_t scaled = int64_t(value) * newResolution / oldResolution;
  if (scaled < int64_t(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  // A SHORT of 20000 going from 300 to 600 gives 40000 and is held at 32767 instead of wrapping
  // negative.
  if (scaled > int64_t(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return T(scaled);
}

template SHORT ScaledLength<SHORT>(SHORT, LONG, LONG);
template WORD ScaledLength<WORD>(WORD, LONG, LONG);
template LONG ScaledLength<LONG>(LONG, LONG, LONG);

bool RescaleDotLengths(DDIGUIINFO& g, LONG newRes, LONG oldRes) {
  // This also keeps a zero divisor from ScaledLength, which doesn't check for one.
  if (newRes <= 0 || oldRes <= 0 || newRes == oldRes) return false;
  g.ptlWMPosition.x = ScaledLength<LONG>(g.ptlWMPosition.x, newRes, oldRes);
  g.ptlWMPosition.y = ScaledLength<LONG>(g.ptlWMPosition.y, newRes, oldRes);
  g.lBindLong = ScaledLength<LONG>(g.lBindLong, newRes, oldRes);
  g.lBindShort = ScaledLength<LONG>(g.lBindShort, newRes, oldRes);
  g.sMarginTop = ScaledLength<SHORT>(g.sMarginTop, newRes, oldRes);
  g.sMarginBottom = ScaledLength<SHORT>(g.sMarginBottom, newRes, oldRes);
  g.sMarginLeft = ScaledLength<SHORT>(g.sMarginLeft, newRes, oldRes);
  g.sMarginRight = ScaledLength<SHORT>(g.sMarginRight, newRes, oldRes);
  g.usCenterMargin = ScaledLength<WORD>(g.usCenterMargin, newRes, oldRes);
  g.usOuterMargin = ScaledLength<WORD>(g.usOuterMargin, newRes, oldRes);
  g.sPageBorderWidth = ScaledLength<SHORT>(g.sPageBorderWidth, newRes, oldRes);
  RescaleBuildLengths(g, newRes, oldRes);
  return true;
}
