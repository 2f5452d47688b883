// 8-bit character codes to Unicode.
#include "win/fontengine.h"
#include "win/strings.h"

namespace mfp::gdi {

uint32_t CodeToUnicode(BYTE code, BYTE charSet) {
  // Symbol fonts keep their codes in the private area that their tables use.
  if (charSet == SYMBOL_CHARSET) return 0xF000u + code;
  // Everything else is Windows-1252; unassigned codes stay as they are.
  return Cp1252ToUnicode(code);
}

}  // namespace mfp::gdi
