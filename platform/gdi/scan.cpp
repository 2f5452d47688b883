// Single pixels and the scan along a row for a colour (flood fills).
#include "paint.h"

namespace mfp::gdi {

bool SetPixelRop(Surface& dst, int x, int y, uint32_t value, const DrawState& state, const Clip* clip) {
  if (!dst.Valid() || !detail::Visible(dst, clip, x, y)) return false;
  detail::PatternSource ink(value);
  detail::PaintSpan(dst, y, x, x + 1, Rop2ToRop3(state.rop2), &ink, nullptr);
  return true;
}

int ScanLR(const Surface& s, int x, int y, uint32_t value, int style) {
  if (!s.Valid() || !s.Contains(x, y)) return -1;
  bool wantOther = (style & SCANLR_NOTCOLOR) != 0;
  int step = (style & SCANLR_LEFT) ? -1 : 1;
  value &= s.ValueMask();
  for (; x >= 0 && x < s.width; x += step)
    if ((ReadPixel(s, x, y) == value) != wantOther) return x;
  return -1;
}

}  // namespace mfp::gdi
