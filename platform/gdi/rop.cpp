// Raster operations. An operation index is the truth table of a Boolean
// function of pattern P, source S and destination D: bit k of the index is
// the result for P = bit 2 of k, S = bit 1, D = bit 0 (so P alone is 0xF0,
// S alone 0xCC, D alone 0xAA). The function is applied to every bit of the
// pixel values.
#include <array>
#include <utility>

#include "win/dibengine.h"

namespace mfp::gdi {
namespace {

// The function of one index on whole words: the OR of the minterms whose
// bit is set.
template <unsigned kIndex>
inline uint32_t Eval(uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  if constexpr (kIndex & 0x01) r |= ~p & ~s & ~d;
  if constexpr (kIndex & 0x02) r |= ~p & ~s & d;
  if constexpr (kIndex & 0x04) r |= ~p & s & ~d;
  if constexpr (kIndex & 0x08) r |= ~p & s & d;
  if constexpr (kIndex & 0x10) r |= p & ~s & ~d;
  if constexpr (kIndex & 0x20) r |= p & ~s & d;
  if constexpr (kIndex & 0x40) r |= p & s & ~d;
  if constexpr (kIndex & 0x80) r |= p & s & d;
  return r;
}

using RowFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, int);

template <unsigned kIndex>
void Row(uint32_t* d, const uint32_t* s, const uint32_t* p, int n) {
  for (int i = 0; i < n; ++i) d[i] = Eval<kIndex>(p[i], s[i], d[i]);
}

template <size_t... I>
constexpr std::array<RowFn, 256> MakeRows(std::index_sequence<I...>) {
  return {&Row<I>...};
}
constexpr std::array<RowFn, 256> kRows = MakeRows(std::make_index_sequence<256>{});

struct Named {
  uint8_t index;
  const char* name;
};
// The operations that carry names, for messages and listings.
constexpr Named kNames[] = {
    {0x00, "BLACKNESS"},   {0x11, "NOTSRCERASE"}, {0x33, "NOTSRCCOPY"}, {0x44, "SRCERASE"},
    {0x55, "DSTINVERT"},   {0x5A, "PATINVERT"},   {0x66, "SRCINVERT"},  {0x88, "SRCAND"},
    {0xAA, "NOP"},         {0xB8, "PSDPXAX"},     {0xBB, "MERGEPAINT"}, {0xC0, "MERGECOPY"},
    {0xCC, "SRCCOPY"},     {0xE2, "DSPDXAX"},     {0xEE, "SRCPAINT"},   {0xF0, "PATCOPY"},
    {0xFB, "PATPAINT"},    {0xFF, "WHITENESS"},
};

}  // namespace

uint32_t EvalRop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t dest) {
  uint32_t d = dest;
  kRows[index](&d, &source, &pattern, 1);
  return d;
}

void ApplyRop3Row(uint8_t index, uint32_t* dest, const uint32_t* source, const uint32_t* pattern, int n) {
  kRows[index](dest, source, pattern, n);
}

const char* Rop3Name(uint8_t index) {
  for (const Named& n : kNames)
    if (n.index == index) return n.name;
  return nullptr;
}

uint8_t Rop2ToRop3(int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
  unsigned table = unsigned(rop2 - 1);  // bit (P << 1 | D) of the binary function
  uint8_t index = 0;
  for (unsigned k = 0; k < 8; ++k) {
    unsigned p = (k >> 2) & 1, d = k & 1;
    if (table >> (p << 1 | d) & 1) index |= uint8_t(1u << k);
  }
  return index;
}

bool Rop3UsesSource(uint8_t index) { return ((index & 0xCC) >> 2) != (index & 0x33); }

bool Rop3UsesPattern(uint8_t index) { return (index >> 4) != (index & 0x0F); }

}  // namespace mfp::gdi
