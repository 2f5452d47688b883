// 16 x 16 transposes in SSE registers.
#include "turn_tiles.h"

#include <emmintrin.h>
#include <tmmintrin.h>

namespace {

// Loads the tile's 16 lines of one plane, the last first when reversed.
inline void LoadLines(const BYTE* in, size_t lineStride, bool reverse, __m128i x[16]) {
  for (unsigned i = 0; i < 16; ++i)
    x[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (reverse ? 15 - i : i) * lineStride));
}

// Transposes 16 x 16 bytes: element (row r, column c) moves to (c, r).
// Each round interleaves row i with row i + 8, which rotates the eight bits
// of (r, c) left by one; four rounds exchange r and c.
inline void Transpose(__m128i x[16]) {
  for (int round = 0; round < 4; ++round) {
    __m128i y[16];
    for (unsigned i = 0; i < 8; ++i) {
      y[2 * i] = _mm_unpacklo_epi8(x[i], x[i + 8]);
      y[2 * i + 1] = _mm_unpackhi_epi8(x[i], x[i + 8]);
    }
    for (unsigned i = 0; i < 16; ++i) x[i] = y[i];
  }
}

// Byte b of a run of 3-byte pixels is channel b % 3 of its pixel b / 3:
// for each 16-byte part of the 48-byte run and each channel, the lanes the
// part takes from that channel's vector (0x80: none).
struct ShuffleMasks {
  alignas(16) BYTE m[3][3][16];
};

constexpr ShuffleMasks MakeMasks() {
  ShuffleMasks t{};
  for (int part = 0; part < 3; ++part)
    for (int k = 0; k < 3; ++k)
      for (int p = 0; p < 16; ++p) {
        const int b = 16 * part + p;
        t.m[part][k][p] = static_cast<BYTE>(b % 3 == k ? b / 3 : 0x80);
      }
  return t;
}

constexpr ShuffleMasks kMasks = MakeMasks();

}  // namespace

bool TurnTile24Available() {
  static const bool available = __builtin_cpu_supports("ssse3");
  return available;
}

void TurnTile8(const BYTE* in, size_t lineStride, bool reverse, BYTE* out, ptrdiff_t rowStride) {
  __m128i x[16];
  LoadLines(in, lineStride, reverse, x);
  Transpose(x);
  for (unsigned j = 0; j < 16; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j * rowStride), x[j]);
}

__attribute__((target("ssse3"))) void TurnTile24(const BYTE* in, size_t lineStride, size_t planeStride,
                                                 bool reverse, BYTE* out, ptrdiff_t rowStride) {
  __m128i planes[3][16];
  for (unsigned k = 0; k < 3; ++k) {
    LoadLines(in + k * planeStride, lineStride, reverse, planes[k]);
    Transpose(planes[k]);
  }
  __m128i masks[3][3];
  for (int part = 0; part < 3; ++part)
    for (int k = 0; k < 3; ++k) masks[part][k] = _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks.m[part][k]));
  for (unsigned j = 0; j < 16; ++j) {
    BYTE* row = out + j * rowStride;
    for (int part = 0; part < 3; ++part) {
      const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(planes[0][j], masks[part][0]),
                                                  _mm_shuffle_epi8(planes[1][j], masks[part][1])),
                                     _mm_shuffle_epi8(planes[2][j], masks[part][2]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 16 * part), v);
    }
  }
}
