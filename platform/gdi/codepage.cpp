// 8-bit character codes to Unicode, and angle normalisation.
#include "win/fontengine.h"

namespace mfp::gdi {

uint32_t CodeToUnicode(BYTE code, BYTE charSet) {
  // Symbol fonts keep their codes in the private area that their tables use.
  if (charSet == SYMBOL_CHARSET) return 0xF000u + code;
  // Windows-1252: Latin-1 except for 0x80..0x9F; unassigned codes stay as they are.
  static const uint16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (code >= 0x80 && code < 0xA0) return k80[code - 0x80];
  return code;
}

int NormalizeAngle(long tenths) {
  long r = tenths % 3600;
  return int(r < 0 ? r + 3600 : r);
}

}  // namespace mfp::gdi
