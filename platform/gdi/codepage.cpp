// 8-bit character codes to Unicode.
#include "win/fontengine.h"
#include "win/strings.h"

namespace mfp::gdi {
namespace {

// Windows-1255 (Hebrew) where it is not Windows-1252: the signs at 0xA4,
// 0xAA and 0xBA, the points and marks from 0xC0, the letters from 0xE0,
// the direction marks at 0xFD and 0xFE; 0 for a code 1255 leaves
// unassigned (such codes stay as they are).
uint32_t Hebrew(BYTE code) {
  switch (code) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F: return 0;
    case 0xA4: return 0x20AA;
    case 0xAA: return 0xD7;
    case 0xBA: return 0xF7;
    case 0xFD: return 0x200E;
    case 0xFE: return 0x200F;
  }
  if (code >= 0xC0 && code <= 0xD3) return 0x05B0u + (code - 0xC0);
  if (code >= 0xD4 && code <= 0xD8) return 0x05F0u + (code - 0xD4);
  if (code >= 0xE0 && code <= 0xFA) return 0x05D0u + (code - 0xE0);
  if (code >= 0xD9) return 0;
  return Cp1252ToUnicode(code);
}

}  // namespace

uint32_t CodeToUnicode(BYTE code, BYTE charSet) {
  // Symbol fonts keep their codes in the private area that their tables use.
  if (charSet == SYMBOL_CHARSET) return 0xF000u + code;
  if (charSet == HEBREW_CHARSET) {
    const uint32_t u = Hebrew(code);
    return u ? u : code;
  }
  // Everything else is Windows-1252; unassigned codes stay as they are.
  return Cp1252ToUnicode(code);
}

BYTE UnicodeToCode(uint32_t u, BYTE charSet) {
  if (u == 0) return 0;
  for (int code = 1; code < 256; ++code)
    if (CodeToUnicode(BYTE(code), charSet) == u) return BYTE(code);
  return 0;
}

}  // namespace mfp::gdi
